// Saving a cart from the editor window: what the store cannot take is
// refused with nothing changed; a save stores the details with the timing
// points tidied, writes the edited audio only in the full editor, and tells
// the window that asked for the edit.
#include "VelourEditPlayRun.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/IAudioCallback.h"
#include "audiostore/PeakFile.h"
#include "audiostore/TimingPointAction.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/EventLog.h"
#include "playout/AudioDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTabBar>

#include <csignal>
#include <sys/resource.h>

using namespace velouredittest;

namespace {

// Stands in for the window that asked for the edit. Each call becomes one line of text, event,
// cart, second string in brackets and last number, so a test can compare the whole list: event 2
// for cart 9130 with an empty second string and 0 reads "2 9130 [] 0".
class AskingWindow : public audiostore::IAudioCallback {
public:
    int32_t Callback(int32_t event, QString &cart, QString &second, int32_t other, bool &) override
    {
        events << QStringLiteral("%1 %2 [%3] %4").arg(event).arg(cart, second).arg(other);
        return 0;
    }
    QStringList events;
};

// Fixture for the save tests. The editor is handed the address of asking, which is a member here
// so that it outlives the test body and TearDown.
class VelourEditSaveTest : public VelourEditPlayRun {
protected:
    // A cart of a 10 s tone titled "Tone", opened in the given mode (in
    // the window given, else in one the pool opens).
    desk::frmVelourEdit *openTone(const QString &cart, int mode, desk::frmVelourEdit *editor = nullptr)
    {
        // The intro end at 2 s and the extro at 9 s are the base the tests work against: an intro
        // start or mid of 3 is past the end, and an extro of 1 is before it.
        makeToneCart(cart, 10, [&](audiostore::HDItem &item) {
            item.setTitle(QStringLiteral("Tone"));
            item.setIntroEnd(2);
            item.setExtro(9);
        });
        if (!editor)
            editor = open(cart);
        // The callback is set and the recorded prompts and events are cleared only after the cart
        // is open and the surface idle, so a test sees just what its own steps cause.
        if (editor && editor->OpenHDItem(cart, mode, false)) {
            waitForSurface(*editor);
            editor->setCallbackForm(&asking);
            run.answerer().clear();
            asking.events.clear();
            return editor;
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and callers stop on the null pointer.
        ADD_FAILURE() << "cart " << cart.toStdString() << " did not open";
        return nullptr;
    }
    // The directory events from the given time until now. The range ends 5 s ahead so that an
    // entry written a moment ago is inside it; callers start theirs 2 s back for the same reason.
    QList<directory::DirectoryEvent> securityLog(const QDateTime &from)
    {
        QList<directory::DirectoryEvent> events;
        desk::programObjects().Directory->EventLog().ReadEvents(from, QDateTime::currentDateTimeUtc().addSecs(5), 2,
                                                                &events);
        return events;
    }
    // The current user's MRUAudio preference, or an empty string when none is set. A saved cart is
    // expected at its front.
    QString mruAudio() const
    {
        return desk::programObjects().Directory->CurrentUser()->Preferences().GetValue("MRUAudio", "").toString();
    }
    AskingWindow asking;
};

} // namespace

// Runs a table of edits through SaveCart in one window, each on a cart of its own. A row with a
// message must be refused and leave the store as it was; a row without one must be stored.
TEST_F(VelourEditSaveTest, WhatTheStoreCannotTakeIsRefusedAndNothingChanges)
{
    using Arrange = std::function<void(desk::frmVelourEdit &, audiostore::HDItem &)>;
    // Builds a row's edit that gives one of the seven timing commands a name of the given length.
    // The index follows the order of the list inside, from 0 for the linked command to 6 for the
    // extro, so command(6, 13) gives the extro command a name of 13 letters.
    const auto command = [](int which, int length) {
        return Arrange([=](desk::frmVelourEdit &, audiostore::HDItem &item) {
            const std::shared_ptr<audiostore::TimingCommand> all[] = {
                item.LinkedCommand(),    item.IntroStartCommand(), item.IntroMidCommand(), item.IntroEndCommand(),
                item.HookStartCommand(), item.HookEndCommand(),    item.ExtroCommand()};
            all[which]->setCommandName(QString(length, QLatin1Char('x')));
        });
    };
    // The shared end of the seven command messages. The limit is tried from both sides: 13 letters
    // are refused for each command, and 12 are accepted for the extro.
    const QString more = QStringLiteral(" with a name that is more than 12 characters long");
    const auto user = desk::programObjects().Directory->CurrentUser();
    ASSERT_TRUE(user);
    // The rights belong to the logged-on user and not to a cart, so a change made by one row would
    // reach the following ones. Both values are copied here to be put back.
    const bool exempt = user->CartRightsExempt();
    const directory::UserCartRights rights = user->CartRights();
    const auto wall = store()->DarirarerSettings();
    ASSERT_TRUE(wall);
    struct Case {
        const char *name;
        Arrange arrange;
        QString message; // empty: the save goes through; <cart> stands for the cart
        std::function<void(const audiostore::HDItem &)> stored = {};
    };
    const Case cases[] = {
        {"no right to the cart",
         [&](desk::frmVelourEdit &, audiostore::HDItem &) {
             // With the exemption on, the area would not matter, so it is taken away first. This
             // is the first row and gets cart 9100, which lies outside 1 to 10.
             user->setCartRightsExempt(false);
             user->CartRights().setPersonalArea(1, 10);
         },
         QStringLiteral("You are not allowed to edit cart <cart>")},
        {"music without a category",
         [](desk::frmVelourEdit &, audiostore::HDItem &item) {
             item.setContentType(1);
             item.setCategory(-1);
         },
         QStringLiteral("You must select a Music Category")},
        {"loop at 4.49",
         [](desk::frmVelourEdit &e, audiostore::HDItem &item) {
             // The limit is 4.5 s: 4.49 is refused here and exactly 4.5 passes in the next row.
             // The number in the message is written in the user's locale, so the expected text is
             // built with QLocale and not with a fixed decimal point.
             e.chkLoop->setChecked(true);
             item.setLoopStart(4.49f);
         },
         QStringLiteral("You cannot set a Loop-Start earlier than ") + QLocale().toString(4.5) +
             QStringLiteral(" seconds")},
        {"loop at 4.5",
         [](desk::frmVelourEdit &e, audiostore::HDItem &item) {
             e.chkLoop->setChecked(true);
             item.setLoopStart(4.5f);
             item.setLoopEnd(6);
         },
         {}},
        {"blank descriptions",
         [](desk::frmVelourEdit &, audiostore::HDItem &item) {
             // A title of spaces counts as blank. The next row keeps the same title and adds an
             // artist, which alone is enough for the save to pass.
             item.setTitle(QStringLiteral("   "));
             item.setArtist({});
             item.setDescription({});
         },
         QStringLiteral("You must fill at least one Title/Artist or Description line")},
        {"an artist only",
         [](desk::frmVelourEdit &, audiostore::HDItem &item) {
             item.setTitle(QStringLiteral("   "));
             item.setArtist(QStringLiteral("Band"));
         },
         {}},
        {"intro start after its end",
         [](desk::frmVelourEdit &, audiostore::HDItem &item) { item.setIntroStart(3); },
         QStringLiteral("Your Intro Start cannot be greater than the Intro End")},
        {"intro mid after its end",
         [](desk::frmVelourEdit &, audiostore::HDItem &item) { item.setIntroMid(3); },
         QStringLiteral("Your Intro Mid cannot be greater than the Intro End")},
        {"intro mid after its end, not in use",
         [&](desk::frmVelourEdit &e, audiostore::HDItem &item) {
             // With this setting on, the intro mid is not in use, so a mid of 3 s past the end of
             // 2 s is no reason to refuse; it is stored equal to the intro end. The window takes
             // the setting up through LoadSettings.
             wall->setSingleListFile(true);
             e.LoadSettings();
             item.setIntroMid(3);
         },
         {},
         [](const audiostore::HDItem &stored) { EXPECT_FLOAT_EQ(stored.IntroMid(), stored.IntroEnd()); }},
        {"linked 13", command(0, 13), QStringLiteral("You cannot select a 'Linked Command'") + more},
        {"intro start 13", command(1, 13), QStringLiteral("You cannot select an 'Intro Start Command'") + more},
        {"intro mid 13", command(2, 13), QStringLiteral("You cannot select a 'Intro Mid Command'") + more},
        {"intro end 13", command(3, 13), QStringLiteral("You cannot select a 'Intro End Command'") + more},
        {"hook start 13", command(4, 13), QStringLiteral("You cannot select a 'Hook Start Command'") + more},
        {"hook end 13", command(5, 13), QStringLiteral("You cannot select a 'Hook End Command'") + more},
        {"extro 13", command(6, 13), QStringLiteral("You cannot select a 'Extro Command'") + more},
        {"extro 12", command(6, 12), {}},
    };
    int n = 0;
    desk::frmVelourEdit *editor = nullptr;
    // One start time serves all rows, so the log read later also holds entries of earlier rows.
    // The count below tells them apart by the cart number in the notes.
    const QDateTime from = QDateTime::currentDateTimeUtc().addSecs(-2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // What a row changed is undone at the start of the next one, because rows that save leave
        // the loop body early through continue. It must come before openTone, which makes and
        // opens the next cart under these rights.
        user->setCartRightsExempt(exempt);
        user->CartRights() = rights;
        if (wall->SingleListFile()) {
            wall->setSingleListFile(false);
            editor->LoadSettings();
        }
        const QString cart = QString::number(9100 + n++);
        // The first pass has no window and gets one from the pool; later passes open their cart in
        // that same window, even after a refused save left it with unsaved edits.
        editor = openTone(cart, 1, editor);
        ASSERT_TRUE(editor);
        // The notes are the probe for every row: the new cart has none, so the store holds
        // "changed" after a save and an empty string after a refusal.
        editor->mclsAudioInformation->setNotes(QStringLiteral("changed"));
        c.arrange(*editor, *editor->mclsAudioInformation);
        editor->SetTextEdited();
        // Starts on the second tab so that a switch can be seen. Only the blank descriptions bring
        // the window back to tab 0, where the other refusals leave it on 1.
        editor->tbsDetails->setCurrentIndex(1);
        const bool saved = editor->SaveCart();
        EXPECT_FALSE(editor->bSavingInfo);
        const auto stored = store()->GetHDItem(cart);
        // Only a refused right leaves its trace in the security log.
        int refusedWrites = 0;
        for (const auto &event : securityLog(from))
            refusedWrites += event.ActionText == QStringLiteral("VelourEdit Audio") &&
                             event.Notes == cart + QStringLiteral(" - Cannot write to cart") && event.Result == 0;
        EXPECT_EQ(refusedWrites, c.message.startsWith(QStringLiteral("You are not allowed")) ? 1 : 0);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(stored->Notes(), QStringLiteral("changed"));
            EXPECT_FALSE(editor->bEdited);
            if (c.stored)
                c.stored(*stored);
            continue;
        }
        EXPECT_FALSE(saved);
        // Compares the whole list, so a second message would fail the row as much as a wrong one.
        EXPECT_EQ(prompts(), QStringList{QString(c.message).replace(QStringLiteral("<cart>"), cart)});
        EXPECT_EQ(stored->Notes(), QString());
        EXPECT_TRUE(editor->bEdited);
        // A refused save must not cost the user the edit: the window still holds the changed notes
        // and still counts as edited.
        EXPECT_EQ(editor->mclsAudioInformation->Notes(), QStringLiteral("changed"));
        EXPECT_EQ(editor->tbsDetails->currentIndex(), c.message.startsWith(QStringLiteral("You must fill")) ? 0 : 1);
        EXPECT_TRUE(asking.events.isEmpty());
    }
    // The last row has no following pass to undo its changes, so the same reset is done once more
    // here.
    user->setCartRightsExempt(exempt);
    user->CartRights() = rights;
    wall->setSingleListFile(false);
}

