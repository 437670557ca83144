#pragma once
// A PostgreSQL server of one test's own, to restart at will and to set up as
// a station's engineer does: a new cluster (initdb) in a folder of its own,
// its superuser trusted on the socket in that folder only, and password
// (SCRAM) logins over TCP on 127.0.0.1 at a free port, for the workstations'
// roles (addRole). Started, restarted and stopped with pg_ctl, and removed
// afterwards. As root the server runs as the unprivileged account
// "postgres", as PostgreSQL requires. The shared server of the other tests
// is never touched.
//
// A workstation is given a login role with a password and a HOME of its own
// whose ~/.pgpass holds the password (WorkstationHome), as a person would.

#include "database/Connection.h"
#include "database/DatabaseAddress.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testdb {

class ThrowAwayServer {
public:
    ThrowAwayServer();
    ~ThrowAwayServer();
    ThrowAwayServer(const ThrowAwayServer &) = delete;
    ThrowAwayServer &operator=(const ThrowAwayServer &) = delete;

    // Makes and starts the cluster; false with `error` set when it cannot
    // (no PostgreSQL programs, no account to run it).
    bool start(QString *error);
    // Before start: the language of the server's messages (lc_messages, as
    // "de_DE.UTF-8"). A locale this system lacks is made by localedef in the
    // server's folder; start fails when it cannot be made.
    void setMessageLocale(const QString &locale) { m_messageLocale = locale; }
    // pg_ctl restart -m fast, waiting until the server takes connections.
    bool restart(QString *error);
    bool stop(QString *error);
    bool running() const { return m_started; }
    // The server's main process (the postmaster); 0 when it is not running.
    qint64 processId() const;

    // The superuser's settings, through the socket ("host=<folder> port=...").
    QString connectText() const;
    // A new empty UTF-8 database on it; its address with `location` as the
    // database folder.
    bool createDatabase(const QString &name, QString *error);
    database::DatabaseAddress address(const QString &location, const QString &name) const;

    // Where the workstations reach it, with a password.
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    // The settings a workstation keeps: host, port and its role.
    QString tcpConnectText(const QString &user) const;
    // A login role with a password, allowed to create databases or not.
    bool addRole(const QString &name, const QString &password, bool mayCreateDatabases, QString *error);

    // A connection to one of its databases as the superuser.
    std::shared_ptr<database::Connection> superuser(const QString &database, QString *error) const;
    bool hasDatabase(const QString &name) const;
    // Drops the database if it is there, closing its sessions.
    bool dropDatabase(const QString &name, QString *error) const;
    // Drops every database but the server's own, so a test starts on an
    // empty server.
    bool dropEveryDatabase(QString *error) const;

private:
    bool run(const QString &program, const QStringList &arguments, QString *error, int timeoutMs = 60000);
    // The locale of the messages at hand for the server (made when missing).
    bool prepareMessageLocale(QString *error);

    QString m_folder;
    QString m_binaries;
    int m_port = 0;
    bool m_started = false;
    QString m_messageLocale;
    QString m_localePath; // LOCPATH of the server, "" for the system's own
};

// The server of this test program, started at its first use and stopped
// when the program ends: for tests that list what a whole server holds,
// which on the shared test server would meet every other program's
// databases. Null, with `error` set, when it cannot start.
ThrowAwayServer *ProgramServer(QString *error);

// A HOME of a workstation's own, set while it lives (the earlier one comes
// back after): its ~/.pgpass (mode 0600, as libpq requires) holds the line
// given, when not empty.
class WorkstationHome {
public:
    explicit WorkstationHome(const QString &passwordFileLine);
    ~WorkstationHome();
    WorkstationHome(const WorkstationHome &) = delete;
    WorkstationHome &operator=(const WorkstationHome &) = delete;

    QString path() const { return m_dir.path(); }
    // Replaces the password file's content ("" removes the file).
    void setPasswordFileLine(const QString &line) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

} // namespace testdb
