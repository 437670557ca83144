// The statistics window's walk over an audio store of 10,000 carts, each
// holding a small audio file, against `du -sb` over the store's folder, the
// tool an administrator would reach for; the ratio is printed at the end.
// Run bin/statistics_benchmarks (offscreen).

#include "TimingReporter.h"

#include "run/ProgramObjects.h"
#include "setup/frmStatistics.h"

#include "audiofile/AudioFileType.h"
#include "audiostore/DuzoRazAudio.h"
#include "services/Interaction.h"
#include "services/ScriptedInteraction.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

namespace {

// Compares the time the statistics window needs to go through a store with that of an outside
// command over the same folder. store() builds the files once, on first use and outside the timed
// loops, and both benchmarks share the result. The reporter keeps the times by function name, and
// main() looks the two up by those names, so a renamed benchmark must be renamed there too or no
// ratio appears.
constexpr int kCarts = 10000;

struct Store {
    // Declared before audio so that it is destroyed after it: the folder outlives the object
    // working in it.
    QTemporaryDir folder;
    std::shared_ptr<audiostore::DuzoRazAudio> audio;
    bool ready = false;
};

Store &store()
{
    static Store made = [] {
        Store s;
        s.audio = std::make_shared<audiostore::DuzoRazAudio>();
        if (!s.audio->Open(s.folder.filePath(QStringLiteral("store"))) ||
            !s.audio->setMaxCartNumber(QString::number(kCarts)))
            return s;
        const QByteArray body(2048, '\x11');
        for (int cart = 1; cart <= kCarts; ++cart) {
            QFile file(s.audio->GetCartFileName(QString::number(cart), audiofile::aftWAV));
            // A short write counts as a failure too; ready then stays false for the whole run, as
            // the static is made only once.
            if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
                return s;
        }
        s.ready = true;
        return s;
    }();
    return made;
}

void BM_StatisticsCartWalk(benchmark::State &state)
{
    if (!store().ready) {
        state.SkipWithError("the store could not be made");
        return;
    }
    desk::programObjects().DuzoRazAudio = store().audio;
    auto answers = std::make_shared<services::ScriptedInteraction>();
    const auto previous = services::installInteraction(answers);
    setup::frmStatistics window;
    for (auto _ : state) {
        // Each press gets its own scripted Yes beforehand, as nobody is there to answer.
        answers->answer(services::vbYes);
        window.cmdGather_Click();
        benchmark::DoNotOptimize(window.lvwItems->topLevelItemCount());
    }
    const QTreeWidgetItem *total = window.lvwItems->topLevelItem(window.lvwItems->topLevelItemCount() - 1);
    // The total is expected in the last row. The space after 10000 keeps a figure such as 100001
    // from matching, and an empty list gives a null item.
    if (!total || !total->text(1).startsWith(QString::number(kCarts) + QStringLiteral(" ")))
        state.SkipWithError("the walk did not find every cart");
    services::installInteraction(previous);
    desk::programObjects().DuzoRazAudio.reset();
}
BENCHMARK(BM_StatisticsCartWalk)->Unit(benchmark::kMillisecond);

void BM_StatisticsCartWalk_DuCli(benchmark::State &state)
{
    const QString du = QStandardPaths::findExecutable(QStringLiteral("du"));
    if (du.isEmpty() || !store().ready) {
        state.SkipWithError("du or the store is missing");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.start(du, {QStringLiteral("-sb"), store().audio->AudioStoreFolder()});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("du failed");
            return;
        }
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}
BENCHMARK(BM_StatisticsCartWalk_DuCli)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.milliseconds.find("BM_StatisticsCartWalk");
    const auto du = reporter.milliseconds.find("BM_StatisticsCartWalk_DuCli");
    // A benchmark that was filtered out or ended in an error has no entry here. 30 ms against 10
    // ms prints 3.00.
    if (ours != reporter.milliseconds.end() && du != reporter.milliseconds.end() && du->second > 0)
        std::printf("statistics walk / du -sb: %.2f\n", ours->second / du->second);
    store().audio->Close();
    benchmark::Shutdown();
    return 0;
}
