// How quickly the item edit history window lists a week of a news database's
// edit history of 100,000 rows (spread over the 100 days before the newest
// story of newsdb/BenchNewsDatabase.h), on SQLite and on PostgreSQL (the
// server of NEWSROOM_TEST_PG; skipped without it):
//   Search    SearchHistory of an offscreen window, to its last row listed.
//   RawQuery  the same statement run directly on the connection, to its
//             last row, with nothing done per row.
// Target: the search within 1.5 times the raw query; the program prints the
// ratio of each engine.

#include "newsdb/BenchNewsDatabase.h"
#include "TimingReporter.h"

#include "reports/EditHistoryQuery.h"
#include "reports/frmEditHistory.h"
#include "startup/NewsProgram.h"

#include "database/Connection.h"
#include "database/Transaction.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Clock.h"

#include <QApplication>
#include <QDateEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>

namespace {

constexpr int kHistoryRows = 100000;
constexpr int kDays = 100;
// Must divide kHistoryRows evenly, as addHistory writes only whole blocks: 100,000 / 500 = 200
// statements of 3,000 values each.
constexpr int kRowsPerStatement = 500;

// The day of the newest story, on which the searched week ends in both benchmarks.
QDate lastDay()
{
    return benchnews::Contents().newest.date();
}

// The edit history rows, written once per database.
bool addHistory(database::Connection &db, QString *error)
{
    const QDateTime newest = benchnews::Contents().newest;
    // 100 days are 8,640,000 seconds. Row n lies n * 104729 modulo this before the newest story:
    // row 100 gives 10,472,900 - 8,640,000 = 1,832,900 s, about 21 days back. The multiplier
    // shares no factor with the span, so no two rows have the same time.
    const qint64 span = qint64(kDays) * 86400;
    const char *computers[] = {"STUDIO-1", "STUDIO-2", "NEWSDESK", "PLAYOUT-A"};
    const char *notes[] = {"Story Saved", "Story Moved", "Audio Saved", "Bulletin Saved", "Story Deleted"};
    // One transaction around all the inserts saves a commit per statement.
    database::Transaction transaction(db);
    for (int first = 0; first < kHistoryRows; first += kRowsPerStatement) {
        QString sql = QStringLiteral(R"(INSERT INTO "EditHistory" ("ItemType", "ItemReference", "ActionDate",)"
                                     R"( "LoginName", "ComputerName", "Notes") VALUES )");
        QVariantList values;
        for (int n = first; n < first + kRowsPerStatement; ++n) {
            const int kind = n % 10;
            // Of every ten rows seven get type 41, two get 42 and one gets 43.
            const int32_t type = kind < 7 ? 41 : kind < 9 ? 42 : 43;
            sql += n == first ? QStringLiteral("(?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
            // The item references run through 1 to 100,000 in scattered order, each used once. The
            // time product passes 10 thousand million for the last rows, hence the 64-bit cast.
            values << type << 1 + (n * 7919) % 100000 << newest.addSecs(-((qint64(n) * 104729) % span))
                   << QStringLiteral("reporter%1").arg(n % 23) << QString::fromLatin1(computers[n % 4])
                   << QString::fromLatin1(notes[n % 5]);
        }
        if (!db.exec(sql, values)) {
            *error = db.lastError();
            return false;
        }
    }
    // ANALYZE gives the query planner statistics on the new rows, so that it does not plan the
    // search without them.
    if (!transaction.commit() || !db.exec(QStringLiteral("ANALYZE"))) {
        *error = db.lastError();
        return false;
    }
    return true;
}

// Returns the engine's shared database with the history in it, or null after marking the benchmark
// as skipped with the error.
benchnews::BenchNewsDatabase *database(database::Engine engine, benchmark::State &state)
{
    // Outlives the calls, since the library may call a benchmark function several times and both
    // benchmarks share the database. Without it the rows would be inserted again on each call. An
    // engine is entered only after success.
    static std::set<database::Engine> filled;
    QString error;
    benchnews::BenchNewsDatabase *news = benchnews::SharedDatabase(engine, &error);
    if (news && !filled.count(engine)) {
        if (!addHistory(news->connection(), &error))
            news = nullptr;
        else
            filled.insert(engine);
    }
    if (!news)
        state.SkipWithError(error.toStdString().c_str());
    return news;
}

void Search(benchmark::State &state, database::Engine engine)
{
    benchnews::BenchNewsDatabase *news = database(engine, state);
    if (!news)
        return;
    // The empty deleter makes this a borrowed pointer: the database object keeps ownership, and
    // the reset below must not destroy it.
    desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&news->newsDB(), [](newscore::cNewsDB *) {});
    {
        // The inner block destroys the window before NewsDB is reset, so the window never outlives
        // the database it searches.
        desk::frmEditHistory window;
        window.dtEnd->setDate(lastDay());
        // Both end days count, so six days back makes a week of seven.
        window.dtStart->setDate(lastDay().addDays(-6));
        for (auto _ : state)
            window.SearchHistory();
        state.counters["rows"] = window.lvwResults->topLevelItemCount();
    }
    desk::newsProgram().NewsDB.reset();
}

// Builds the statement once from the same seven days as Search, outside the timing. The rows
// counter of each should agree, which shows that both read the same result.
void RawQuery(benchmark::State &state, database::Engine engine)
{
    benchnews::BenchNewsDatabase *news = database(engine, state);
    if (!news)
        return;
    desk::EditHistoryFilter filter;
    filter.firstDay = lastDay().addDays(-6);
    filter.lastDay = lastDay();
    const desk::EditHistoryStatement statement = desk::EditHistoryQuery(filter);
    int64_t rows = 0;
    for (auto _ : state) {
        database::Query query = news->connection().query(statement.sql, statement.values);
        if (!query.isOk()) {
            state.SkipWithError(query.error().toStdString().c_str());
            return;
        }
        int64_t read = 0;
        while (query.next()) {
            ++read;
            // Reads one column per row and keeps the compiler from dropping the read.
            benchmark::DoNotOptimize(query.value(0));
        }
        rows = read;
    }
    state.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Installed before any window exists, so code asking this clock for the time gets that of the
    // newest story and not the real date.
    services::installClock(std::make_shared<services::FakeClock>(benchnews::Contents().newest));
    const std::pair<database::Engine, const char *> engines[] = {{database::Engine::SQLite, "SQLite"},
                                                                 {database::Engine::PostgreSQL, "PostgreSQL"}};
    for (const auto &[engine, name] : engines) {
        benchmark::RegisterBenchmark((std::string("RawQuery/") + name).c_str(), RawQuery, engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark((std::string("Search/") + name).c_str(), Search, engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &[engine, name] : engines) {
        (void)engine;
        const auto search = reporter.milliseconds.find(std::string("Search/") + name);
        const auto raw = reporter.milliseconds.find(std::string("RawQuery/") + name);
        // An engine lacking either time prints no line, and the last test avoids a division by
        // zero. A search of 150 ms over a raw query of 100 ms prints 1.50, just within the target.
        if (search != reporter.milliseconds.end() && raw != reporter.milliseconds.end() && raw->second > 0)
            std::printf("%s: the search takes %.2f times the raw query (target 1.5 or less)\n", name,
                        search->second / raw->second);
    }
    benchmark::Shutdown();
    // Done after the last run and while the QApplication still exists.
    benchnews::ReleaseSharedDatabases();
    return 0;
}
