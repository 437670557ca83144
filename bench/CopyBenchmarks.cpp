// How long the audio copy takes beside the tools a station would otherwise
// use, on ten minutes of stereo audio:
//   Mp3ToWav      a 128 kbps MP3 to a 44.1 kHz 16-bit WAV file, through the
//                 copy class, through the converter library, and by the
//                 ffmpeg command line;
//   NormaliseWav  a WAV file copied with peak normalisation, through the copy
//                 class and by `sox --norm`.
// After the runs each time is printed with its ratio to the tool (below 1:
// quicker than the tool). The goal is to be no slower than either tool.

#include "audio/ConverterLibrary.h"
#include "copy/cCopyAudioFileNCT.h"

#include "audiofile/AudioFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include "TimingReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSeconds = 600;

// The three paths lie inside dir, so the audio and any output left behind go when the
// QTemporaryDir is destroyed.
struct Fixture {
    QTemporaryDir dir;
    QString mp3;
    QString wav;
    QString output;
    bool haveFfmpeg = false;
    bool haveSox = false;
};

// Points at the Fixture local to main. The benchmarks are plain function pointers that capture
// nothing, so they reach the paths through this. It must be set before any of them runs.
Fixture *fixture = nullptr;

// Runs a tool to its end, with no time limit. False covers a program that would not start, a crash
// and a non-zero exit code. Error output is forwarded, so the tool's own message reaches the
// console.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Ten minutes of two different pink noises: content the encoder and the
// decoder have to work for, unlike a pure tone.
bool makeFixtures(Fixture &f)
{
    // The single arg() fills both %1 places, so the two sources are equally long. The different
    // seeds keep the channels from being identical, and amerge joins the two mono sources into one
    // stereo stream.
    const QString source = QStringLiteral("anoisesrc=d=%1:c=pink:a=0.3:r=44100:seed=1[a];"
                                          "anoisesrc=d=%1:c=pink:a=0.3:r=44100:seed=2[b];"
                                          "[a][b]amerge=inputs=2[out]")
                               .arg(kSeconds);
    // ffmpeg applies output options to the file named after them, so the codec must come before
    // the path.
    auto make = [&](const QString &path, const QStringList &codec) {
        QStringList arguments{"-v", "error", "-y", "-filter_complex", source, "-map", "[out]"};
        arguments << codec << path;
        return run(QStringLiteral("ffmpeg"), arguments);
    };
    return make(f.mp3, {"-c:a", "libmp3lame", "-b:a", "128k"}) && make(f.wav, {"-c:a", "pcm_s16le"});
}

// Checks that the run wrote the whole ten minutes (16-bit stereo at
// 44.1 kHz), then deletes the output for the next run.
void checkAndRemoveOutput(benchmark::State &state)
{
    // 600 s * 44100 frames * 2 channels * 2 bytes = 105,840,000 bytes. The cast comes first so
    // that the product is worked out in 64 bits.
    const qint64 expected = qint64(kSeconds) * 44100 * 2 * 2;
    const qint64 size = QFileInfo(fixture->output).size();
    // A file even one byte short fails. The 65,536 bytes allowed above leave room for the WAV
    // header and for the padding an MP3 codec adds at the ends.
    if (size < expected || size > expected + 65536)
        state.SkipWithError(("the output holds " + std::to_string(size) + " bytes, not about "
                             + std::to_string(expected))
                                .c_str());
    QFile::remove(fixture->output);
}

// Times a new copier per run, its construction and the parsing of the format included. A non-zero
// result marks the benchmark as failed with the copier's own description.
void copyClassMp3ToWav(benchmark::State &state)
{
    for (auto _ : state) {
        cCopyAudioFileNCT copier;
        auto format = std::make_shared<audiofile::AudioFormat>();
        format->setFormatString(QStringLiteral("type=2;rate=44100;channels=2;bits=16;tag=1"));
        float start = -1, end = -1;
        if (copier.CopyAudioFile(fixture->mp3, fixture->output, format, start, end, false, 128, true) != 0)
            state.SkipWithError(copier.GetLastErrorDescription().toStdString().c_str());
        // Checking and deleting a file of some 100 MB is kept out of the measured time.
        state.PauseTiming();
        checkAndRemoveOutput(state);
        state.ResumeTiming();
    }
}

// Starts a conversion by handle and polls its state until it is neither idle nor converting. Only
// csFinished counts as success.
void converterLibraryMp3ToWav(benchmark::State &state)
{
    // Fetched once before the loop, so the cost of getting the library is not in the times.
    ConverterLibrary &library = sonmereLibrary();
    for (auto _ : state) {
        const int32_t handle = library.CreateConvertor();
        // Starting as failed lets a refused handle or a refused ConvertFile fall through to the
        // error below without a path of its own.
        int32_t convertState = ConverterLibrary::csFailed;
        if (handle > 0 && library.ConvertFile(handle, fixture->mp3, fixture->output, 0, 44100, 16, 2) == 0) {
            for (;;) {
                // A failed state query ends the wait. Otherwise convertState could stay idle or
                // converting and the loop would not stop.
                if (library.GetState(handle, convertState) != 0)
                    convertState = ConverterLibrary::csFailed;
                if (convertState != ConverterLibrary::csIdle && convertState != ConverterLibrary::csConverting)
                    break;
                // The pause keeps the poll from taking a whole core. It can add about half a
                // millisecond to a run, since the end is noticed only at the next poll.
                QThread::usleep(500);
            }
        }
        // The handle is closed whether the conversion worked or not, and before the output is
        // measured and deleted.
        if (handle > 0)
            library.CloseConvertor(handle);
        if (convertState != ConverterLibrary::csFinished)
            state.SkipWithError("the converter library failed");
        state.PauseTiming();
        checkAndRemoveOutput(state);
        state.ResumeTiming();
    }
}

