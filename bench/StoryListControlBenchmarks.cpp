// How quickly the story list control fills, on the news database of 100,000
// stories (newsdb/BenchNewsDatabase.h) on SQLite and on PostgreSQL (the
// server of NEWSROOM_TEST_PG; skipped without it), at the top of the story
// tree with "All Items" and with "Last 12 Hours":
//   Fill      UpdateDisplay of an offscreen, shown control, to its finish
//             (the event loop runs between two fills, untimed);
//             "first_paint_ms" is the time from its start to the first
//             paint of the grid with rows in it, during the fill or, for a
//             short one, in the event loop as it returns.
//   RawQuery  the same filter read through the news database object, to its
//             last row, with nothing done per row.
//   RawQueryAfterFill  ("Last 12 Hours" only) the raw query, each run
//             where a fill runs: after a fill of the shown list and what the
//             event loop does after it (untimed). Painting the rows and
//             showing the chosen story leave the processor's caches holding
//             what they needed, not the engine, which a short reading feels.
// Targets: the fill within 1.5 times the raw query for "All Items" and 3
// times for "Last 12 Hours"; the first paint under 100 ms. The ratios are
// printed against them at the end, and a short fill's also against the
// reading after a fill.

#include "TimingReporter.h"
#include "newsdb/BenchNewsDatabase.h"

#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/StoryListSearch.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/newsdb/cNewsDB.h"

#include "services/Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Steady = std::chrono::steady_clock;

// The date ranges of the control's list: its index, the hours back.
enum Range { AllItems = 2, Last12Hours = 0 };

// Notes the first paint of the grid once it holds rows of the fill started.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(newscore::uStoryList &list)
    {
        list.grdItems->viewport()->installEventFilter(this);
        connect(list.model(), &QAbstractItemModel::rowsInserted, this, [this] { m_rowsIn = true; });
    }
    void start()
    {
        m_start = Steady::now();
        m_ms = -1;
        m_rowsIn = false;
    }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_ms < 0 && m_rowsIn)
            m_ms = std::chrono::duration<double, std::milli>(Steady::now() - m_start).count();
        return false;
    }

private:
    Steady::time_point m_start;
    double m_ms = -1;
    bool m_rowsIn = false;
};

// Runs what the event loop has to do, the painting of the list among it.
void settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The control shown at the top of the story tree with `range`, filled once.
class ShownList {
public:
    ShownList(benchnews::BenchNewsDatabase &news, Range range)
    {
        list.InitProperties();
        list.resize(800, 600);
        list.show();
        list.comboDateRange->setCurrentIndex(range);
        list.setNewsDatabase(&news.newsDB());
        list.SetCategory(newscore::nitStory, 0, false);
    }
    ~ShownList() { list.setNewsDatabase(nullptr); }

    newscore::uStoryList list;
};

void Fill(benchmark::State &state, database::Engine engine, Range range)
{
    QString error;
    benchnews::BenchNewsDatabase *news = benchnews::SharedDatabase(engine, &error);
    if (!news) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    ShownList shown(*news, range);
    newscore::uStoryList &list = shown.list;
    FirstPaint paint(list);
    double firstPaintMs = 0;
    for (auto _ : state) {
        // What the event loop does between two fills is not the next fill's.
        state.PauseTiming();
        settle();
        state.ResumeTiming();
        paint.start();
        list.UpdateDisplay();
        // A short fill is painted as it returns, by the event loop.
        state.PauseTiming();
        if (paint.ms() < 0)
            settle();
        firstPaintMs += paint.ms();
        state.ResumeTiming();
    }
    state.counters["first_paint_ms"] = firstPaintMs / double(state.iterations());
    state.counters["rows"] = list.NumberItems();
}

// The filter the control builds at the top of the story tree.
newscore::ItemListFilter topOfTreeFilter(Range range)
{
    newscore::StoryListSearch search;
    search.kind = newscore::nitStory;
    search.text = QString::fromLatin1(newscore::kAllItemsText);
    search.scope = 3;
    search.hoursBack = range == Last12Hours ? 12 : 0;
    search.nowUtc = services::nowUtc();
    return newscore::BuildStoryListQuery(search).filter;
}

// Reads the list of `filter` to its last row; -1 when the query failed.
int64_t readToLastRow(benchnews::BenchNewsDatabase &news, const newscore::ItemListFilter &filter)
{
    std::optional<newscore::ListReading> reading = news.newsDB().GetStoriesDisplayRS(filter);
    if (!reading)
        return -1;
    int64_t read = 0;
    while (reading->next()) {
        ++read;
        benchmark::DoNotOptimize(reading->value(0));
    }
    return read;
}

