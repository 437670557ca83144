// The support file program without a window: "pelvaro --output" makes, for
// the profile the main program runs, the support file the main program's
// window makes (the same entries, the same description), with no secret of
// the machine in any of its files; and it refuses what the window refuses,
// in its own words.

#include "SupportFileFixture.h"

#include "audiostore/PlayLog.h"
#include "config/ProfileLibrary.h"
#include "services/ConfigRoot.h"
#include "zip/ZipReader.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// What one run of the program left. A status of -1 stands for a run that gave no exit code of its
// own: it did not start, did not end in time or crashed.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// The files of a support file, by entry name, with their bytes.
QMap<QString, QByteArray> unpack(const QString &zip, const QString &folder)
{
    QMap<QString, QByteArray> entries;
    zipfile::ZipReader reader;
    // A failure at any step gives an empty map, the same as an archive without files. Two failed
    // unpackings would therefore compare equal, so a caller has to check that a map is not empty
    // first.
    if (reader.Open(zip) != 0 || !QDir().mkpath(folder) || reader.Extract(folder) != 0)
        return entries;
    reader.Close();
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // The key is the path relative to the folder, so two support files unpacked into different
        // folders have comparable keys. The map keeps them sorted, whatever order the disk lists
        // them in.
        entries.insert(QDir(folder).relativeFilePath(path), audiotest::readBytes(path));
    }
    return entries;
}

// Gives the first line that starts with the text, with that text still on it, or a null string
// when there is none. The manifest's lines end in CR LF, so that pair is what it is split at.
QString manifestLine(const QByteArray &manifest, const QString &start)
{
    for (const QString &line : QString::fromUtf8(manifest).split("\r\n"))
        if (line.startsWith(start))
            return line;
    return {};
}

} // namespace

