#pragma once
// The main window as the history windows see it in tests (the directory and
// nothing else), and events written straight into a directory's event log
// with the computer, accounts and times a test chooses.

#include "directory/Directory.h"
#include "directory/store/DirectorySchema.h"
#include "widgets/windows/MainWindowServices.h"

#include "database/Connection.h"

#include <QDateTime>

class HistoryTestHost : public ql::MainWindowServices {
public:
    QWidget *MainForm() const override { return nullptr; }
    void WindowOpened(const QString &, QWidget *) override {}
    void WindowClosed(QWidget *) override {}
    void UpdateWindowCaption(const QString &, QWidget *) override {}
    int16_t ProcessGlobalKey(int16_t key, int16_t, const QString &, bool, bool) override { return key; }
    void AddToMRUWebsites(int32_t &) override {}
    bool CopyCategoryIcons(ql::ImageList &) const override { return true; }
    std::shared_ptr<directory::Directory> Directory() const override { return directory; }

    std::shared_ptr<directory::Directory> directory;
};

struct LoggedEvent {
    QDateTime time; // UTC
    int32_t application;
    int32_t action;
    QString actionText;
    QString login;
    QString computer;
    QString systemLogin;
    QString notes;
    int32_t result;
    bool system;
};

// Adds the event; its entry number, 0 when it could not be written.
inline int32_t addEvent(database::Connection &db, const LoggedEvent &e)
{
    namespace E = directory::schema::Events;
    using database::Connection;
    database::Query q = db.query(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING %12")
            .arg(Connection::quote(E::Table), Connection::quote(E::EventTime), Connection::quote(E::ApplicationCode),
                 Connection::quote(E::ActionNumber), Connection::quote(E::ActionText), Connection::quote(E::LoginName),
                 Connection::quote(E::ComputerName), Connection::quote(E::SystemLogin), Connection::quote(E::Notes),
                 Connection::quote(E::Result))
            .arg(Connection::quote(E::SystemEvent), Connection::quote(E::EntryNumber)),
        {e.time, e.application, e.action, e.actionText, e.login, e.computer, e.systemLogin, e.notes, e.result,
         e.system});
    return q.isOk() && q.next() ? q.value(0).toInt() : 0;
}
