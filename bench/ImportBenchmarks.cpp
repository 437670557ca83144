// How long the import wizard's runs take beside a script of the `ffmpeg`
// command line:
//   Import/ImportFiles  twenty one-minute MP3 files (128 kbps stereo pink
//                       noise) through the wizard's file run (conversion by
//                       the copy class, the store's import, the carts' fields
//                       and saves) into a 16-bit WAV store, into twenty empty
//                       carts each time;
//   Import/ffmpeg       one `ffmpeg` process per file converting it to a
//                       16-bit WAV file, as a person would script it;
//   Import/RipCDTracks  a BIN/CUE disc image of ten minutes of stereo audio in
//                       three tracks ripped through the wizard's CD run into a
//                       128 kbps MP3 store (read, encoded while read,
//                       imported, fields saved), into three empty carts;
//   Import/ffmpegDisc   one `ffmpeg` process per track encoding the same raw
//                       audio of the image's ".bin" with the same encoder
//                       (LAME) and bit rate.
// After the runs each time is printed with its ratio to ffmpeg (below 1:
// quicker). Run offscreen: QT_QPA_PLATFORM=offscreen bin/import_benchmarks.

#include "ImportWizardRun.h"

#include "TestEnvironment.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "config/RegistryUtility.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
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
// The disc: three tracks of 200 seconds.
constexpr int kTracks = 3;
constexpr int kTrackSeconds = 200;
constexpr int kFirstTrackCart = 101;

struct Fixture {
    QTemporaryDir dir;
    QStringList mp3s;
    QString bin;
    QString cue;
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

// Ten minutes of 44.1 kHz 16-bit stereo pink noise as the raw audio of a
// disc image, and its CUE sheet of three audio tracks.
bool makeDiscImage(Fixture &f)
{
    f.bin = f.dir.filePath(QStringLiteral("disc.bin"));
    f.cue = f.dir.filePath(QStringLiteral("disc.cue"));
    const int seconds = kTracks * kTrackSeconds;
    const QString source = QStringLiteral("anoisesrc=d=%1:c=pink:a=0.3:r=44100:seed=7[a];"
                                          "anoisesrc=d=%1:c=pink:a=0.3:r=44100:seed=8[b];"
                                          "[a][b]amerge=inputs=2[out]")
                               .arg(seconds);
    if (!runProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-filter_complex", source, "-map", "[out]", "-f",
                                               "s16le", "-c:a", "pcm_s16le", f.bin}))
        return false;
    QString sheet = QStringLiteral("FILE \"disc.bin\" BINARY\n");
    for (int t = 0; t < kTracks; ++t) {
        const int start = t * kTrackSeconds;
        sheet += QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2:%3:00\n")
                     .arg(t + 1, 2, 10, QLatin1Char('0'))
                     .arg(start / 60, 2, 10, QLatin1Char('0'))
                     .arg(start % 60, 2, 10, QLatin1Char('0'));
    }
    QFile cue(f.cue);
    return cue.open(QIODevice::WriteOnly) && cue.write(sheet.toLatin1()) == sheet.size();
}

// The store's main format for a run.
void setStoreFormat(audiostore::DuzoRazAudio &store, const QString &format)
{
    audiofile::AudioFormat wanted;
    wanted.setFormatString(format);
    if (const auto settings = store.AudioSettings(QString()))
        settings->setDarirarerFormat(wanted);
}

// What is wrong with the carts the run's summary gave ("" when each holds
// `seconds` of audio); they are emptied for the next run, whatever order the
// benchmarks run in. (Emptied with flags that ask for nothing, they stayed
// full: each run's summary then took the next empty carts further on, and a
// rip after file imports found the files' minutes in the carts it checked.)
std::string checkAndEmptyCarts(audiostore::DuzoRazAudio &store, const desk::frmImportAudio &wizard, int seconds)
{
    std::string problem;
    for (int i = 0; i < wizard.summary.RowCount(); ++i) {
        const QString cart = wizard.SummaryValue(wizard.summary.Row(i), QStringLiteral("DEST"));
        const auto item = store.GetHDItem(cart);
        if (!item || item->AudioFileLength() < seconds - 1 || item->AudioFileLength() > seconds + 1)
            problem = "cart " + cart.toStdString() + " does not hold its audio";
        bool emptied = false;
        if (!store.DeleteHDItem(cart, audiostore::kDeleteQuietly, &emptied) || !emptied)
            problem = "cart " + cart.toStdString() + " could not be emptied: " + store.LastError().toStdString();
    }
    if (wizard.summary.RowCount() == 0)
        problem = "the summary gave no carts";
    return problem;
}

