#pragma once
// The connections the filtered lists are read on, so that a reading stays
// whole while the workstation goes on working.
//
// A list fill yields to the event loop between rows, and saves, ticks and the
// audio store's notices then use the news database's connection. On
// PostgreSQL rows arrive one by one only while nothing else runs on the
// connection: another statement there ends the reading (Query::readFailed). So each reading on PostgreSQL gets a connection of its
// own, kept for the next reading once it is idle, with JIT compilation off
// (the list statement costs enough to be compiled, which delays its first row
// about 130 ms and saves nothing over its whole run) and without parallel
// plans (a story list's first rows are read apart, in the first part of a
// UNION ALL, which only a plain Append keeps in order). SQLite reads on past the
// writes and rollbacks of its own connection, so its lists share the news
// database's connection. When no connection of its own opens (the server
// refuses more sessions), the list is read whole on the shared connection:
// slower to its first row, but never cut short.

#include "ListQuery.h"

#include <QString>
#include <memory>
#include <vector>

namespace database {
class Connection;
}

namespace newscore {

class ListConnections {
public:
    // Where to read a list of the news database whose connection is `main`
    // (none without a connection). Connections kept for another database
    // connection are let go first.
    ListSource For(const std::shared_ptr<database::Connection> &main);
    // Lets go of every kept connection (the database closes).
    void Clear();

    // How many idle connections are kept at most.
    static constexpr size_t kKept = 4;

private:
    std::weak_ptr<database::Connection> m_main;
    std::vector<std::shared_ptr<database::Connection>> m_kept;
};

} // namespace newscore
