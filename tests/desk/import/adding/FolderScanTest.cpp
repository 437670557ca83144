// The folder scan and the commands around it: which files of a tree it takes,
// its progress bar, its stop, the chosen-files and folder commands with the
// remembered folder, and removing rows.
#include "FilePageRun.h"

#include "import/ImportableFiles.h"

#include "config/RegistryUtility.h"
#include "wizard/uWizard.h"

#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using importwizardtest::FilePageRun;
using importwizardtest::fileNames;

// A tree of `count` importable WAV files over two levels with other files
// between them.
QStringList makeTree(FilePageRun &run, const QString &root, int count)
{
    // Even numbers land in the root and odd ones in deeper/down, so 14 files split seven and
    // seven. Numbers are padded to two digits, as in "Song 03.wav".
    QStringList made;
    for (int i = 0; i < count; ++i)
        made << run.wav(QStringLiteral("%1/%2/Song %3.wav").arg(root, QString::fromLatin1(i % 2 ? "deeper/down" : ".")).arg(i, 2, 10, QChar('0')), 0.1);
    run.text(root + "/notes.txt", "text");
    run.text(root + "/deeper/cover.jpg", "jpg");
    return made;
}

TEST(ImportFolderScan, TakesImportableFilesShowsProgressAndGivesTheButtonsBack)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    makeTree(run, "tree", 14);
    // An upper-case extension is taken; a link back up the tree is not followed twice.
    ASSERT_EQ(audiotest::writeTone(run.folder() + "/tree/LOUD.MP3", audiotest::Kind::Mp3), QString());
    // The link closes a loop, tree/deeper/up/deeper/up and so on; the row count of 15 below shows
    // that no file is added again through it.
    ASSERT_TRUE(QFile::link(run.folder() + "/tree", run.folder() + "/tree/deeper/up"));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        QList<int> shown;
        // Values set while the bar is hidden are left out, so the list holds just what a person
        // could have seen.
        QObject::connect(wizard.progScanForMatch[0], &QProgressBar::valueChanged, [&](int value) {
            if (!wizard.progScanForMatch[0]->isHidden())
                shown << value;
        });
        wizard.AddFolderFiles(run.folder() + "/tree");
        EXPECT_EQ(wizard.files.RowCount(), 15);
        EXPECT_TRUE(fileNames(wizard).contains("LOUD.MP3"));
        // Fourteen WAV files and one MP3 make 15, and 67 is 10 of 15 as a rounded percentage. No
        // other value may show while the bar is up.
        EXPECT_EQ(shown, QList<int>{67});
        EXPECT_TRUE(wizard.progScanForMatch[0]->isHidden());
        EXPECT_FALSE(wizard.bAddingFiles);
        EXPECT_TRUE(wizard.cmdAddFiles->isEnabled());
        EXPECT_TRUE(wizard.cmdAddFolder->isEnabled());

        // A folder with nothing importable adds nothing and shows nothing.
        run.text("plain/readme.txt", "text");
        shown.clear();
        wizard.AddFolderFiles(run.folder() + "/plain");
        EXPECT_EQ(wizard.files.RowCount(), 15);
        EXPECT_TRUE(shown.isEmpty());
    });
    // The scan passes over notes.txt and cover.jpg silently, whereas AddFile called directly on a
    // text file gives a refusal message.
    EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join('\n').toStdString();
}

TEST(ImportFolderScan, CancelStopsAfterTheFileBeingAddedAndKeepsTheRows)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    makeTree(run, "tree", 8);
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        // The slot runs inside AddFolderFiles as a row goes in, so the cancel arrives in mid-scan.
        // With 8 files in the tree, a stop that failed would leave more than 3 rows.
        QObject::connect(wizard.lvwFiles->model(), &QAbstractItemModel::rowsInserted, [&] {
            if (wizard.files.RowCount() == 3)
                wizard.ctlWizard_CancelClicked();
        });
        wizard.AddFolderFiles(run.folder() + "/tree");
        EXPECT_EQ(wizard.files.RowCount(), 3);
        EXPECT_TRUE(wizard.cmdAddFiles->isEnabled());
        EXPECT_TRUE(wizard.cmdAddFolder->isEnabled());
        EXPECT_FALSE(wizard.bAddingFiles);
    });
    // The stop is asked without the closing question.
    EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join('\n').toStdString();
}

