// Snapshots of a cart's audio: their names and files, the list in the
// snapshot button's menu as the files on disk give it, what a snapshot
// holds in each mode, and restoring one: only a whole, saved restore
// replaces the cart's audio and says so.
#include "VelourEditCartRun.h"

#include "frmMain/NewAudioTasks.h"

#include "audio/AudioFixtures.h"
#include "audio/MultimediaNCTAdditions.h"

#include <QAction>
#include <QMenu>

using namespace velouredittest;

namespace {

class VelourEditSnapshotTest : public VelourEditCartRun {
protected:
    void TearDown() override
    {
        desk::NewAudioTasks::setFileReplacer({});
        VelourEditCartRun::TearDown();
    }
    desk::frmVelourEdit *openSnapshotCart(int mode = desk::emPreviewPlayer)
    {
        desk::frmVelourEdit *editor = openCart(cart, mode);
        if (editor) {
            folder = QFileInfo(wav).absolutePath() + QStringLiteral("/SnapShots");
            title = QFileInfo(wav).completeBaseName();
        }
        return editor;
    }
    QString snapshot(const QString &name, const QString &extension = QStringLiteral("wav")) const
    {
        return folder + QLatin1Char('/') + title + QLatin1Char('.') + name + QLatin1Char('.') + extension;
    }
    // A snapshot made on disk: a tone of `seconds` with the details titled.
    void makeSnapshot(const QString &path, const QString &details, double seconds = 1)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        audiotest::Tone tone;
        tone.frames = int64_t(seconds * tone.sampleRate);
        const audiotest::Kind kind = path.endsWith(QLatin1String(".mp2")) ? audiotest::Kind::Mp2 : audiotest::Kind::Wav;
        ASSERT_EQ(audiotest::writeTone(path, kind, tone), QString());
        if (details.isEmpty())
            return;
        audiostore::HDItem item;
        item.setTitle(details);
        ASSERT_TRUE(item.WriteDetailsToFile(path));
    }
    QStringList entries(desk::frmVelourEdit &editor) const
    {
        QStringList texts;
        for (QAction *entry : editor.MainButton(QStringLiteral("createsnapshot"))->menu()->actions())
            texts << entry->objectName() + QLatin1Char('=') + entry->text();
        return texts;
    }
    QStringList filesIn(const QString &dir) const { return QDir(dir).entryList(QDir::Files, QDir::Name); }

    QString cart = QStringLiteral("9601");
    QString folder, title;
};

} // namespace

TEST_F(VelourEditSnapshotTest, ForbiddenCharactersBecomeBlanksAndBlanksStay)
{
    struct Case {
        const char *typed, *name;
    };
    const Case cases[] = {{"a/b:c", "a b c"},         {"???", ""}, {" before edit ", " before edit "},
                          {"x\\*|<>\"y", "x      y"}, {"   ", ""}, {"v1.2", "v1.2"}};
    for (const Case &c : cases)
        EXPECT_EQ(desk::frmVelourEdit::SnapshotName(QString::fromLatin1(c.typed)), QString::fromLatin1(c.name))
            << c.typed;
    EXPECT_EQ(desk::frmVelourEdit::SnapshotPath(QStringLiteral("/a/Audio/00123.wav"), QStringLiteral("Before edit")),
              QStringLiteral("/a/Audio/SnapShots/00123.Before edit.wav"));

    desk::frmVelourEdit *editor = openSnapshotCart();
    ASSERT_TRUE(editor);
    answerInput(QStringLiteral("???"));
    editor->ProcessButton(QStringLiteral("createsnapshot"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You must enter a valid name for this SnapShot")});
    EXPECT_EQ(traceCount(QStringLiteral("Exit frmVelourEdit:ProcessButton - Invalid Snapshot name")), 1);
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_EQ(proposal.size(), 19) << "the date and time: " << proposal.toStdString();

    run.answerer().clear();
    answerInput(QStringLiteral(" a/b "));
    editor->ProcessButton(QStringLiteral("CreateSnapshot"));
    EXPECT_EQ(filesIn(folder), QStringList{title + QStringLiteral(". a b .wav")});
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Your SnapShot was successfully saved as ' a b '")});

    // A name already taken is replaced only when the person agrees.
    run.answerer().clear();
    const QByteArray before = audiotest::readBytes(snapshot(QStringLiteral(" a b ")));
    answerInput(QStringLiteral(" a b "));
    run.answerer().answer(int(services::vbNo));
    editor->ProcessButton(QStringLiteral("createsnapshot"));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("A SnapShot called ' a b ' already exists. Do you want to replace it?")});
    EXPECT_EQ(audiotest::readBytes(snapshot(QStringLiteral(" a b "))), before);

    // A name the file system cannot hold fails at the copy, and says so.
    run.answerer().clear();
    answerInput(QString(128, QChar(0xE9)));
    editor->ProcessButton(QStringLiteral("createsnapshot"));
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith(QLatin1String("There was a problem creating the SnapShot")))
        << prompts()[0].toStdString();
    EXPECT_EQ(filesIn(folder).size(), 1);
}

