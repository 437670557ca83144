#pragma once
// A PostgreSQL server of one test's own, to restart at will: a new cluster
// (initdb) in a folder of its own, listening only on a socket in that folder,
// started, restarted and stopped with pg_ctl, and removed afterwards. As root
// the server runs as the unprivileged account "postgres". The shared server
// of the other tests is never touched.

#include "database/DatabaseAddress.h"

#include <QString>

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
    // pg_ctl restart -m fast, waiting until the server takes connections.
    bool restart(QString *error);
    bool stop(QString *error);

    // A new empty UTF-8 database on it; its address with `location` as the
    // database folder.
    bool createDatabase(const QString &name, QString *error);
    database::DatabaseAddress address(const QString &location, const QString &name) const;
    // The server's settings as a connection text ("host=<folder> port=...").
    QString connectText() const;

private:
    bool run(const QString &program, const QStringList &arguments, QString *error, int timeoutMs = 60000);

    QString m_folder;
    QString m_binaries;
    int m_port = 0;
    bool m_started = false;
};

} // namespace testdb
