#pragma once
// A directory on a fresh database of each engine, and helpers to reopen it
// (as another workstation would) and to record its events.

#include "DatabaseFixture.h"

#include "directory/Directory.h"

#include <QList>
#include <utility>

class DirectoryFixture : public testdb::DatabaseFixture {
protected:
    void SetUp() override
    {
        testdb::DatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString error;
        m_directory = directory::Directory::Open(connection(), &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        // The fixture sets users up as the system; a test of rights names
        // its person.
        m_directory->setCaller(directory::Caller::System());
    }

    void TearDown() override
    {
        m_directory.reset();
        testdb::DatabaseFixture::TearDown();
    }

    directory::Directory &dir() { return *m_directory; }

    // The same directory through a connection of its own.
    std::shared_ptr<directory::Directory> reopen()
    {
        QString error;
        auto other = openAnother(&error);
        EXPECT_TRUE(other) << error.toStdString();
        auto reopened = directory::Directory::Open(other, &error);
        EXPECT_TRUE(reopened) << error.toStdString();
        if (reopened)
            reopened->setCaller(directory::Caller::System());
        return reopened;
    }

    std::shared_ptr<directory::DirectoryUser> newUser(const QString &name)
    {
        auto user = dir().CreateUser(name, name + QStringLiteral(" Smith"));
        EXPECT_TRUE(user) << dir().LastError().toStdString();
        return user;
    }

private:
    std::shared_ptr<directory::Directory> m_directory;
};

// The PreferencesChanged events a user raised.
class ChangeLog {
public:
    explicit ChangeLog(directory::DirectoryUser &user)
    {
        QObject::connect(&user, &directory::DirectoryUser::PreferencesChanged, &m_context,
                         [this](int32_t mask, const QString &name) { m_events.append({mask, name}); });
    }
    QList<std::pair<int32_t, QString>> take() { return std::exchange(m_events, {}); }

private:
    QObject m_context; // ends the connection with the log
    QList<std::pair<int32_t, QString>> m_events;
};
