// How quickly the story list's rows reach it, on a news database of 100,000
// stories (BenchNewsDatabase.h) on SQLite and on PostgreSQL (the server of
// NEWSROOM_TEST_PG; skipped without it):
//   AllItemsByLastChange  the filtered story list at the top of the tree
//                         ("All Items": no date limit, the archive left out),
//                         newest change first, read to its last row.
// Each run reports the time to the first row ("first_row_ms") beside the time
// to the last (the run's own time).

#include "newsdb/BenchNewsDatabase.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/ItemListFilter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void AllItemsByLastChange(benchmark::State &state, database::Engine engine)
{
    QString error;
    benchnews::BenchNewsDatabase *news = benchnews::SharedDatabase(engine, &error);
    if (!news) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    newscore::ItemListFilter filter;
    filter.kind = newscore::nitStory;
    filter.order = newscore::ListOrder::LastModifiedDescending;
    using Clock = std::chrono::steady_clock;
    double firstRowMs = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::optional<newscore::ListReading> reading = news->newsDB().GetStoriesDisplayRS(filter);
        if (!reading) {
            state.SkipWithError("the list query failed");
            return;
        }
        int64_t read = 0;
        while (reading->next()) {
            if (read++ == 0)
                firstRowMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            benchmark::DoNotOptimize(reading->value(0));
        }
        if (reading->cutShort()) {
            state.SkipWithError(reading->error().toStdString().c_str());
            return;
        }
        rows = read;
    }
    state.counters["first_row_ms"] = firstRowMs / double(state.iterations());
    state.counters["rows"] = double(rows);
}

BENCHMARK_CAPTURE(AllItemsByLastChange, SQLite, database::Engine::SQLite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(AllItemsByLastChange, PostgreSQL, database::Engine::PostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // The news database object keeps fonts among its settings; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchnews::ReleaseSharedDatabases();
    return 0;
}