TEST_F(VelourEditSaveTest, ASaveWhileSavingAnswersFalseWithoutAMessage)
{
    desk::frmVelourEdit *editor = openTone(QStringLiteral("9120"), 1);
    ASSERT_TRUE(editor);
    // Sets the flag by hand to put the window in the state of a running save. SaveCart must then
    // give up before it asks, stores or reports anything.
    editor->bSavingInfo = true;
    EXPECT_FALSE(editor->SaveCart());
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(asking.events.isEmpty());
}

TEST_F(VelourEditSaveTest, APreviewSaveStoresTidiedDetailsKeepsTheFileAndTellsTheAskingWindow)
{
    const QString cart = QStringLiteral("9130");
    desk::frmVelourEdit *editor = openTone(cart, 1);
    ASSERT_TRUE(editor);
    // The file's bytes and its time are both kept: equal bytes alone would not show that the file
    // had been written again with the same content.
    const QString file = editor->mclsAudioInformation->FileName();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    const QDateTime modified = QFileInfo(file).lastModified();

    // The cart's log grew in the store while the window held its copy.
    auto stored = store()->GetHDItem(cart);
    // The window took its copy in openTone, so its log lacks this entry. The save must keep the
    // log the store has now; writing the window's copy as it stands would lose the entry and the
    // total of 7.
    stored->AddLogEntry(QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QStringLiteral("played"));
    stored->setLogTotal(7);
    ASSERT_EQ(store()->SaveHDItem(cart, *stored, audiostore::kSaveEverything), audiostore::srOK);

    struct Clamp {
        const char *name;
        std::function<void(audiostore::HDItem &)> set;
        std::function<float(const audiostore::HDItem &)> get;
        float expected;
    };
    auto &item = *editor->mclsAudioInformation;
    // Points out of range are moved to the nearest valid place rather than refused: the extro at 1
    // s goes to the intro end at 2 s, and the audio end at 50 s goes to the item's length, read
    // here before anything is changed.
    const Clamp clamps[] = {
        {"extro before the intro end", [](audiostore::HDItem &i) { i.setExtro(1); },
         [](const audiostore::HDItem &i) { return i.Extro(); }, 2.0f},
        {"audio end beyond the length", [](audiostore::HDItem &i) { i.setAudioEnd(50); },
         [](const audiostore::HDItem &i) { return i.AudioEnd(); }, float(item.Length())},
    };
    // All the points are set before a single save, so the tidying has to cope with them together.
    for (const Clamp &c : clamps)
        c.set(item);
    item.setTitle(QStringLiteral("Saved"));
    editor->SetTextEdited();
    const QDateTime from = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_TRUE(editor->SaveCart());

    stored = store()->GetHDItem(cart);
    EXPECT_EQ(stored->Title(), QStringLiteral("Saved"));
    for (const Clamp &c : clamps)
        EXPECT_NEAR(c.get(*stored), c.expected, 0.01) << c.name;
    ASSERT_EQ(stored->LogEntryCount(), 1);
    EXPECT_EQ(stored->LogEntryText(1), QStringLiteral("played"));
    EXPECT_EQ(stored->LogTotal(), 7);
    EXPECT_FALSE(editor->bEdited);
    EXPECT_FALSE(editor->bSavingInfo);
    // The asking window is told exactly once.
    EXPECT_EQ(asking.events, QStringList{QStringLiteral("2 9130 [] 0")});
    EXPECT_TRUE(mruAudio().startsWith(cart)) << mruAudio().toStdString();
    bool logged = false;
    for (const auto &event : securityLog(from))
        logged |= event.ActionText == QStringLiteral("VelourEdit Audio") && event.Notes == cart && event.Result == 1;
    EXPECT_TRUE(logged);

    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), bytes);
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);
}