void importFiles(benchmark::State &state)
{
    importwizardtest::ImportWizardRun &run = *fixture->run;
    setStoreFormat(*run.store, QStringLiteral("type=2;rate=44100;channels=2;bits=16;tag=1"));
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
            const std::string problem = checkAndEmptyCarts(*run.store, wizard, kSeconds);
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

void ripDisc(benchmark::State &state)
{
    importwizardtest::ImportWizardRun &run = *fixture->run;
    setStoreFormat(*run.store, QStringLiteral("type=4;rate=44100;channels=2;kbps=128"));
    run.display(1, QString(), {}, [&](desk::frmImportAudio &wizard) {
        if (wizard.tracks.RowCount() != kTracks) {
            state.SkipWithError("the disc image's tracks are not listed");
            return;
        }
        wizard.optAudioFormatDefault->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        wizard.chkCDAutoTop->setChecked(false);
        wizard.chkOverwriteHDItems->setChecked(false);
        for (auto _ : state) {
            state.PauseTiming();
            for (int t = 1; t <= kTracks; ++t)
                desk::importwizard::KeyedList::setTicked(wizard.tracks.Row(QStringLiteral("CD%1").arg(t)), true);
            wizard.optAssignHDRefs->setChecked(true);
            wizard.txtInitialHDRef->setText(QString::number(kFirstTrackCart));
            if (!wizard.BuildSummary(false)) {
                state.SkipWithError("the summary refused the tracks");
                break;
            }
            state.ResumeTiming();
            const bool ripped = wizard.RipCDTracks();
            state.PauseTiming();
            if (!ripped) {
                std::fprintf(stderr, "%s\n", qPrintable(wizard.txtResults->toPlainText()));
                state.SkipWithError("the run did not rip every track");
                break;
            }
            const std::string problem = checkAndEmptyCarts(*run.store, wizard, kTrackSeconds);
            if (!problem.empty()) {
                state.SkipWithError(problem.c_str());
                break;
            }
            state.ResumeTiming();
        }
    });
}

void ffmpegDisc(benchmark::State &state)
{
    const QString out = fixture->dir.filePath(QStringLiteral("disc-out"));
    for (auto _ : state) {
        QDir().mkpath(out);
        bool encoded = true;
        for (int t = 0; t < kTracks; ++t)
            encoded = encoded &&
                      runProgram(QStringLiteral("ffmpeg"),
                                 {"-v", "error", "-y", "-f", "s16le", "-ar", "44100", "-ac", "2", "-ss",
                                  QString::number(t * kTrackSeconds), "-t", QString::number(kTrackSeconds), "-i",
                                  fixture->bin, "-c:a", "libmp3lame", "-b:a", "128k",
                                  QDir(out).filePath(QStringLiteral("track%1.mp3").arg(t + 1))});
        if (!encoded) {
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
    if (!makeFixtures(f) || !makeDiscImage(f)) {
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
    // The disc image is this machine's CD drive.
    config::RegistryUtility().WriteString(config::RegistryRoot::LocalMachine,
                                          QStringLiteral("SOFTWARE\\Quenlow\\Orvella v3\\Audio\\ImportWizard"),
                                          QStringLiteral("CDDrive"), f.cue);
    f.run = &run;

    auto add = [](const char *name, void (*function)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    };
    add("Import/ImportFiles", importFiles);
    add("Import/ffmpeg", ffmpegFiles);
    add("Import/RipCDTracks", ripDisc);
    add("Import/ffmpegDisc", ffmpegDisc);

    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.milliseconds.find("Import/ImportFiles");
    const auto tool = reporter.milliseconds.find("Import/ffmpeg");
    std::printf("\n%d one-minute MP3 files into a 16-bit WAV store:\n", kFiles);
    if (ours != reporter.milliseconds.end() && tool != reporter.milliseconds.end())
        std::printf("  ImportFiles %9.1f ms   ffmpeg %9.1f ms   ratio %.2f\n", ours->second, tool->second,
                    ours->second / tool->second);
    const auto rip = reporter.milliseconds.find("Import/RipCDTracks");
    const auto encode = reporter.milliseconds.find("Import/ffmpegDisc");
    std::printf("A ten-minute disc image of %d tracks ripped to 128 kbps MP3:\n", kTracks);
    if (rip != reporter.milliseconds.end() && encode != reporter.milliseconds.end())
        std::printf("  RipCDTracks %9.1f ms   ffmpeg %9.1f ms   ratio %.2f (target 1.0 or less)\n", rip->second,
                    encode->second, rip->second / encode->second);
    benchmark::Shutdown();
    return 0;
}
