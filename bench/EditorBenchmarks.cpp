// How long the audio editor takes to show a long cart beside the ffmpeg
// command line decoding the same file:
//   PreviewOneHourCart  a one-hour 44.1 kHz stereo cart scanned into its peak
//                       file and drawn whole in a waveform view 1920 pixels
//                       wide, as WAV and as a 128 kbps MP3;
//   ffmpeg              `ffmpeg -i <cart> -f null -` on the same file.
// After the runs each time is printed with its ratio to ffmpeg's. The goal is
// no more than 1.5 times ffmpeg's decoding time. NEWSROOM_BENCH_CART_SECONDS
// sets a shorter cart for a quick look (3600 unless set).

#include "audiostore/PeakFile.h"
#include "waveform/uWaveform.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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

bool run(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffmpeg"), arguments);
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

// The console report, and each benchmark's mean time per run kept for the
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so a log file stays readable.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void printRatio(const std::string &ours, const std::string &tool) const
    {
        const auto time = milliseconds.find(ours);
        const auto toolTime = milliseconds.find(tool);
        if (time == milliseconds.end() || toolTime == milliseconds.end())
            return;
        std::printf("  %-28s %9.1f ms   %-20s %9.1f ms   ratio %.2f (goal at most 1.5)\n", ours.c_str(),
                    time->second, tool.c_str(), toolTime->second, time->second / toolTime->second);
    }

    std::map<std::string, double> milliseconds;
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

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nScanning a %d-second cart and drawing it 1920 pixels wide, beside ffmpeg decoding it:\n",
                f.seconds);
    reporter.printRatio("PreviewOneHourCart/Wav", "ffmpeg/Wav");
    reporter.printRatio("PreviewOneHourCart/Mp3", "ffmpeg/Mp3");
    benchmark::Shutdown();
    return 0;
}