// Follows one cart through four saves: details only, half the audio deleted, half of the rest
// deleted with peak files off, and nothing left. Each step starts from the audio and file the step
// before it left.
TEST_F(VelourEditSaveTest, TheFullEditorWritesTheAudioOnlyWhenItWasEdited)
{
    const QString cart = QStringLiteral("9140");
    desk::frmVelourEdit *editor = openTone(cart, desk::emFullEditor);
    ASSERT_TRUE(editor);
    const QString file = editor->mclsAudioInformation->FileName();
    const QDateTime modified = QFileInfo(file).lastModified();
    const qint64 size = QFileInfo(file).size();
    ASSERT_TRUE(store()->DarirarerSettings()->UsePeakFiles());
    const QString peaks = audiostore::PeakFile::PeakFileName(file);
    // Removed so that its presence after a save shows that this save built it.
    QFile::remove(peaks);

    // Details only: neither the file nor its peaks are touched.
    editor->mclsAudioInformation->setTitle(QStringLiteral("Details"));
    editor->SetTextEdited();
    ASSERT_TRUE(editor->SaveCart());
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);
    EXPECT_FALSE(QFileInfo::exists(peaks));

    // Half the audio deleted: the file holds the rest, in the cart's format.
    auto &cursor = editor->ctlEditor->Cursor();
    const int64_t total = cursor.AudioLength();
    cursor.setSelectionStart(0);
    cursor.setSelectionEnd(total / 2);
    cursor.setHasSelection(true);
    // A result of 0 only means the deletion was accepted; the surface may still be busy, so the
    // wait below must come before the save.
    ASSERT_EQ(editor->ctlEditor->Delete(), 0);
    waitForSurface(*editor);
    // The test edits the surface directly, so it marks the window itself as having audio to write.
    editor->SetAudioEdited();
    ASSERT_TRUE(editor->SaveCart()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(editor->bAudioEdited);
    audiofile::AudioFormat written;
    bool found = false;
    written.ReadFromFile(file, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(written.FileType(), editor->mclsAudioInformation->AudioFormat()->FileType());
    EXPECT_EQ(written.FormatTag(), 1);
    // The tolerance leaves room for the file's header, which does not shrink with the audio.
    EXPECT_NEAR(double(QFileInfo(file).size()) / double(size), 0.5, 0.05);
    // The peak file is built anew from the written audio.
    audiostore::PeakFile rebuilt;
    ASSERT_TRUE(rebuilt.Load(file)) << rebuilt.LastError().toStdString();
    // Peaks of the old audio would have about twice as many frames as what is now on the surface.
    EXPECT_EQ(rebuilt.Frames(), cursor.AudioLength());

    // A store that keeps no peak files is given none.
    ASSERT_TRUE(store()->DarirarerSettings()->setUsePeakFiles(false));
    // The save before this one built a peak file again, so it has to go before its absence can
    // mean anything.
    QFile::remove(peaks);
    cursor.setSelectionStart(0);
    cursor.setSelectionEnd(cursor.AudioLength() / 2);
    cursor.setHasSelection(true);
    ASSERT_EQ(editor->ctlEditor->Delete(), 0);
    waitForSurface(*editor);
    editor->SetAudioEdited();
    ASSERT_TRUE(editor->SaveCart()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(peaks));
    store()->DarirarerSettings()->setUsePeakFiles(true);

    // Everything deleted: the file goes and the item is still stored.
    cursor.setSelectionStart(0);
    // The length is read anew, since two deletions have already shortened the audio and the
    // selection has to cover all that is left.
    cursor.setSelectionEnd(cursor.AudioLength());
    cursor.setHasSelection(true);
    ASSERT_EQ(editor->ctlEditor->Delete(), 0);
    waitForSurface(*editor);
    editor->SetAudioEdited();
    editor->mclsAudioInformation->setTitle(QStringLiteral("Emptied"));
    ASSERT_TRUE(editor->SaveCart());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Emptied"));
}

TEST_F(VelourEditSaveTest, AnUnwritableFormatIsRefusedAndABusySurfaceDeletesNothing)
{
    const QString cart = QStringLiteral("9150");
    desk::frmVelourEdit *editor = openTone(cart, desk::emFullEditor);
    ASSERT_TRUE(editor);
    const QString file = editor->mclsAudioInformation->FileName();
    const QDateTime modified = QFileInfo(file).lastModified();
    auto &item = *editor->mclsAudioInformation;
    // Kept so that the next step fails only because of the folder and not still because of the
    // format.
    const int32_t type = item.AudioFormat()->FileType();

    item.AudioFormat()->setFileType(64);
    item.setTitle(QStringLiteral("Unwritable"));
    editor->SetAudioEdited();
    EXPECT_FALSE(editor->SaveCart());
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("The audio of cart 9150 cannot be written in its format")});
    // The edit stays pending after the refusal, which is why the next SaveCart tries to write the
    // audio again without a new edit.
    EXPECT_TRUE(editor->bAudioEdited);
    EXPECT_FALSE(editor->bSavingInfo);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Tone"));
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);
    item.AudioFormat()->setFileType(type);

    // A folder that is not there: the reason is told and nothing is stored.
    run.answerer().clear();
    item.setFileName(run.root() + QStringLiteral("/missing/9150.wav"));
    EXPECT_FALSE(editor->SaveCart());
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("There was a problem saving the audio of cart 9150")))
        << prompts().first().toStdString();
    EXPECT_TRUE(editor->bAudioEdited);
    EXPECT_FALSE(editor->bSavingInfo);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Tone"));
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);

    // Opened again and saved before the surface has the audio.
    ASSERT_TRUE(editor->OpenHDItem(cart, desk::emFullEditor, false));
    // Nothing waits between opening and saving here. The save must not take a surface still
    // without its audio for one whose audio was all deleted, since in that case the file is
    // removed.
    editor->SetAudioEdited();
    editor->mclsAudioInformation->setTitle(QStringLiteral("Early"));
    const bool saved = editor->SaveCart();
    // The loading is allowed to finish before the file is checked, so the checks also cover what
    // happens after the save has returned.
    waitForSurface(*editor);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);
}

