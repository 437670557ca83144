#pragma once
// A PostgreSQL 15 server of one test's own, made the way a station's
// engineer makes one: initdb in a folder of the test, the server listening
// on 127.0.0.1 at a free port with password (SCRAM) logins over TCP, and a
// superuser reachable only through the server's own socket in that folder.
// As root the server runs as the unprivileged "postgres" account, as
// PostgreSQL requires. It is stopped, and its folder removed, with the
// object. Nothing here touches the shared test server.
//
// A workstation is given a login role with a password and a HOME of its own
// whose ~/.pgpass holds the password (WorkstationHome), as a person would.

#include "database/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testdb {

class ThrowAwayServer {
public:
    ThrowAwayServer() = default;
    ~ThrowAwayServer();
    ThrowAwayServer(const ThrowAwayServer &) = delete;
    ThrowAwayServer &operator=(const ThrowAwayServer &) = delete;

    // Makes and starts the server; false with `error` saying why.
    bool start(QString *error);
    bool running() const { return m_running; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    // The connection settings a workstation keeps: host, port and user.
    QString connectText(const QString &user) const;
    // The settings of the superuser, through the server's socket.
    QString superuserConnectText() const;

    // A connection to one of its databases as the superuser, through its
    // socket (never through the workstations' TCP logins).
    std::shared_ptr<database::Connection> superuser(const QString &database, QString *error) const;
    // A login role with a password, allowed to create databases or not.
    bool addRole(const QString &name, const QString &password, bool mayCreateDatabases, QString *error) const;
    // Makes a database owned by the role, as an administrator does by hand.
    bool createDatabaseFor(const QString &name, const QString &owner, QString *error) const;
    bool hasDatabase(const QString &name) const;
    // Drops the database if it is there, closing its sessions.
    bool dropDatabase(const QString &name, QString *error) const;
    // Drops every database but the server's own, so a test starts on an
    // empty server.
    bool dropEveryDatabase(QString *error) const;

private:
    bool run(const QString &program, const QStringList &arguments, QString *error) const;

    QTemporaryDir m_folder;
    QString m_data;
    QString m_socket;
    int m_port = 0;
    bool m_running = false;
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