TEST_F(VelourEditSnapshotTest, TheMenuListsTheCartsOwnSnapshotsAsTheyAreOnDisk)
{
    desk::frmVelourEdit *editor = openSnapshotCart();
    ASSERT_TRUE(editor);
    const QStringList fixed{QStringLiteral("createsnapshot=Create a new Snapshot"),
                            QStringLiteral("revertsnapshotsep=")};
    editor->toolMain_ButtonDropDown(QStringLiteral("createsnapshot"));
    EXPECT_EQ(entries(*editor), fixed);

    makeSnapshot(snapshot(QStringLiteral("first")), QStringLiteral("First"));
    makeSnapshot(snapshot(QStringLiteral("v1.2 take")), QStringLiteral("Take"));
    // Another cart whose number begins with this one's.
    makeSnapshot(folder + QLatin1Char('/') + title + QStringLiteral("4.other.wav"), QStringLiteral("Other"));
    editor->toolMain_ButtonDropDown(QStringLiteral("CreateSnapshot"));
    QStringList listed = entries(*editor).mid(2);
    EXPECT_EQ(listed.size(), 2) << listed.join('|').toStdString();
    QStringList texts;
    for (QAction *entry : editor->MainButton(QStringLiteral("createsnapshot"))->menu()->actions().mid(2))
        texts << entry->text();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("first"), QStringLiteral("v1.2 take")}));
    EXPECT_TRUE(listed[0].startsWith(QLatin1String("revertsnapshot0=")));
    EXPECT_TRUE(listed[1].startsWith(QLatin1String("revertsnapshot1=")));

    QFile::remove(snapshot(QStringLiteral("first")));
    editor->toolMain_ButtonDropDown(QStringLiteral("createsnapshot"));
    EXPECT_EQ(entries(*editor), fixed + QStringList{QStringLiteral("revertsnapshot0=v1.2 take")});
    QFile::remove(snapshot(QStringLiteral("v1.2 take")));
    editor->toolMain_ButtonDropDown(QStringLiteral("createsnapshot"));
    EXPECT_EQ(entries(*editor), fixed);
}

TEST_F(VelourEditSnapshotTest, TheFullEditorsSnapshotHoldsTheEditsThePreviewsTheStoredAudio)
{
    desk::frmVelourEdit *editor = openSnapshotCart(desk::emFullEditor);
    ASSERT_TRUE(editor);
    editor->SetSelection(0.5f, 1.0f);
    editor->AudioDeleteSelection();
    waitForSurface(*editor);
    answerInput(QStringLiteral("edited"));
    editor->ProcessButton(QStringLiteral("createsnapshot"));
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(snapshot(QStringLiteral("edited"))), 1.5, 0.02);
    audiostore::HDItem details;
    EXPECT_TRUE(details.ReadDetailsFromFile(snapshot(QStringLiteral("edited"))));
    EXPECT_EQ(details.Title(), QStringLiteral("Tone"));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();

    ASSERT_TRUE(editor->OpenHDItem(cart, desk::emPreviewPlayer, false));
    answerInput(QStringLiteral("stored"));
    editor->ProcessButton(QStringLiteral("createsnapshot"));
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(snapshot(QStringLiteral("stored"))), 2, 0.02);
}

