#pragma once
// A news database full enough to time the lists on, for the benchmarks of the
// story list: on SQLite (a file in a temporary folder) or on the PostgreSQL
// server of NEWSROOM_TEST_PG (a database of its own, dropped afterwards),
// with a news database object bound to it as an open leaves it.
//
// The stories: `stories` rows with titles, a body and an author, spread over
// categories 100 to 119 (one in twenty in the archive, 900); their creation
// dates spread over the year before `newest`, each changed up to two days
// after it was created; every fourth story lists one or two carts.

#include "database/Connection.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace newscore {
class cNewsDB;
}

namespace benchnews {

struct Contents {
    int stories = 100000;
    QDateTime newest = QDateTime(QDate(2024, 3, 5), QTime(14, 0), QTimeZone::utc());
};

class BenchNewsDatabase {
public:
    // Nothing, with `error` saying why, when the engine's database cannot be
    // made (for PostgreSQL also when NEWSROOM_TEST_PG is not set).
    static std::unique_ptr<BenchNewsDatabase> create(database::Engine engine, const Contents &contents,
                                                     QString *error);
    ~BenchNewsDatabase();

    newscore::cNewsDB &newsDB() { return *m_newsDB; }
    database::Connection &connection() { return *m_connection; }

private:
    BenchNewsDatabase() = default;
    bool fill(const Contents &contents, QString *error);

    QTemporaryDir m_folder;
    QString m_serverDatabase;
    std::shared_ptr<database::Connection> m_connection;
    std::unique_ptr<newscore::cNewsDB> m_newsDB;
};

// The one database of the engine with the default contents for the whole run
// of a benchmark program, made at its first use; null when it could not be
// made, with `error` saying why. Released by ReleaseSharedDatabases (before
// the application object goes).
BenchNewsDatabase *SharedDatabase(database::Engine engine, QString *error);
void ReleaseSharedDatabases();

} // namespace benchnews
