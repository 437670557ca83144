#pragma once
// The preferences dialog's tests: the news database fixture of each engine
// with its default category trees as the run's news database, a directory
// of users in a folder of the test's own with "jsmith" logged on as the
// run's directory, and fresh configuration scopes. The directory's own
// connection is kept, so a test can make it refuse a save.

#include "NewsDBFixture.h"
#include "SystemDirectory.h"

#include "run/ProgramObjects.h"
#include "setup/frmCustomise.h"
#include "startup/NewsProgram.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include "database/Connection.h"
#include "database/DatabaseAddress.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/SystemAccount.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <memory>

class CustomiseFixture : public NewsDBFixture {
protected:
    void SetUp() override
    {
        NewsDBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadTrees();
        m_scopes = std::make_unique<testsupport::ScopedConfigFolders>();
        QString error;
        m_directoryConnection = database::Connection::open({m_directoryFolder.path(), QString(), "Directory"},
                                                           database::OpenMode::CreateIfMissing, &error);
        ASSERT_TRUE(m_directoryConnection) << error.toStdString();
        directory = testsupport::openDirectoryAsSystem(m_directoryConnection, &error);
        ASSERT_TRUE(directory) << error.toStdString();
        auto created = directory->CreateUser("jsmith", "Jo Smith");
        ASSERT_TRUE(created);
        created->setSystemAccount(directory::SystemAccount::Current());
        ASSERT_TRUE(directory->SaveUser(*created));
        ASSERT_EQ(directory->LoginUser("jsmith", directory::kNewsApplication, "Orvella News"),
                  directory::LoginResult::LoggedIn);
        user = directory->CurrentUser();
        // A new user has no default story category, which OK refuses.
        ASSERT_TRUE(user->Preferences().setDefaultStoryCategory(100));
        desk::programObjects().Directory = directory;
        desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});
        testsupport::freshAnswerer();
    }

    void TearDown() override
    {
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        desk::newsProgram().NewsDB.reset();
        desk::programObjects().Directory.reset();
        user.reset();
        directory.reset();
        m_directoryConnection.reset();
        m_scopes.reset();
        NewsDBFixture::TearDown();
    }

    // A new dialog loaded from the user's preferences as they stand.
    setup::frmCustomise &open()
    {
        dialog.reset();
        dialog = std::make_unique<setup::frmCustomise>();
        return *dialog;
    }

    // Every update of the directory's users fails from now on.
    void refuseUserSaves()
    {
        ASSERT_TRUE(m_directoryConnection->exec(R"(CREATE TRIGGER "refuse_users" BEFORE UPDATE ON "Users"
                                                   BEGIN SELECT RAISE(ABORT, 'refused by the test'); END)"))
            << m_directoryConnection->lastError().toStdString();
    }

    services::ScriptedInteraction &answerer() { return testsupport::TestEnvironment::instance().answerer(); }
    QStringList messages()
    {
        QStringList prompts;
        for (const auto &box : answerer().shown(QStringLiteral("msgbox")))
            prompts << box.prompt;
        return prompts;
    }

    std::shared_ptr<directory::Directory> directory;
    std::shared_ptr<directory::DirectoryUser> user;
    std::unique_ptr<setup::frmCustomise> dialog;

private:
    QTemporaryDir m_directoryFolder;
    std::unique_ptr<testsupport::ScopedConfigFolders> m_scopes;
    std::shared_ptr<database::Connection> m_directoryConnection;
};