TEST_F(VelourEditSnapshotTest, RestoringPutsTheSnapshotsAudioAndDetailsInTheCartOutOfEveryPlayer)
{
    desk::frmVelourEdit *editor = openSnapshotCart();
    ASSERT_TRUE(editor);
    makeSnapshot(snapshot(QStringLiteral("take")), QStringLiteral("Take"), 1);
    players->player(1).cart = cart;
    editor->toolMain_ButtonDropDown(QStringLiteral("createsnapshot"));
    run.answerer().answer(int(services::vbYes));
    editor->ProcessButton(QStringLiteral("revertsnapshot0"));
    EXPECT_EQ(prompts().value(1), QStringLiteral("Your SnapShot was successfully restored"))
        << prompts().join('|').toStdString();
    EXPECT_EQ(players->player(1).closed, 1);
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(wav), 1, 0.02) << "the snapshot's audio";
    auto stored = store()->GetHDItem(cart, audiostore::kLoadEverything);
    EXPECT_EQ(stored->FileName(), wav);
    EXPECT_EQ(stored->Title(), QStringLiteral("Take"));
    EXPECT_NEAR(editor->mclsAudioInformation->Length(), 1, 0.02);

    // A snapshot taken before the cart became WAV (MP2 files carry no
    // details): a new file beside the old one, which stays.
    QFile::remove(snapshot(QStringLiteral("take")));
    makeSnapshot(snapshot(QStringLiteral("old"), QStringLiteral("mp2")), QString(), 1);
    editor->toolMain_ButtonDropDown(QStringLiteral("createsnapshot"));
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    editor->ProcessButton(QStringLiteral("revertsnapshot0"));
    EXPECT_EQ(prompts().value(1), QStringLiteral("Your SnapShot was successfully restored"))
        << prompts().join('|').toStdString();
    const QString mp2 = QFileInfo(wav).absolutePath() + QLatin1Char('/') + title + QStringLiteral(".mp2");
    EXPECT_TRUE(QFileInfo::exists(wav)) << "the old file stays";
    EXPECT_TRUE(QFileInfo::exists(snapshot(QStringLiteral("old"), QStringLiteral("mp2")))) << "the snapshot stays";
    stored = store()->GetHDItem(cart, audiostore::kLoadEverything);
    EXPECT_EQ(stored->FileName(), mp2);
    EXPECT_EQ(stored->FileType(), 32);
    EXPECT_EQ(stored->Title(), QStringLiteral("Take"));
    EXPECT_EQ(editor->EditHDRef, cart);
    EXPECT_TRUE(editor->isEnabled());
}

TEST_F(VelourEditSnapshotTest, ARestoreThatCannotFinishKeepsTheCartAndSaysNoSuccess)
{
    desk::frmVelourEdit *editor = openSnapshotCart();
    ASSERT_TRUE(editor);
    makeSnapshot(snapshot(QStringLiteral("take")), QStringLiteral("Take"), 1);
    const QByteArray bytes = audiotest::readBytes(wav);
    const QStringList cartFiles = filesIn(QFileInfo(wav).absolutePath());
    editor->toolMain_ButtonDropDown(QStringLiteral("createsnapshot"));

    // Deleted after the menu opened: nothing happens.
    const QString taken = snapshot(QStringLiteral("take"));
    const QByteArray kept = audiotest::readBytes(taken);
    QFile::remove(taken);
    editor->ProcessButton(QStringLiteral("revertsnapshot0"));
    EXPECT_TRUE(prompts().isEmpty());

    // Put in place fails.
    ASSERT_TRUE(audiotest::writeBytes(taken, kept));
    desk::NewAudioTasks::setFileReplacer([](const QString &, const QString &) { return 70; });
    run.answerer().answer(int(services::vbYes));
    editor->ProcessButton(QStringLiteral("revertsnapshot0"));
    EXPECT_FALSE(prompts().contains(QStringLiteral("Your SnapShot was successfully restored")));
    EXPECT_TRUE(prompts().last().startsWith(QLatin1String("There was a problem replacing the old Audio File")))
        << prompts().join('|').toStdString();
    EXPECT_EQ(audiotest::readBytes(wav), bytes);
    EXPECT_EQ(filesIn(QFileInfo(wav).absolutePath()), cartFiles) << "no temporary file stays";
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Tone"));
    EXPECT_EQ(editor->EditHDRef, cart);
    EXPECT_TRUE(editor->isEnabled());
}
