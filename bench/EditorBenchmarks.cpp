// How long the audio editor takes to show a long cart beside the ffmpeg
// command line decoding the same file:
//   PreviewOneHourCart  a one-hour 44.1 kHz stereo cart scanned into its peak
//                       file and drawn whole in a waveform view 1920 pixels
//                       wide, as WAV and as a 128 kbps MP3;
//   ffmpeg              `ffmpeg -i <cart> -f null -` on the same file.
//   OpenOneHourCart     the same carts opened in the editing surface until
//                       its audio-changed event, then drawn whole 1920
//                       pixels wide;
//   CutUndoOneHour      on the open WAV cart, 5 s cut at 30 minutes and the
//                       cut undone, each until the audio-changed event;
//   sox                 `sox <cart> <out> trim 0 =1800 =1805`, the same cut
//                       by the tool.
// After the runs each time is printed with its ratio to ffmpeg's (the goal:
// no more than 1.5 times ffmpeg's decoding time), and each step of the cut
// and undo with its share of sox's time (the goal: below 0.05).
// NEWSROOM_BENCH_CART_SECONDS sets a shorter cart for a quick look (3600
// unless set; the cut then falls at half the cart).

#include "audioeditor/AudioEditor2.h"
#include "audiostore/PeakFile.h"
#include "waveform/uWaveform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "TimingReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString wav;
    QString mp3;
    int seconds = 3600;
};

Fixture *fixture = nullptr;

bool run(const QStringList &arguments, const QString &program = QStringLiteral("ffmpeg"))
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Two different pink noises: content the decoder has to work for.
bool makeCarts(Fixture &f)
{
    const QString source = QStringLiteral("anoisesrc=d=%1:c=pink:a=0.3:r=44100:seed=1[a];"
                                          "anoisesrc=d=%1:c=pink:a=0.3:r=44100:seed=2[b];"
                                          "[a][b]amerge=inputs=2[out]")
                               .arg(f.seconds);
    auto make = [&](const QString &path, const QStringList &codec) {
        QStringList arguments{"-v", "error", "-y", "-filter_complex", source, "-map", "[out]"};
        arguments << codec << path;
        return run(arguments);
    };
    return make(f.wav, {"-c:a", "pcm_s16le"}) && make(f.mp3, {"-c:a", "libmp3lame", "-b:a", "128k"});
}

void preview(benchmark::State &state, const QString &cart)
{
    for (auto _ : state) {
        auto peaks = std::make_shared<audiostore::PeakFile>();
        QString peakFile;
        if (peaks->Scan(cart, peakFile, true) != 0) {
            state.SkipWithError(peaks->LastError().toStdString().c_str());
            break;
        }
        controls::uWaveform view;
        view.resize(1920, 240);
        view.AttachPeakFile(peaks, true);
        if (view.ViewWidth() != peaks->TotalLength() || view.Image().width() != 1920)
            state.SkipWithError("the view does not show the whole cart");
        const int expected = fixture->seconds * 100;
        if (std::abs(peaks->TotalLength() - expected) > 10)
            state.SkipWithError(("the peak data is " + std::to_string(peaks->TotalLength()) + " units long, not " +
                                 std::to_string(expected))
                                    .c_str());
    }
}

void ffmpegDecode(benchmark::State &state, const QString &cart)
{
    for (auto _ : state)
        if (!run({"-v", "error", "-i", cart, "-f", "null", "-"}))
            state.SkipWithError("ffmpeg failed");
}

bool waitForAudio(controls::AudioEditor2 &editor)
{
    QSignalSpy changed(&editor, &controls::AudioEditor2::AudioChanged);
    while (editor.State() == controls::AudioEditor2::esBusy)
        if (!changed.wait(600000))
            return false;
    return true;
}

void openInSurface(benchmark::State &state, const QString &cart)
{
    for (auto _ : state) {
        controls::AudioEditor2 editor;
        editor.setTempFolder(fixture->dir.path());
        editor.resize(1920 + 46, 260);
        if (editor.OpenFile(cart) != 0 || !waitForAudio(editor)) {
            state.SkipWithError(editor.LastError().toStdString().c_str());
            break;
        }
        if (editor.grab().width() < 1920)
            state.SkipWithError("the surface did not draw");
        const int64_t expected = int64_t(fixture->seconds) * 44100;
        if (std::abs(editor.Cursor().AudioLength() - expected) > 4410)
            state.SkipWithError("the surface holds the wrong length");
    }
}

// Each step of the cut and its undo timed apart; the benchmark's own time is
// their sum.
double cutMilliseconds = 0;
double undoMilliseconds = 0;

