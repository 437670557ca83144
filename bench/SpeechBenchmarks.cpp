// Speaking a bulletin of three 100-word stories with opening and closing
// words into one 44.1 kHz stereo file: through the speech object (espeak-ng
// in process, converted and joined by our copy class, imported into a cart
// of an audio store in a temporary folder) against the `espeak-ng` command
// line writing each piece and `sox` resampling and joining them with the
// same 0.4 s gaps. Both run in the same process, one after the other.
// Target: the speech object within the time of the command lines (a ratio of
// 1.0 or less); the program prints the ratio.
//   bin/speech_benchmarks
#include "TimingReporter.h"

#include "bulletins/cNewsSpeech.h"
#include "run/ProgramObjects.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/DuzoRazAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Voices the same opening, three stories and closing in two ways and compares the times. One
// benchmark sets up a store and a bulletin once, then has the speech object render it on every
// pass; the other starts espeak-ng for each piece and lets sox join the results. The reporter
// collects the milliseconds under the benchmarks' names, and main divides the first by the second.
const QString kOpening = QStringLiteral("These are the latest headlines from the Quenlow Newsroom.");
const QString kClosing = QStringLiteral("That's you up to date with the latest news from the Quenlow Newsroom.");

// A story of 100 words.
QString storyText(int n)
{
    // Split once and kept for later calls. The list has 31 words.
    static const QStringList words = QStringLiteral(
        "the council agreed on tuesday to rebuild the harbour wall before winter storms arrive and said the work "
        "would take twelve weeks while the quay stays open to fishing boats throughout")
                                         .split(QLatin1Char(' '));
    QStringList text;
    // Takes 100 words by going round the list, starting 7 words further on for each story number:
    // story 1 starts at "the harbour wall", story 2 at "and said the". The stories so differ in
    // order but use the same vocabulary.
    for (int i = 0; i < 100; ++i)
        text << words.at((i + n * 7) % words.size());
    return text.join(QLatin1Char(' ')) + QLatin1Char('.');
}

void BM_SpeakBulletin_cNewsSpeech(benchmark::State &state)
{
    // Declared before the store, so it is destroyed after it and the folder outlives the store's
    // files in use.
    QTemporaryDir folder;
    auto store = std::make_shared<audiostore::DuzoRazAudio>();
    if (!store->Open(folder.filePath(QStringLiteral("store")))) {
        state.SkipWithError("the audio store did not open");
        return;
    }
    // RenderBulletinToFile is not given the store as an argument; it is put in the program-wide
    // objects here and taken out again at the end.
    desk::programObjects().DuzoRazAudio = store;
    auto bulletin = std::make_shared<newscore::cNewsBulletin>();
    for (int i = 1; i <= 3; ++i) {
        auto story = std::make_shared<newscore::cNewsStory>();
        story->setReference(i);
        story->setBody(QStringLiteral("<p>") + storyText(i) + QStringLiteral("</p>"));
        bulletin->AppendItem(story);
    }
    // Made outside the timed loop and reused, so its construction is not part of any pass.
    desk::cNewsSpeech speech;
    for (auto _ : state) {
        // A fresh format for every pass, so nothing set in it by one rendering carries over to the
        // next.
        std::shared_ptr<audiofile::AudioFormat> format = std::make_shared<audiofile::AudioFormat>();
        if (!speech.RenderBulletinToFile(bulletin, {0}, QStringLiteral("1001"), kOpening, QString(), QString(),
                                         kClosing, format)) {
            state.SkipWithError("the bulletin was not made");
            break;
        }
    }
    // Reached after a failed rendering too, since the loop breaks instead of returning. The shared
    // reference is dropped first; the local pointer still keeps the store alive for Close.
    desk::programObjects().DuzoRazAudio.reset();
    store->Close();
}
BENCHMARK(BM_SpeakBulletin_cNewsSpeech)->Unit(benchmark::kMillisecond)->Iterations(3);

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False covers a program that did not start, ran past two minutes, crashed or returned an
    // error code.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void BM_SpeakBulletin_EspeakCliSox(benchmark::State &state)
{
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (espeak.isEmpty() || sox.isEmpty()) {
        state.SkipWithError("espeak-ng or sox is not installed");
        return;
    }
    QTemporaryDir folder;
    // Stories 1 to 3 are the ones the bulletin above holds, so both sides speak the same words.
    const QStringList pieces = {kOpening, QLatin1Char(',') + storyText(1) + QLatin1Char('.'),
                                QLatin1Char(',') + storyText(2) + QLatin1Char('.'),
                                QLatin1Char(',') + storyText(3) + QLatin1Char('.'), kClosing};
    for (auto _ : state) {
        QStringList join;
        const QString gap = folder.filePath(QStringLiteral("gap.wav"));
        for (int i = 0; i < pieces.size(); ++i) {
            const QString piece = folder.filePath(QStringLiteral("piece%1.wav").arg(i));
            if (!run(espeak, {QStringLiteral("-v"), QStringLiteral("en-gb"), QStringLiteral("-w"), piece, pieces[i]})) {
                state.SkipWithError("espeak-ng failed");
                return;
            }
            // The gap is made once a pass, with the first piece, and its cost is timed. It is
            // 22050 Hz mono to match what espeak-ng writes, because sox joins only inputs of equal
            // rate and channel count; 0.4 s comes to 8820 samples.
            if (i == 0 && !run(sox, {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                                      QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
                                      QStringLiteral("16"), gap, QStringLiteral("trim"), QStringLiteral("0.0"),
                                      QStringLiteral("0.4")})) {
                state.SkipWithError("sox failed");
                return;
            }
            // A gap goes before every piece but the first: five pieces and four gaps make nine
            // inputs, with no silence at either end.
            if (i > 0)
                join << gap;
            join << piece;
        }
        // sox takes the last file name as its output and the words after it as effects, so the
        // joined audio is resampled and widened to stereo in one go.
        join << folder.filePath(QStringLiteral("bulletin.wav")) << QStringLiteral("rate") << QStringLiteral("44100")
             << QStringLiteral("channels") << QStringLiteral("2");
        if (!run(sox, join)) {
            state.SkipWithError("sox failed");
            return;
        }
    }
}
BENCHMARK(BM_SpeakBulletin_EspeakCliSox)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Built first, so Qt takes its own options out of argv before the benchmark library parses the
    // rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.milliseconds.find("BM_SpeakBulletin_cNewsSpeech");
    const auto tools = reporter.milliseconds.find("BM_SpeakBulletin_EspeakCliSox");
    // Either entry can be missing, for instance when a filter leaves a benchmark out; then no
    // ratio is printed. 600 ms against 800 ms would print 0.75.
    if (ours != reporter.milliseconds.end() && tools != reporter.milliseconds.end() && tools->second > 0)
        std::printf("Speaking the bulletin takes %.2f times the command lines (target 1.0 or less)\n",
                    ours->second / tools->second);
    benchmark::Shutdown();
    return 0;
}