TEST_F(VelourEditSaveTest, ASaveCutShortByTheFileSizeLimitKeepsTheOldFileWhole)
{
    const QString cart = QStringLiteral("9155");
    desk::frmVelourEdit *editor = openTone(cart, desk::emFullEditor);
    ASSERT_TRUE(editor);
    const QString file = editor->mclsAudioInformation->FileName();
    // Gives an empty array when the file cannot be opened, so the size check below also catches a
    // file that could not be read.
    const auto bytesOf = [](const QString &path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    const QByteArray bytes = bytesOf(file);
    // The file must still pass the 64 KB limit after a tenth is cut: 100 KB less a tenth leaves
    // about 90 KB. With a smaller file the save could succeed and the test would show nothing.
    ASSERT_GT(bytes.size(), 100 * 1024);
    // Hidden files are listed too, so that a partly written file left behind under such a name
    // would show up.
    const QStringList before = QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden);

    auto &cursor = editor->ctlEditor->Cursor();
    cursor.setSelectionStart(0);
    cursor.setSelectionEnd(cursor.AudioLength() / 10);
    cursor.setHasSelection(true);
    ASSERT_EQ(editor->ctlEditor->Delete(), 0);
    waitForSurface(*editor);
    editor->SetAudioEdited();
    editor->mclsAudioInformation->setTitle(QStringLiteral("Cut short"));
    editor->SetTextEdited();

    // The disk "fills" part way through the new file: writes past 64 KB fail
    // with EFBIG instead of the signal ending the run.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 64 * 1024;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are back. An
    // assertion that returned from here would leave the limit on every later test of the process.
    const bool saved = editor->SaveCart();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("There was a problem saving the audio of cart 9155")))
        << prompts().first().toStdString();
    EXPECT_TRUE(bytesOf(file) == bytes);
    EXPECT_EQ(QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_TRUE(editor->bAudioEdited);
    EXPECT_TRUE(editor->bEdited);
    EXPECT_FALSE(editor->bSavingInfo);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Tone"));
    EXPECT_TRUE(asking.events.isEmpty());

    // With room again the same edit is saved.
    run.answerer().clear();
    // The deletion is not repeated: the failed save left the edit on the surface and the flags
    // set, and that is all this save has to go on.
    ASSERT_TRUE(editor->SaveCart()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(bytesOf(file), bytes);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Cut short"));
}

TEST_F(VelourEditSaveTest, ASaveWhileAnEffectRunsIsRefusedAndKeepsTheEdit)
{
    const QString cart = QStringLiteral("9157");
    desk::frmVelourEdit *editor = openTone(cart, desk::emFullEditor);
    ASSERT_TRUE(editor);
    const QString file = editor->mclsAudioInformation->FileName();
    const auto bytesOf = [](const QString &path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    const QByteArray bytes = bytesOf(file);
    auto &cursor = editor->ctlEditor->Cursor();
    cursor.setSelectionStart(0);
    cursor.setSelectionEnd(cursor.AudioLength());
    cursor.setHasSelection(true);
    ASSERT_EQ(editor->ctlEditor->Transforms().Amplify(50), 0);
    // The test depends on the effect still running when SaveCart is called. No events are
    // processed in between, and this stops the test if the effect has already ended.
    ASSERT_EQ(editor->ctlEditor->State(), controls::AudioEditor2::esBusy);
    editor->SetAudioEdited();
    editor->mclsAudioInformation->setTitle(QStringLiteral("Quieter"));

    EXPECT_FALSE(editor->SaveCart());
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("There was a problem saving the audio of cart 9157")))
        << prompts().first().toStdString();
    EXPECT_TRUE(editor->bAudioEdited);
    EXPECT_FALSE(editor->bSavingInfo);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Tone"));
    // The file must be untouched, neither half amplified nor emptied.
    EXPECT_TRUE(bytesOf(file) == bytes);

    // Once the effect is done the save writes it.
    waitForSurface(*editor);
    ASSERT_TRUE(editor->SaveCart()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(bytesOf(file) == bytes);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Quieter"));
}

TEST_F(VelourEditSaveTest, EditedAudioIsWrittenInTheCartsFormat)
{
    struct Case {
        const char *cart;
        int32_t fileType;
        int16_t tag;
        int32_t writtenType;
        int16_t writtenTag;
    };
    const QDir temp(QDir::tempPath());
    desk::frmVelourEdit *editor = nullptr;
    // Each row gives the file type and tag to ask for, then those the written file should report.
    // The tag is compared only for type 2, so the last 0 of the third row is not checked.
    for (const Case &c : {Case{"9160", 2, 1, 2, 1}, Case{"9161", 2, 17, 2, 17}, Case{"9162", 4, 0, 4, 0}}) {
        SCOPED_TRACE(c.cart);
        editor = openTone(QString::fromLatin1(c.cart), desk::emFullEditor, editor);
        ASSERT_TRUE(editor);
        const auto format = editor->mclsAudioInformation->AudioFormat();
        // The format is changed on the window's item only, after the cart was opened, so the file
        // on disk still has its imported format until SaveCart writes the edited audio.
        format->setFileType(c.fileType);
        format->setFormatTag(c.tag);
        format->setBitRate(64);
        // Listed before the edit and compared after the save, so a working file left in the
        // temporary folder by either one is noticed.
        const QStringList before = temp.entryList({QStringLiteral("*.WAV")}, QDir::Files);
        auto &cursor = editor->ctlEditor->Cursor();
        cursor.setSelectionStart(0);
        cursor.setSelectionEnd(cursor.AudioLength() / 4);
        cursor.setHasSelection(true);
        ASSERT_EQ(editor->ctlEditor->Delete(), 0);
        waitForSurface(*editor);
        editor->SetAudioEdited();
        ASSERT_TRUE(editor->SaveCart()) << prompts().join(QLatin1Char('|')).toStdString();
        audiofile::AudioFormat written;
        bool found = false;
        written.ReadFromFile(editor->mclsAudioInformation->FileName(), found);
        ASSERT_TRUE(found);
        EXPECT_EQ(written.FileType(), c.writtenType);
        if (c.writtenType == 2)
            EXPECT_EQ(written.FormatTag(), c.writtenTag);
        EXPECT_EQ(temp.entryList({QStringLiteral("*.WAV")}, QDir::Files), before);
    }
}