// The raw query read again and again (`afterFill` false), or each time after
// a fill of the shown list and the event loop's work after it, as a fill is.
void readRaw(benchmark::State &state, database::Engine engine, Range range, bool afterFill)
{
    QString error;
    benchnews::BenchNewsDatabase *news = benchnews::SharedDatabase(engine, &error);
    if (!news) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const newscore::ItemListFilter filter = topOfTreeFilter(range);
    std::optional<ShownList> shown;
    if (afterFill)
        shown.emplace(*news, range);
    int64_t rows = 0;
    for (auto _ : state) {
        if (shown) {
            state.PauseTiming();
            settle();
            shown->list.UpdateDisplay();
            settle();
            state.ResumeTiming();
        }
        rows = readToLastRow(*news, filter);
        if (rows < 0) {
            state.SkipWithError("the list query failed");
            return;
        }
    }
    state.counters["rows"] = double(rows);
}

void RawQuery(benchmark::State &state, database::Engine engine, Range range)
{
    readRaw(state, engine, range, false);
}

void RawQueryAfterFill(benchmark::State &state, database::Engine engine, Range range)
{
    readRaw(state, engine, range, true);
}

void registerAll()
{
    for (const auto &[engine, engineName] : {std::pair{database::Engine::SQLite, "SQLite"},
                                             std::pair{database::Engine::PostgreSQL, "PostgreSQL"}}) {
        for (const auto &[range, rangeName] : {std::pair{AllItems, "AllItems"}, std::pair{Last12Hours, "Last12Hours"}}) {
            const std::string suffix = std::string("/") + engineName + "/" + rangeName;
            benchmark::RegisterBenchmark(("RawQuery" + suffix).c_str(), RawQuery, engine, range)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0);
            // A long reading dwarfs what a fill leaves behind.
            if (range == Last12Hours)
                benchmark::RegisterBenchmark(("RawQueryAfterFill" + suffix).c_str(), RawQueryAfterFill, engine,
                                             range)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MinTime(2.0);
            benchmark::RegisterBenchmark(("Fill" + suffix).c_str(), Fill, engine, range)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0);
        }
    }
}

// "Now" stands at the newest story of the database, while the tick the fill
// paints by runs as the machine's.
class NewestStoryClock : public services::Clock {
public:
    NewestStoryClock() { m_steady.start(); }
    QDateTime nowUtc() const override { return benchnews::Contents().newest; }
    QTimeZone zone() const override { return QTimeZone::utc(); }
    qint64 tickMs() const override { return m_steady.elapsed(); }

private:
    QElapsedTimer m_steady;
};

// The console report with the ratios against the goals.
class RatioReporter : public bench::TimingReporter {
public:
    void printRatios() const
    {
        std::printf("\nAgainst the goals:\n");
        for (const char *engine : {"SQLite", "PostgreSQL"}) {
            for (const auto &[range, goal] : {std::pair{"AllItems", 1.5}, std::pair{"Last12Hours", 3.0}}) {
                const std::string suffix = std::string("/") + engine + "/" + range;
                const auto fill = milliseconds.find("Fill" + suffix);
                const auto raw = milliseconds.find("RawQuery" + suffix);
                if (fill == milliseconds.end() || raw == milliseconds.end())
                    continue;
                std::printf("  %-24s fill %9.2f ms   raw query %9.2f ms   ratio %.2f (goal at most %.1f)   first "
                            "paint %.1f ms (goal under 100)\n",
                            suffix.c_str() + 1, fill->second, raw->second, fill->second / raw->second, goal,
                            firstPaintMs("Fill" + suffix));
                const auto afterFill = milliseconds.find("RawQueryAfterFill" + suffix);
                if (afterFill != milliseconds.end())
                    std::printf("  %-24s the raw query after a fill %.2f ms: the fill's ratio to it %.2f\n", "",
                                afterFill->second, fill->second / afterFill->second);
            }
        }
    }

private:
    double firstPaintMs(const std::string &fill) const
    {
        const auto found = counters.find(fill);
        if (found == counters.end() || !found->second.count("first_paint_ms"))
            return -1.0;
        return found->second.at("first_paint_ms");
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // "Last 12 Hours" counts back from the newest story of the database.
    services::installClock(std::make_shared<NewestStoryClock>());
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    benchnews::ReleaseSharedDatabases();
    return 0;
}
