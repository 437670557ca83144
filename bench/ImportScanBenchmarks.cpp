// How long the import wizard's folder scan takes to list 500 MP3 files beside
// `ffprobe` reading the tags of the same files, one process per file, as a
// person would script it. Prints both times and their ratio (below 1:
// quicker). Run offscreen: bin/import_scan_benchmarks.

#include "ImportWizardRun.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Makes one tagged MP3, copies it until the tree holds 500 files, then times two readers over that
// tree: the wizard's AddFolderFiles, and one ffprobe process after another. The wizard part runs
// inside the callback given to display, which hands its time and row count back through captured
// variables. The exit status depends on the row count, not on the speed.
constexpr int kFiles = 500;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) {
        std::fprintf(stderr, "The ffprobe command line is needed: install ffmpeg\n");
        return 1;
    }
    importwizardtest::ImportWizardRun run;
    if (!run.ok) {
        std::fprintf(stderr, "The audio store and directory could not be made\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("tree/Item 000.mp3"));
    // Makes "tree" and "tree/sub" in one call, before the first write, because QFile::copy does
    // not create folders.
    QDir().mkpath(dir.filePath(QStringLiteral("tree/sub")));
    const QString failure = audiotest::writeTone(first, audiotest::Kind::Mp3, audiotest::Tone{44100, 2, 2 * 44100},
                                                 {{QStringLiteral("title"), QStringLiteral("Item")}});
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "The test MP3 could not be made: %s\n", qPrintable(failure));
        return 1;
    }
    QStringList files{first};
    for (int i = 1; i < kFiles; ++i) {
        // Odd numbers go to "sub/", even ones stay on top: 1 gives "tree/sub/Item 001.mp3", 2
        // gives "tree/Item 002.mp3". With Item 000 that is 250 files at either level, so a scan
        // that skipped subfolders would fall short of 500 rows.
        const QString path = dir.filePath(QStringLiteral("tree/%1Item %2.mp3")
                                              .arg(i % 2 ? QStringLiteral("sub/") : QString())
                                              .arg(i, 3, 10, QLatin1Char('0')));
        QFile::copy(first, path);
        files << path;
    }

    qint64 scan = 0;
    int rows = 0;
    run.display(2, {}, {}, [&](desk::frmImportAudio &wizard) {
        QElapsedTimer timer;
        timer.start();
        wizard.AddFolderFiles(dir.filePath(QStringLiteral("tree")));
        // Read before the rows are counted, so the count adds nothing to the scan's time.
        scan = timer.elapsed();
        rows = wizard.files.RowCount();
    });

    QElapsedTimer timer;
    timer.start();
    for (const QString &path : files) {
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {"-v", "error", "-show_entries", "format=duration:format_tags", "-of", "json", path});
        probe.waitForFinished(-1);
    }
    const qint64 tool = timer.elapsed();
    // A tool time of 0 ms prints a ratio of 0.00 instead of dividing by zero; 250 ms against 5000
    // ms prints 0.05.
    std::printf("%d MP3 files (%d rows): AddFolderFiles %lld ms   ffprobe %lld ms   ratio %.2f\n", kFiles, rows,
                static_cast<long long>(scan), static_cast<long long>(tool), tool ? double(scan) / double(tool) : 0.0);
    return rows == kFiles ? 0 : 1;
}