class SupportFileProgram : public SupportFileFixture {
protected:
    void SetUp() override
    {
        SupportFileFixture::SetUp();
        // A skip or a failed assertion in the base's SetUp only returns from that function, so it
        // has to be asked for here before the profile is written.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The profile as the main program and the recovery utility leave it:
        // listed, used last, its news database the one last opened.
        ASSERT_TRUE(config::ProfileLibrary().AddProfile(config::ProfilesKey(), "Profile1"));
        auto &registry = ql::registryUtility();
        const auto user = config::RegistryRoot::CurrentUser;
        ASSERT_TRUE(registry.WriteString(user, "Software\\Quenlow\\Orvella v3", "LastProfile", "Profile1"));
        // A server database is reached through its connection text. A SQLite one is found through
        // a folder and a name, which the other branch lays out.
        if (isServer()) {
            ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plNewsDatabaseConnection, address().connectText));
        } else {
            // The program keeps each news database as <location>/<name>/<name>.sqlite.
            const QString location = scratch.filePath("News");
            ASSERT_TRUE(QDir().mkpath(location + "/" + address().name));
            // A link and not a copy: the program then opens the very file the fixture works on,
            // under the path it expects.
            ASSERT_TRUE(QFile::link(address().filePath(),
                                    location + "/" + address().name + "/" + address().name + ".sqlite"));
            ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plNewsDatabaseLocation, location));
            ASSERT_TRUE(registry.WriteString(user, "Software\\Quenlow\\Orvella News v4", "LastV4Database",
                                             address().name));
        }
    }

    // pelvaro with the test's configuration folders.
    ProgramRun pelvaro(const QStringList &arguments)
    {
        const QString xdg = scratch.filePath("xdg");
        // Made by the first run of a test and found by the later ones. Through it the program's
        // user settings are the ones the test has written.
        if (!QFileInfo::exists(xdg + "/quenlow")) {
            QDir().mkpath(xdg);
            QFile::link(services::userConfigFolder(), xdg + "/quenlow");
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUENLOW_MACHINE_CONFIG", services::machineConfigFolder());
        environment.insert("XDG_CONFIG_HOME", xdg);
        // With no display and no platform chosen, a program that needed a window could not pass
        // here.
        environment.remove("DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(environment);
        // The tests pass bare names to --output, so "program.zip" lands in the scratch folder,
        // where they look for it.
        process.setWorkingDirectory(scratch.path());
        process.start(PELVARO_PROGRAM, arguments);
        ProgramRun run;
        // False after a minute without an end, and also when the program could not be started. The
        // run then keeps its status of -1 and empty texts, and QProcess kills a program still
        // running when it is destroyed.
        if (!process.waitForFinished(60000))
            return run;
        // The exit code means nothing after a crash, so a crash is reported as -1 too.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }
};

TEST_P(SupportFileProgram, OutputWritesTheWindowsPackageWithoutASecret)
{
    audiostore::PlayLogEntry played;
    played.Item = store->GetHDItem("7");
    played.Length = 1;
    played.StartTime = QDateTime::currentDateTime().addSecs(-3600);
    ASSERT_TRUE(general->PlayLog()->Write(played)) << general->PlayLog()->LastError().toStdString();

    // The window, as a person fills it in.
    setup::frmSupportFile &w = open();
    w.txtReason->setPlainText("The players stop at midnight");
    w.txtSupportID->setText("1234");
    w.chkSendCart->setChecked(true);
    w.AddCart("7");
    w.AddCart("12");
    // The answers are queued before the click and in the order the window asks: the upload, the
    // place to save, then the box that reports the saving.
    const QString fromWindow = scratch.filePath("window.zip");
    answerer().answer(services::vbNo); // no upload
    answerer().answer(fromWindow);
    answerer().answer(services::vbOK);
    w.cmdMakeFile_Click();
    ASSERT_TRUE(QFile::exists(fromWindow)) << messages().join("|").toStdString();

    // The program, with the same choices; the sender's details are those the
    // window's dialog kept.
    const ProgramRun run = pelvaro({"--output", "program.zip", "--reason", "The players stop at midnight",
                                    "--support-id", "1234", "--cart", "7", "--cart", "12"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString fromProgram = scratch.filePath("program.zip");
    EXPECT_EQ(run.out.trimmed(), "The support file was written to " + fromProgram);

    const auto window = unpack(fromWindow, scratch.filePath("window"));
    const auto program = unpack(fromProgram, scratch.filePath("program"));
    // Without this, two archives that could not be unpacked would pass the comparison of names
    // below.
    ASSERT_FALSE(window.isEmpty());
    // Only the names are compared here; of the contents, the four manifest lines below are.
    EXPECT_EQ(program.keys(), window.keys());
    EXPECT_EQ(program.contains(address().name + ".sqlite"), !isServer());
    for (const char *line : {"Product Key: ", "Support Tag: ", "Description: ", "Sender: "})
        EXPECT_EQ(manifestLine(program.value("Manifest.txt"), line), manifestLine(window.value("Manifest.txt"), line))
            << line;
    // Fixes the text itself, as the loop above would also be content with two manifests that both
    // lack the line.
    EXPECT_EQ(manifestLine(program.value("Manifest.txt"), "Description: "),
              "Description: Orvella News v4.1.0 Support File for Radio Test");
    // The search is over raw bytes, so text inside a database file is found as well as text in the
    // manifest.
    for (auto entry = program.cbegin(); entry != program.cend(); ++entry)
        for (const char *secret : {"s1t3-k3y-v4lu3", "hunter2"})
            EXPECT_FALSE(entry.value().contains(secret)) << entry.key().toStdString() << " holds " << secret;
}

TEST_P(SupportFileProgram, OutputRefusesWhatTheWindowRefusesAndWritesNothing)
{
    // Each row is one refusal. From the third row on a reason is given, so that the refusal is
    // about the argument after it. 007 is refused after 7 because both are the same cart, and the
    // message keeps the number as typed. "12\n" is there because a pattern ending in $ may also
    // match before a last line break.
    const struct {
        QStringList arguments;
        const char *said;
    } cases[] = {
        {{}, "Give the reason for sending the support file with --reason."},
        {{"--reason", setup::frmSupportFile::kReasonPlaceholder}, "Give the reason for sending the support file with --reason."},
        {{"--reason", "x", "--profile", "Studio 9"}, "There is no profile 'Studio 9' on this computer."},
        {{"--reason", "x", "--cart", "7", "--cart", "007"}, "Cart 007 is already added to the list"},
        {{"--reason", "x", "--cart", "a/b"}, "You must enter a valid Cart to include in the Support File"},
        {{"--reason", "x", "--cart", "abc"}, "Cart abc is empty so it cannot be included in the Support File"},
        {{"--reason", "x", "--support-id", "12ab"}, "The support ID is up to 8 digits"},
        {{"--reason", "x", "--support-id", "12\n"}, "The support ID is up to 8 digits"},
        {{"--reason", "x", "--from", "2024-05-02", "--to", "2024-05-01"}, "The play log's days are two dates"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = pelvaro(QStringList{"--output", "refused.zip"} + c.arguments);
        EXPECT_NE(run.status, 0) << c.said;
        // A status other than 0 would also come from a crash or a timeout. The expected words show
        // that the program ran and refused for this reason.
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(scratch.filePath("refused.zip"))) << c.said;
    }
}

// Gives the tests above their parameters; a TEST_P has nothing to run without such an
// instantiation. isServer() tells a test which engine it has.
NEWSROOM_ON_BOTH_ENGINES(SupportFileProgram);
