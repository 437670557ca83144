// How long the import wizard's file import run takes beside a script of the
// `ffmpeg` command line: twenty one-minute MP3 files (128 kbps stereo pink
// noise) brought into a store whose format is 16-bit WAV,
//   Import/ImportFiles  through the wizard's run (conversion by the copy
//                       class, the store's import, the carts' fields and
//                       saves), into twenty empty carts each time;
//   Import/ffmpeg       one `ffmpeg` process per file converting it to a
//                       16-bit WAV file, as a person would script it.
// After the runs each time is printed with its ratio to ffmpeg (below 1:
// quicker). Run offscreen: QT_QPA_PLATFORM=offscreen bin/import_benchmarks.

#include "ImportWizardRun.h"

#include "TestEnvironment.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include "TimingReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFiles = 20;
constexpr int kSeconds = 60;

struct Fixture {
    QTemporaryDir dir;
    QStringList mp3s;
    importwizardtest::ImportWizardRun *run = nullptr;
};

Fixture *fixture = nullptr;

bool runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool makeFixtures(Fixture &f)
{
    QDir(f.dir.path()).mkpath(QStringLiteral("in"));
    for (int i = 1; i <= kFiles; ++i) {
        const QString path = f.dir.filePath(QStringLiteral("in/Item %1.mp3").arg(i, 2, 10, QLatin1Char('0')));
        const QString source = QStringLiteral("anoisesrc=d=%1:c=pink:a=0.3:r=44100:seed=%2[a];"
                                              "anoisesrc=d=%1:c=pink:a=0.3:r=44100:seed=%3[b];"
                                              "[a][b]amerge=inputs=2[out]")
                                   .arg(kSeconds)
                                   .arg(2 * i)
                                   .arg(2 * i + 1);
        if (!runProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-filter_complex", source, "-map", "[out]",
                                                   "-c:a", "libmp3lame", "-b:a", "128k", path}))
            return false;
        f.mp3s << path;
    }
    return true;
}

// What is wrong with the carts of a run ("" when each holds its minute of
// audio); the carts are emptied for the next run.
std::string checkAndEmptyCarts(audiostore::DuzoRazAudio &store)
{
    std::string problem;
    for (int cart = 1; cart <= kFiles; ++cart) {
        const auto item = store.GetHDItem(QString::number(cart));
        if (!item || item->AudioFileLength() < kSeconds - 1 || item->AudioFileLength() > kSeconds + 1)
            problem = "cart " + std::to_string(cart) + " does not hold its minute of audio";
        store.DeleteHDItem(QString::number(cart), 0);
    }
    return problem;
}

void importFiles(benchmark::State &state)
{
    importwizardtest::ImportWizardRun &run = *fixture->run;
    run.display(2, QStringLiteral("1"), fixture->mp3s, [&](desk::frmImportAudio &wizard) {
        wizard.optAudioFormatDefault->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        wizard.chkOverwriteHDItems->setChecked(false);
        // A failed run ends the benchmark (after an error the timer may not
        // be resumed).
        for (auto _ : state) {
            state.PauseTiming();
            for (int i = 0; i < wizard.files.RowCount(); ++i)
                desk::importwizard::KeyedList::setTicked(wizard.files.Row(i), true);
            wizard.txtInitialHDRef->setText(QStringLiteral("1"));
            if (!wizard.BuildSummary(false)) {
                state.SkipWithError("the summary refused the files");
                break;
            }
            state.ResumeTiming();
            const bool imported = wizard.ImportFiles();
            state.PauseTiming();
            if (!imported) {
                std::fprintf(stderr, "%s\n", qPrintable(wizard.txtResults->toPlainText()));
                state.SkipWithError("the run did not import every file");
                break;
            }
            const std::string problem = checkAndEmptyCarts(*run.store);
            if (!problem.empty()) {
                state.SkipWithError(problem.c_str());
                break;
            }
            state.ResumeTiming();
        }
    });
}

void ffmpegFiles(benchmark::State &state)
{
    const QString out = fixture->dir.filePath(QStringLiteral("out"));
    for (auto _ : state) {
        QDir().mkpath(out);
        bool converted = true;
        for (const QString &mp3 : fixture->mp3s)
            converted = converted &&
                        runProgram(QStringLiteral("ffmpeg"),
                                   {"-v", "error", "-y", "-i", mp3, "-c:a", "pcm_s16le",
                                    QDir(out).filePath(QFileInfo(mp3).completeBaseName() + QStringLiteral(".wav"))});
        if (!converted) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        state.PauseTiming();
        QDir(out).removeRecursively();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    testsupport::TestEnvironment environment;

    Fixture f;
    fixture = &f;
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        std::fprintf(stderr, "The ffmpeg command line is needed to make the test audio: install ffmpeg\n");
        return 1;
    }
    std::fprintf(stderr, "Making %d files of %d seconds...\n", kFiles, kSeconds);
    if (!makeFixtures(f)) {
        std::fprintf(stderr, "ffmpeg could not make the test audio\n");
        return 1;
    }
    importwizardtest::ImportWizardRun run;
    if (!run.ok) {
        std::fprintf(stderr, "The audio store and directory could not be made\n");
        return 1;
    }
    // The person may edit the carts the files go to.
    run.user()->CartRights().setPersonalArea(1, 5000);
    run.directory->SaveUser(*run.user());
    run.store->setOptions(audiostore::soWholeNumbersOnly);
    // The store's format: 16-bit WAV, 44.1 kHz stereo.
    audiofile::AudioFormat wav;
    wav.setFormatString(QStringLiteral("type=2;rate=44100;channels=2;bits=16;tag=1"));
    if (const auto settings = run.store->AudioSettings(QString()))
        settings->setDarirarerFormat(wav);
    f.run = &run;

    auto add = [](const char *name, void (*function)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    };
    add("Import/ImportFiles", importFiles);
    add("Import/ffmpeg", ffmpegFiles);

    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.milliseconds.find("Import/ImportFiles");
    const auto tool = reporter.milliseconds.find("Import/ffmpeg");
    std::printf("\n%d one-minute MP3 files into a 16-bit WAV store:\n", kFiles);
    if (ours != reporter.milliseconds.end() && tool != reporter.milliseconds.end())
        std::printf("  ImportFiles %9.1f ms   ffmpeg %9.1f ms   ratio %.2f\n", ours->second, tool->second,
                    ours->second / tool->second);
    benchmark::Shutdown();
    return 0;
}
