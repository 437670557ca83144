// The cart browser over an audio store numbered 1 to 99,999 holding 10,000
// carts (a SQLite catalogue in a temporary folder), offscreen:
//   Open        the browser set on the store, started at a cart and shown,
//               to its first paint with rows (goal: under 200 ms);
//   Jump        a cart made current through the cart box's Enter, painted;
//   TypeNumber  "09003" typed into the table while the cart column is
//               current, each key answered and painted;
//   TypeTitle   "weath" typed while the title column is current;
//   SelectAll   Ctrl+A (which selects nothing: the rows are every number
//               of the store), then every row selected as one range through
//               the table's selection, painted.
// The typing benchmarks report their slowest key ("slowest_key_ms"); every
// goal but the opening's is 100 ms. Each time is printed with its share of
// its goal at the end. Run bin/cart_browser_benchmarks.

#include "TimingReporter.h"

#include "audiobrowser/CartTableModel.h"
#include "audiobrowser/uAudioBrowser.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/StoreSchema.h"
#include "database/Connection.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantList>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kCarts = 10000;
constexpr int kRowsPerStatement = 200;

double msSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

struct Store {
    QTemporaryDir folder;
    std::shared_ptr<audiostore::DuzoRazAudio> audio;
    bool ready = false;
};

// Every tenth cart or so, spread over the whole range; the titles begin
// with one of a few words, so a title search finds the next cart a few
// hundred numbers on.
bool fill(database::Connection &db)
{
    namespace C = audiostore::schema::Carts;
    const char *const words[] = {"News", "Sport", "Weather", "Traffic", "Ident", "Promo", "Jingle", "Interview"};
    const QDateTime created = QDateTime::currentDateTimeUtc();
    if (!db.beginTransaction())
        return false;
    for (int first = 0; first < kCarts; first += kRowsPerStatement) {
        QStringList rows;
        QVariantList values;
        for (int n = first; n < first + kRowsPerStatement; ++n) {
            rows << QStringLiteral("(?, ?, ?, ?, ?)");
            values << QString::number(n * 9 + 7 + n % 5).rightJustified(5, u'0') << created << created
                   << QStringLiteral("%1 %2 of the day").arg(QLatin1String(words[(n * 7) % 8])).arg(n)
                   << 30.0 + n % 200;
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3, %4, \"Title\", \"Length\") VALUES ")
                                .arg(db.quote(C::Table), db.quote(C::Cart), db.quote(C::Created),
                                     db.quote(C::LastModified)) +
                            rows.join(QStringLiteral(", "));
        if (!db.exec(sql, values))
            return false;
    }
    return db.commit();
}

Store &store()
{
    static Store made = [] {
        Store s;
        s.audio = std::make_shared<audiostore::DuzoRazAudio>();
        if (!s.audio->Open(s.folder.filePath(QStringLiteral("store"))) ||
            !s.audio->setMaxCartNumber(QStringLiteral("99999")))
            return s;
        s.ready = fill(*s.audio->CatalogueConnection());
        return s;
    }();
    return made;
}

// A shown browser on the store, started at cart 50000.
struct Shown {
    controls::uAudioBrowser browser;
    Shown()
    {
        browser.resize(640, 600);
        browser.setDuzoRazAudio(store().audio);
        browser.setStartingCart(QStringLiteral("50000"));
        browser.Initialise();
        browser.show();
        QTest::qWaitForWindowExposed(&browser);
    }
    QTableView *table() const { return browser.cartTable(); }
    void paint() const { table()->viewport()->repaint(); }
};

void Open(benchmark::State &state)
{
    if (!store().ready) {
        state.SkipWithError("the store could not be made");
        return;
    }
    for (auto _ : state) {
        controls::uAudioBrowser browser;
        browser.resize(640, 600);
        browser.setDuzoRazAudio(store().audio);
        browser.setStartingCart(QStringLiteral("50000"));
        browser.Initialise();
        browser.show();
        browser.cartTable()->viewport()->repaint();
        state.PauseTiming();
        browser.setDuzoRazAudio(nullptr);
        state.ResumeTiming();
    }
}

void Jump(benchmark::State &state)
{
    if (!store().ready) {
        state.SkipWithError("the store could not be made");
        return;
    }
    Shown shown;
    int n = 0;
    for (auto _ : state) {
        // Far apart, so every jump reads pages it has not read.
        shown.browser.cartBox()->setText(QString::number(1 + (n++ * 37337) % 99999));
        QTest::keyClick(shown.browser.cartBox(), Qt::Key_Return);
        shown.paint();
    }
}

// Types `text` into the table with `column` current, from cart 50000.
void Type(benchmark::State &state, int column, const QString &text)
{
    if (!store().ready) {
        state.SkipWithError("the store could not be made");
        return;
    }
    Shown shown;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.browser.setHDReference(QStringLiteral("50000"));
        shown.table()->setCurrentIndex(shown.browser.model()->index(shown.table()->currentIndex().row(), column));
        // A new search, not the last one's continuation.
        shown.table()->keyboardSearch(QString());
        state.ResumeTiming();
        for (const QChar c : text) {
            const Steady::time_point start = Steady::now();
            QTest::keyClicks(shown.table(), QString(c));
            shown.paint();
            slowest = std::max(slowest, msSince(start));
        }
    }
    state.counters["slowest_key_ms"] = slowest;
    state.counters["current_row"] = shown.table()->currentIndex().row() + 1;
}

void TypeNumber(benchmark::State &state)
{
    Type(state, controls::CartTableModel::ColumnCart, QStringLiteral("09003"));
}

void TypeTitle(benchmark::State &state)
{
    Type(state, controls::CartTableModel::ColumnTitle, QStringLiteral("weath"));
}

void SelectAll(benchmark::State &state)
{
    if (!store().ready) {
        state.SkipWithError("the store could not be made");
        return;
    }
    Shown shown;
    qint64 selected = 0;
    controls::CartTableModel &model = *shown.browser.model();
    const QItemSelection everyRow(model.index(0, 0), model.index(model.rowCount() - 1, model.columnCount() - 1));
    for (auto _ : state) {
        // Ctrl+A is answered and selects nothing; every row is selected
        // through the table's selection, as a range.
        QTest::keyClick(shown.table(), Qt::Key_A, Qt::ControlModifier);
        shown.table()->selectionModel()->select(everyRow, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
        shown.paint();
        state.PauseTiming();
        selected = 0;
        for (const QItemSelectionRange &range : shown.table()->selectionModel()->selection())
            selected += range.height();
        state.ResumeTiming();
    }
    state.counters["rows_selected"] = double(selected);
}

BENCHMARK(Open)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Jump)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TypeNumber)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TypeTitle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(SelectAll)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nAgainst the goals (the time's share of its goal; at most 1 meets it):\n");
    struct Goal {
        const char *name;
        double ms;
    };
    for (const Goal &goal : {Goal{"Open", 200}, Goal{"Jump", 100}, Goal{"TypeNumber", 100 * 5},
                             Goal{"TypeTitle", 100 * 5}, Goal{"SelectAll", 100}}) {
        const auto found = reporter.milliseconds.find(goal.name);
        if (found != reporter.milliseconds.end())
            std::printf("  %-12s %9.2f ms   goal %6.0f ms   share %.3f\n", goal.name, found->second, goal.ms,
                        found->second / goal.ms);
    }
    std::printf("  (the typing goals are 100 ms for each of the five keys; see slowest_key_ms)\n");
    benchmark::Shutdown();
    return 0;
}