// The time includes starting the process, as a station calling the tool would also pay for it.
void ffmpegMp3ToWav(benchmark::State &state)
{
    for (auto _ : state) {
        // Rate, channels and sample format are spelled out to match the format string of the copy
        // class, so both write the same amount of data. With -y ffmpeg does not stop to ask about
        // an existing file.
        if (!run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", fixture->mp3, "-ar", "44100", "-ac", "2", "-c:a",
                                            "pcm_s16le", fixture->output}))
            state.SkipWithError("ffmpeg failed");
        state.PauseTiming();
        checkAndRemoveOutput(state);
        state.ResumeTiming();
    }
}

// Source and output formats are alike here, so the work beyond plain copying is the peak
// normalisation. The settings belong to the copier and are made again for each new one.
void copyClassNormaliseWav(benchmark::State &state)
{
    for (auto _ : state) {
        cCopyAudioFileNCT copier;
        copier.setNormalise(true);
        copier.setNormalisationMode(cCopyAudioFileNCT::nmPeak);
        copier.setNormalisePercentage(100);
        auto format = std::make_shared<audiofile::AudioFormat>();
        format->setFormatString(QStringLiteral("type=2;rate=44100;channels=2;bits=16;tag=1"));
        float start = -1, end = -1;
        if (copier.CopyAudioFile(fixture->wav, fixture->output, format, start, end, false, 128, true) != 0)
            state.SkipWithError(copier.GetLastErrorDescription().toStdString().c_str());
        state.PauseTiming();
        checkAndRemoveOutput(state);
        state.ResumeTiming();
    }
}

// Without a level, --norm brings the peak to full scale. -V1 keeps sox quiet except for failures.
void soxNormaliseWav(benchmark::State &state)
{
    for (auto _ : state) {
        if (!run(QStringLiteral("sox"), {"-V1", "--norm", fixture->wav, fixture->output}))
            state.SkipWithError("sox failed");
        state.PauseTiming();
        checkAndRemoveOutput(state);
        state.ResumeTiming();
    }
}

// The console report, and each benchmark's mean time per run kept for the
// ratios.
class RatioReporter : public bench::TimingReporter {
public:
    // Prints our time divided by the tool's: 3000 ms against 6000 ms gives 0.50. Names that have
    // no time, for example because a filter left them out, are passed over.
    void printRatios(const char *title, const std::vector<std::string> &ours, const std::string &tool) const
    {
        const auto toolTime = milliseconds.find(tool);
        std::printf("%s\n", title);
        for (const std::string &name : ours) {
            const auto time = milliseconds.find(name);
            if (time == milliseconds.end())
                continue;
            // Without a time for the tool, as when sox is not installed, our time is still printed
            // but no ratio is formed.
            if (toolTime == milliseconds.end())
                std::printf("  %-28s %9.1f ms\n", name.c_str(), time->second);
            else
                std::printf("  %-28s %9.1f ms   ratio to %s %.2f\n", name.c_str(), time->second,
                            tool.c_str(), time->second / toolTime->second);
        }
        if (toolTime != milliseconds.end())
            std::printf("  %-28s %9.1f ms\n", tool.c_str(), toolTime->second);
    }
};

} // namespace

// The order matters: the fixture is filled and its audio made before the benchmarks run, and the
// ratios are read from the reporter afterwards.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Fixture f;
    fixture = &f;
    f.mp3 = f.dir.filePath(QStringLiteral("ten-minutes.mp3"));
    f.wav = f.dir.filePath(QStringLiteral("ten-minutes.wav"));
    f.output = f.dir.filePath(QStringLiteral("output.wav"));
    f.haveFfmpeg = !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
    f.haveSox = !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty();
    // ffmpeg makes the source audio for every benchmark, so its absence ends the program. A
    // missing sox only drops one comparison.
    if (!f.haveFfmpeg) {
        std::fprintf(stderr, "The ffmpeg command line is needed to make the test audio: install ffmpeg\n");
        return 1;
    }
    std::fprintf(stderr, "Making %d seconds of test audio...\n", kSeconds);
    if (!makeFixtures(f)) {
        std::fprintf(stderr, "ffmpeg could not make the test audio\n");
        return 1;
    }

    // Wall-clock time is needed because the work of a child process is not in this process's own
    // CPU time. Three fixed runs keep the total short with ten minutes of audio per run.
    auto add = [](const char *name, void (*function)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    };
    add("Mp3ToWav/CopyClass", copyClassMp3ToWav);
    add("Mp3ToWav/ConverterLibrary", converterLibraryMp3ToWav);
    add("Mp3ToWav/ffmpeg", ffmpegMp3ToWav);
    add("NormaliseWav/CopyClass", copyClassNormaliseWav);
    if (f.haveSox)
        add("NormaliseWav/sox", soxNormaliseWav);
    else
        std::fprintf(stderr, "sox is not installed: NormaliseWav has nothing to compare with\n");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // These names are lookup keys and must follow those registered above. One that is not found is
    // left out without a message.
    reporter.printRatios("MP3 to WAV, 10 minutes stereo:", {"Mp3ToWav/CopyClass", "Mp3ToWav/ConverterLibrary"},
                         "Mp3ToWav/ffmpeg");
    reporter.printRatios("Peak normalisation of a WAV file, 10 minutes stereo:", {"NormaliseWav/CopyClass"},
                         "NormaliseWav/sox");
    benchmark::Shutdown();
    return 0;
}
