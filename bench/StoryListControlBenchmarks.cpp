// How quickly the story list control fills, on the news database of 100,000
// stories (newsdb/BenchNewsDatabase.h) on SQLite and on PostgreSQL (the
// server of NEWSROOM_TEST_PG; skipped without it), at the top of the story
// tree with "All Items" and with "Last 12 Hours":
//   Fill      UpdateDisplay of an offscreen, shown control, to its finish;
//             "first_paint_ms" is the time from its start to the first
//             paint of the grid with rows in it.
//   RawQuery  the same filter read through the news database object, to its
//             last row, with nothing done per row.
// Targets: the fill within 1.5 times the raw query; the first paint under
// 100 ms.

#include "newsdb/BenchNewsDatabase.h"

#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/StoryListSearch.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/newsdb/cNewsDB.h"

#include "services/Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Steady = std::chrono::steady_clock;

// The date ranges of the control's list: its index, the hours back.
enum Range { AllItems = 2, Last12Hours = 0 };

// Notes the first paint of the grid once it holds rows.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(newscore::uStoryList &list) : m_list(list) { list.grdItems->viewport()->installEventFilter(this); }
    void start()
    {
        m_start = Steady::now();
        m_ms = -1;
    }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_ms < 0 && m_list.model()->rowCount() > 0)
            m_ms = std::chrono::duration<double, std::milli>(Steady::now() - m_start).count();
        return false;
    }

private:
    newscore::uStoryList &m_list;
    Steady::time_point m_start;
    double m_ms = -1;
};

void Fill(benchmark::State &state, database::Engine engine, Range range)
{
    QString error;
    benchnews::BenchNewsDatabase *news = benchnews::SharedDatabase(engine, &error);
    if (!news) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    newscore::uStoryList list;
    list.InitProperties();
    list.resize(800, 600);
    list.show();
    list.comboDateRange->setCurrentIndex(range);
    list.setNewsDatabase(&news->newsDB());
    list.SetCategory(newscore::nitStory, 0, false);
    FirstPaint paint(list);
    double firstPaintMs = 0;
    for (auto _ : state) {
        paint.start();
        list.UpdateDisplay();
        firstPaintMs += paint.ms();
    }
    state.counters["first_paint_ms"] = firstPaintMs / double(state.iterations());
    state.counters["rows"] = list.NumberItems();
    list.setNewsDatabase(nullptr);
}

void RawQuery(benchmark::State &state, database::Engine engine, Range range)
{
    QString error;
    benchnews::BenchNewsDatabase *news = benchnews::SharedDatabase(engine, &error);
    if (!news) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The filter the control builds at the top of the story tree.
    newscore::StoryListSearch search;
    search.kind = newscore::nitStory;
    search.text = QString::fromLatin1(newscore::kAllItemsText);
    search.scope = 3;
    search.hoursBack = range == Last12Hours ? 12 : 0;
    search.nowUtc = services::nowUtc();
    const newscore::ItemListFilter filter = newscore::BuildStoryListQuery(search).filter;
    int64_t rows = 0;
    for (auto _ : state) {
        std::optional<newscore::ListReading> reading = news->newsDB().GetStoriesDisplayRS(filter);
        if (!reading) {
            state.SkipWithError("the list query failed");
            return;
        }
        int64_t read = 0;
        while (reading->next()) {
            ++read;
            benchmark::DoNotOptimize(reading->value(0));
        }
        rows = read;
    }
    state.counters["rows"] = double(rows);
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
            benchmark::RegisterBenchmark(("Fill" + suffix).c_str(), Fill, engine, range)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // "Last 12 Hours" counts back from the newest story of the database.
    services::installClock(std::make_shared<services::FakeClock>(benchnews::Contents().newest));
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchnews::ReleaseSharedDatabases();
    return 0;
}