TEST(ImportFolderScan, ChosenFilesAndFoldersAreAddedAndTheirFolderRemembered)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QStringList songs = {run.wav("chosen/One.wav"), run.wav("chosen/Two.wav")};
    makeTree(run, "picked", 3);
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        struct Case {
            const char *what;
            QVariant answer;
            // The total in the list after the case, not the number it adds.
            int rows;
            QString remembered;
        };
        const QString start = run.folder();
        // A known folder is set first so that the first two cases can show it is left alone.
        wizard.SetLastImportFolder(start);
        // An invalid QVariant stands for a cancelled dialog. The pattern matches two real files,
        // yet it is not expanded: no row appears and the remembered folder stays.
        const Case cases[] = {
            {"cancelled", QVariant(), 0, start},
            {"a typed pattern", QStringList{run.folder() + "/chosen/*.wav"}, 0, start},
            {"two files", songs, 2, run.folder() + "/chosen"},
        };
        for (const Case &c : cases) {
            run.answerer().answer(c.answer);
            wizard.cmdFilesAddFiles_Click();
            EXPECT_EQ(wizard.files.RowCount(), c.rows) << c.what;
            EXPECT_EQ(wizard.GetLastImportFolder(), c.remembered) << c.what;
        }
        run.answerer().answer(QVariant());
        wizard.cmdFilesAddFolder_Click();
        EXPECT_EQ(wizard.files.RowCount(), 2);
        run.answerer().answer(run.folder() + "/picked");
        wizard.cmdFilesAddFolder_Click();
        // Three files join the two already there, and the chosen folder itself is remembered, not
        // its parent.
        EXPECT_EQ(wizard.files.RowCount(), 5);
        EXPECT_EQ(wizard.GetLastImportFolder(), run.folder() + "/picked");
    });
    const auto opened = run.answerer().shown("open");
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.first().prompt, "Select the files to import...");
}

TEST(ImportFolderScan, RemoveTakesEverySelectedRowOnlyWithACurrentRow)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QStringList songs = {run.wav("A.wav"), run.wav("B.wav"), run.wav("C.wav"), run.wav("D.wav")};
    run.onFilePage(songs, [&](desk::frmImportAudio &wizard) {
        // With no current row, a selected row alone must not be enough for the removal: all four
        // stay.
        wizard.lvwFiles->setCurrentItem(nullptr);
        wizard.files.Row(0)->setSelected(true);
        wizard.cmdFileRemove_Click();
        EXPECT_EQ(wizard.files.RowCount(), 4);
        // The current row is set before the others are selected, since Qt's setCurrentItem may
        // replace the selection. Rows 0, 1 and 3 then go together, so a removal that let the
        // indices shift would take the wrong ones.
        wizard.lvwFiles->setCurrentItem(wizard.files.Row(1));
        wizard.files.Row(3)->setSelected(true);
        wizard.files.Row(0)->setSelected(true);
        wizard.cmdFileRemove_Click();
        EXPECT_EQ(fileNames(wizard), QStringList{"C.wav"});
    });
}

TEST(ImportFolderScan, TheRememberedFolderIsTheUsersOwnAndOnlyWhileItExists)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString mine = run.folder() + "/mine", machine = run.folder() + "/machine", theirs = run.folder() + "/theirs";
    for (const QString &path : {mine, machine, theirs})
        ASSERT_TRUE(QDir().mkpath(path));
    auto other = run.directory->CreateUser("bob");
    ASSERT_TRUE(run.directory->SaveUser(*other));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        config::RegistryUtility registry;
        const auto setMachine = [&](const QString &folder) {
            registry.WriteString(config::RegistryRoot::CurrentUser, "Software\\Quenlow\\Orvella v3",
                                 "ImportAudioWizardPath", folder);
        };
        EXPECT_EQ(wizard.GetLastImportFolder(), "");
        setMachine(machine);
        EXPECT_EQ(wizard.GetLastImportFolder(), machine);
        wizard.SetLastImportFolder(mine);
        // The registry value is written again so that it surely differs from the user's own,
        // whatever SetLastImportFolder did to it.
        setMachine(machine);
        other->Preferences().SetValue("ImportAudioWizardPath", theirs);
        EXPECT_EQ(wizard.GetLastImportFolder(), mine);
        // Once the user's folder is gone the answer is empty, although the registry still names a
        // folder that exists: there is no falling back.
        ASSERT_TRUE(QDir(mine).removeRecursively());
        EXPECT_EQ(wizard.GetLastImportFolder(), "");
    });
}

TEST(ImportFolderScan, ImportableFilesAndVolumePaths)
{
    // Case is ignored and only the last extension counts: a.wav.bak is refused, as is a file named
    // just wav. A .zip is taken like the audio files.
    const std::pair<const char *, bool> files[] = {
        {"/x/SONG.WAV", true}, {"/x/a.Mp3", true}, {"/x/a.zip", true},  {"/x/a.m4a", true},
        {"/x/a.ogg", true},    {"/x/a.txt", false}, {"/x/wav", false},  {"/x/a.wav.bak", false}};
    for (const auto &[path, taken] : files)
        EXPECT_EQ(desk::importwizard::IsImportableFile(path), taken) << path;
    // A mount point matches on whole folder names, so usb2 does not lie under usb. A closing slash
    // makes no difference, the mount point lies under itself, and / holds /home/a.wav.
    const std::tuple<const char *, const char *, bool> under[] = {
        {"/media/usb/a.wav", "/media/usb", true},   {"/media/usb2/a.wav", "/media/usb", false},
        {"/media/usb/a/b.wav", "/media/usb/", true}, {"/media/usb", "/media/usb", true},
        {"/home/a.wav", "/", true},                  {"/media/us", "/media/usb", false}};
    for (const auto &[path, mount, lies] : under)
        EXPECT_EQ(desk::importwizard::LiesUnder(path, mount), lies) << path << " " << mount;
}

} // namespace