void cutUndo(benchmark::State &state, const QString &cart)
{
    controls::AudioEditor2 editor;
    editor.setTempFolder(fixture->dir.path());
    editor.resize(1920 + 46, 260);
    if (editor.OpenFile(cart) != 0 || !waitForAudio(editor)) {
        state.SkipWithError(editor.LastError().toStdString().c_str());
        return;
    }
    const int64_t at = std::min<int64_t>(1800, fixture->seconds / 2) * 44100;
    QElapsedTimer timer;
    for (auto _ : state) {
        editor.Cursor().setSelectionStart(at);
        editor.Cursor().setSelectionEnd(at + 5 * 44100);
        editor.Cursor().setHasSelection(true);
        timer.start();
        if (editor.Cut() != 0 || !waitForAudio(editor))
            state.SkipWithError("the cut failed");
        cutMilliseconds = double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        if (editor.Undo() != 0 || !waitForAudio(editor))
            state.SkipWithError("the undo failed");
        undoMilliseconds = double(timer.nsecsElapsed()) / 1e6;
    }
}

void soxTrim(benchmark::State &state, const QString &cart)
{
    const int64_t at = std::min<int64_t>(1800, fixture->seconds / 2);
    const QString out = fixture->dir.filePath(QStringLiteral("trimmed.wav"));
    for (auto _ : state)
        if (!run({cart, out, "trim", "0", QStringLiteral("=%1").arg(at), QStringLiteral("=%1").arg(at + 5)},
                 QStringLiteral("sox")))
            state.SkipWithError("sox failed");
}

// The console report, and each benchmark's mean time per run kept for the
// ratios.
class RatioReporter : public bench::TimingReporter {
public:
    void printRatio(const std::string &ours, const std::string &tool) const
    {
        const auto time = milliseconds.find(ours);
        const auto toolTime = milliseconds.find(tool);
        if (time == milliseconds.end() || toolTime == milliseconds.end())
            return;
        std::printf("  %-28s %9.1f ms   %-20s %9.1f ms   ratio %.2f (goal at most 1.5)\n", ours.c_str(),
                    time->second, tool.c_str(), toolTime->second, time->second / toolTime->second);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Fixture f;
    fixture = &f;
    if (const char *seconds = std::getenv("NEWSROOM_BENCH_CART_SECONDS"); seconds && std::atoi(seconds) > 0)
        f.seconds = std::atoi(seconds);
    f.wav = f.dir.filePath(QStringLiteral("cart.wav"));
    f.mp3 = f.dir.filePath(QStringLiteral("cart.mp3"));
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        std::fprintf(stderr, "The ffmpeg command line is needed to make the test audio: install ffmpeg\n");
        return 1;
    }
    std::fprintf(stderr, "Making a cart of %d seconds as WAV and MP3...\n", f.seconds);
    if (!makeCarts(f)) {
        std::fprintf(stderr, "ffmpeg could not make the test audio\n");
        return 1;
    }

    auto add = [](const char *name, void (*function)(benchmark::State &, const QString &), const QString &cart) {
        benchmark::RegisterBenchmark(name, function, cart)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    };
    add("PreviewOneHourCart/Wav", preview, f.wav);
    add("ffmpeg/Wav", ffmpegDecode, f.wav);
    add("PreviewOneHourCart/Mp3", preview, f.mp3);
    add("ffmpeg/Mp3", ffmpegDecode, f.mp3);
    add("OpenOneHourCart/Wav", openInSurface, f.wav);
    add("OpenOneHourCart/Mp3", openInSurface, f.mp3);
    const bool haveSox = !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty();
    if (haveSox) {
        add("CutUndoOneHour", cutUndo, f.wav);
        add("sox", soxTrim, f.wav);
    } else {
        std::fprintf(stderr, "sox is not installed: CutUndoOneHour is left out\n");
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nScanning a %d-second cart and drawing it 1920 pixels wide, beside ffmpeg decoding it:\n",
                f.seconds);
    reporter.printRatio("PreviewOneHourCart/Wav", "ffmpeg/Wav");
    reporter.printRatio("PreviewOneHourCart/Mp3", "ffmpeg/Mp3");
    std::printf("\nOpening the cart in the editing surface and drawing it whole, beside ffmpeg:\n");
    reporter.printRatio("OpenOneHourCart/Wav", "ffmpeg/Wav");
    reporter.printRatio("OpenOneHourCart/Mp3", "ffmpeg/Mp3");
    if (const auto sox = reporter.milliseconds.find("sox"); haveSox && sox != reporter.milliseconds.end()) {
        std::printf("\nCutting 5 s of the open WAV cart and undoing it, beside sox making the same cut:\n");
        std::printf("  cut  %9.2f ms   undo %9.2f ms   sox %9.1f ms   shares %.4f and %.4f (goal below 0.05)\n",
                    cutMilliseconds, undoMilliseconds, sox->second, cutMilliseconds / sox->second,
                    undoMilliseconds / sox->second);
    }
    benchmark::Shutdown();
    return 0;
}
