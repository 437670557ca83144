// Play, pause, stop, loop play and recording of the editor window, in the
// full editor and in the preview, on the stepped null device.
#include "VelourEditPlayRun.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "utility/UtilityObjects.h"

#include "audiostore/DuzoRazGeneral.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>

using namespace velouredittest;
using Surface = controls::AudioEditor2;
using Player = playout::uVelourPlayer4;

namespace {

// Drives the window's transport commands and compares the state, position and pictures that
// follow, first on the editing surface and then on the preview player. Time on the device moves
// when a test runs it with runSurface or runPlayer, which makes positions predictable; two
// recording tests switch to a device with its own pace and wait on the clock instead. Surface and
// player each keep their own state, so `stop` halts both before a new case. The recording tests
// also read the cart back from the store, because a recording may write a placeholder there before
// any audio is saved.
class VelourEditTransportTest : public VelourEditPlayRun {
protected:
    static double seconds(desk::frmVelourEdit &editor, int64_t frames)
    {
        return double(editor.ctlEditor->Cursor().SamplesToMs(frames)) / 1000.0;
    }
    static void stop(desk::frmVelourEdit &editor)
    {
        editor.ctlEditor->Stop();
        editor.ctlVelourPlayer->Stop();
    }
};

} // namespace

TEST_F(VelourEditTransportTest, PlayInTheFullEditorStartsAtTheSelectionOrTheCursor)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    // The cursor belongs to the surface and is live: reading its Position while playing gives the
    // play position.
    auto &cursor = editor->ctlEditor->Cursor();
    struct Case {
        const char *name;
        double cursorAt, selectionStart, selectionEnd; // no selection when start < 0
        bool plays;
        double from;
    };
    // Less than 10 ms of audio is not played: the cursor at 1.995 leaves 5 ms of the 2 s, and the
    // selection from 1.0 to 1.005 is 5 ms long. A selection goes before the cursor, so the third
    // case starts at 0.5 and not at 1.2. The cursor case must stay last, as the pause check below
    // continues from its playback.
    for (const Case &c : {Case{"cursor in the last 10 ms", 1.995, -1, -1, false, 0},
                          Case{"selection under 10 ms", 0.2, 1.0, 1.005, false, 0},
                          Case{"selection", 1.2, 0.5, 1.5, true, 0.5},
                          Case{"cursor", 0.7, -1, -1, true, 0.7}}) {
        stop(*editor);
        cursor.setHasSelection(false);
        // The selection is switched on first and then given its two ends; the cursor is placed
        // after that, so that it holds the value of the case.
        if (c.selectionStart >= 0) {
            cursor.setHasSelection(true);
            cursor.setSelectionStart(samples(*editor, c.selectionStart));
            cursor.setSelectionEnd(samples(*editor, c.selectionEnd));
        }
        cursor.setPosition(samples(*editor, c.cursorAt));
        editor->PlayAudio();
        EXPECT_EQ(editor->ctlEditor->State(), c.plays ? Surface::esPlaying : Surface::esStopped) << c.name;
        if (c.plays) {
            // Allows 20 ms, since playback may already have moved on a little when the position is
            // read.
            EXPECT_NEAR(seconds(*editor, cursor.Position()), c.from, 0.02) << c.name;
            EXPECT_EQ(editor->PlayPausePicture(), QStringLiteral("pause")) << c.name;
            EXPECT_TRUE(editor->IsPlaying()) << c.name;
        }
    }

    // Paused: play resumes where it was.
    runSurface(*editor, true, 0.25);
    editor->PauseOrResume();
    EXPECT_EQ(editor->ctlEditor->State(), Surface::esPaused);
    EXPECT_EQ(editor->PlayPausePicture(), QStringLiteral("play"));
    EXPECT_FALSE(editor->IsPlaying());
    const int64_t pausedAt = cursor.Position();
    // Playback began at 0.7 s and ran for 0.25 s, so the pause falls at about 0.95.
    EXPECT_GT(seconds(*editor, pausedAt), 0.9);
    editor->PlayAudio();
    EXPECT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    // Resuming must not jump back to the 0.7 s where this playback began.
    EXPECT_GE(cursor.Position(), pausedAt);
    stop(*editor);
}

TEST_F(VelourEditTransportTest, ThePreviewPlaysTheLoopItCanAndStopsAtTheSelectionsEndInPlaySelected)
{
    desk::frmVelourEdit *editor = preview(10);
    ASSERT_TRUE(editor);
    auto *player = editor->ctlVelourPlayer;
    struct Case {
        float loopStart, loopEnd;
        bool ticked;
        float playedStart, playedEnd;
        bool enabled;
    };
    // A loop is brought into range before it is played: a start of 2 rises to 4.5, and the end is
    // kept at least half a second behind the start, so 2.2 becomes 5.0 and 6.1 becomes 6.5. A loop
    // from 6 to 9 needs no change. The bounds are set even with the box unticked; the box decides
    // just whether the loop is active.
    for (const Case &c : {Case{2, 2.2f, true, 4.5f, 5.0f, true}, Case{6, 9, true, 6, 9, true},
                          Case{6, 6.1f, false, 6, 6.5f, false}}) {
        stop(*editor);
        editor->mclsAudioInformation->setLoopStart(c.loopStart);
        editor->mclsAudioInformation->setLoopEnd(c.loopEnd);
        editor->chkLoop->setChecked(c.ticked);
        editor->PlayAudio();
        EXPECT_EQ(player->State(), Player::vsPlaying) << c.loopStart;
        EXPECT_FLOAT_EQ(player->LoopStart(), c.playedStart) << c.loopStart;
        EXPECT_FLOAT_EQ(player->LoopEnd(), c.playedEnd) << c.loopStart;
        EXPECT_EQ(player->LoopEnabled(), c.enabled) << c.loopStart;
        EXPECT_EQ(editor->PlayPausePicture(), QStringLiteral("pause"));
    }
    // The player is still running from the last case, so this call pauses it.
    editor->PauseOrResume();
    EXPECT_EQ(player->State(), Player::vsHalted);
    EXPECT_EQ(editor->PlayPausePicture(), QStringLiteral("play"));
    editor->chkLoop->setChecked(false);

    // Play Selected stops at the end of the highlighted section and goes
    // back to its start; Play through plays on.
    for (int32_t mode : {1, 2}) {
        stop(*editor);
        // Sets PlayMode along with the button's picture; 1 is Play Selected and 2 is Play through.
        editor->SetPlayModeImage(mode);
        editor->SelectedStart = 1;
        // A length, not an end: the section runs from 1.0 to 1.5 s.
        editor->SelectedLength = 0.5f;
        player->Seek(1);
        editor->PlayAudio();
        // One second is twice the section's length, enough to pass its end at 1.5 with certainty.
        // Playing through arrives near 2.0.
        runPlayer(*editor, 1.0);
        if (mode == 1) {
            EXPECT_EQ(player->State(), Player::vsHalted);
            EXPECT_NEAR(player->Position(), 1.0, 0.01);
        } else {
            EXPECT_EQ(player->State(), Player::vsPlaying);
            EXPECT_GT(player->Position(), 1.5);
        }
    }
    stop(*editor);
}

TEST_F(VelourEditTransportTest, TheTogglesFollowTheModeAndTheState)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    struct Case {
        const char *name;
        int32_t before;
        bool playStop; // else play/pause
        int32_t after;
    };
    // Brings the surface into a given state by the same route each time. The selection is cleared
    // and the cursor goes to 0 because PlayAudio refuses to start with too little audio ahead, and
    // paused can be reached only from playing.
    const auto reach = [&](int32_t state) {
        stop(*editor);
        editor->ctlEditor->Cursor().setHasSelection(false);
        editor->ctlEditor->Cursor().setPosition(0);
        if (state != Surface::esStopped)
            editor->PlayAudio();
        if (state == Surface::esPaused)
            editor->ctlEditor->Pause();
    };
    // The two toggles differ in what they do to running playback: play/stop ends in stopped,
    // play/pause in paused. From stopped or paused both of them play.
    for (const Case &c : {Case{"stopped, play/stop", Surface::esStopped, true, Surface::esPlaying},
                          Case{"playing, play/stop", Surface::esPlaying, true, Surface::esStopped},
                          Case{"paused, play/stop", Surface::esPaused, true, Surface::esPlaying},
                          Case{"stopped, play/pause", Surface::esStopped, false, Surface::esPlaying},
                          Case{"playing, play/pause", Surface::esPlaying, false, Surface::esPaused},
                          Case{"paused, play/pause", Surface::esPaused, false, Surface::esPlaying}}) {
        reach(c.before);
        // Makes sure that the starting state was really reached; otherwise the toggle would be
        // judged from the wrong one.
        ASSERT_EQ(editor->ctlEditor->State(), c.before) << c.name;
        c.playStop ? editor->TogglePlayStop() : editor->TogglePlayPause();
        EXPECT_EQ(editor->ctlEditor->State(), c.after) << c.name;
    }
    stop(*editor);

    desk::frmVelourEdit *shown = preview(10);
    // The preview opens in the same window, so `editor` may go on being used.
    ASSERT_EQ(shown, editor);
    auto *player = editor->ctlVelourPlayer;
    struct PlayerCase {
        const char *name;
        bool playing;
        bool playStop;
        int32_t after;
    };
    // The player has one halted state for both stop and pause, so here the two toggles end alike.
    for (const PlayerCase &c : {PlayerCase{"ready, play/stop", false, true, Player::vsPlaying},
                                PlayerCase{"playing, play/stop", true, true, Player::vsHalted},
                                PlayerCase{"ready, play/pause", false, false, Player::vsPlaying},
                                PlayerCase{"playing, play/pause", true, false, Player::vsHalted}}) {
        stop(*editor);
        if (c.playing)
            player->Play();
        c.playStop ? editor->TogglePlayStop() : editor->TogglePlayPause();
        EXPECT_EQ(player->State(), c.after) << c.name;
    }
    // No file: nothing happens, and nothing counts as playing.
    player->CloseFile();
    // Both toggles have to cope with a player that has no file and leave it closed.
    editor->TogglePlayStop();
    editor->TogglePlayPause();
    EXPECT_EQ(player->State(), Player::vsClosed);
    EXPECT_FALSE(editor->IsPlaying());
}

TEST_F(VelourEditTransportTest, StopRefreshesTheTimesOnlyAfterRecordingAndThePreviewGoesBackToTheSelection)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    // With no cart number on the window, the recording further down has no store entry to mark.
    editor->EditHDRef.clear();
    editor->mclsAudioInformation->setTitle(QStringLiteral("Tone"));
    QLineEdit *extro = editor->mtxtTiming[7];

    editor->PlayAudio();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    // A text the window would never show, written as the window writes.
    editor->bLoadingInfo = true;
    // The flag makes this count as the window's own writing, so the item's extro is not changed by
    // it.
    extro->setText(QStringLiteral("00:00:09.99"));
    editor->bLoadingInfo = false;
    editor->hovStop_Click();
    EXPECT_EQ(editor->ctlEditor->State(), Surface::esStopped);
    // The odd text still standing proves that stopping plain playback did not rewrite the fields.
    EXPECT_EQ(extro->text(), QStringLiteral("00:00:09.99"));

    // Recording from the end of the audio appends to it, so one second of recording makes 2.0 +
    // 1.0 = 3.0 s.
    editor->ctlEditor->Cursor().setPosition(editor->ctlEditor->Cursor().AudioLength());
    editor->RecordClicked();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esRecording);
    runSurface(*editor, false, 1.0);
    editor->bLoadingInfo = true;
    extro->setText(QStringLiteral("00:00:09.99"));
    editor->bLoadingInfo = false;
    editor->hovStop_Click();
    EXPECT_EQ(editor->ctlEditor->State(), Surface::esStopped);
    // After a recording the length is new, so the stop has to write the fields again and the odd
    // text goes.
    EXPECT_NE(extro->text(), QStringLiteral("00:00:09.99"));
    EXPECT_NEAR(editor->mclsAudioInformation->Length(), 3.0, 0.1);

    // The preview stops back at the start of the highlighted section.
    ASSERT_TRUE(preview(10));
    // Playback is taken past this point for a moment, so being back at 2.5 must come from the
    // stop.
    editor->SelectedStart = 2.5f;
    editor->PlayAudio();
    runPlayer(*editor, 0.3);
    editor->hovStop_Click();
    EXPECT_EQ(editor->ctlVelourPlayer->State(), Player::vsHalted);
    EXPECT_NEAR(editor->ctlVelourPlayer->Position(), 2.5, 0.01);

    // Loop play without a loop.
    run.answerer().clear();
    // The test has set a start for the section but no length, which leaves nothing to loop: the
    // user is told and the player stays halted.
    editor->cmdPlayLoop_Click();
    EXPECT_TRUE(prompts().contains(QStringLiteral("You must select a section to loop first")));
    EXPECT_EQ(editor->ctlVelourPlayer->State(), Player::vsHalted);
}

TEST_F(VelourEditTransportTest, RecordingMarksOnlyACartWithoutAudioInTheStore)
{
    // 9002 has audio and a title, 9003 has audio but is given no title, and 9004 is not made at
    // all, so the store holds no audio for it.
    makeToneCart(QStringLiteral("9002"), 2, [](audiostore::HDItem &item) { item.setTitle(QStringLiteral("Kept")); });
    makeToneCart(QStringLiteral("9003"), 2);
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    const auto &general = desk::programObjects().DuzoRazGeneral;
    // The expected "On ..." line is worked out here: the workstation name from the settings, or
    // the computer's name when that is missing or empty.
    QString workstation = general ? general->WorkstationName() : QString();
    if (workstation.isEmpty())
        workstation = ql::systemInfoUtility().ComputerName();
    const auto user = desk::programObjects().Directory->CurrentUser();
    ASSERT_TRUE(user);

    struct Case {
        const char *cart;
        float length;
        const char *title;
        bool placeholder;
        const char *line1;
    };
    // 9004 has length 0 and gets the "Editing" placeholder in the window and in the store. The
    // other two have audio that must not be covered up, so their store entries stay as they are;
    // the blank title of 9003 becomes "New Audio" in the window's line alone.
    for (const Case &c : {Case{"9004", 0, "", true, "Editing"}, Case{"9002", 2, "Kept", false, "Kept"},
                          Case{"9003", 2, "", false, "New Audio"}}) {
        const QString cart = QString::fromLatin1(c.cart);
        const auto before = store()->GetHDItem(cart);
        // The window is made to look as if it held this cart without opening it, so the number,
        // length, title and first line all have to be set together.
        editor->EditHDRef = cart;
        editor->mclsAudioInformation->setLength(c.length);
        editor->mclsAudioInformation->setTitle(QString::fromLatin1(c.title));
        editor->txtDescription[1]->setText(QString::fromLatin1(c.title));
        // Setting the text above may count as an edit; clearing here leaves the recording as the
        // cause of bAudioEdited.
        editor->ClearEdits();
        editor->RecordClicked();
        EXPECT_EQ(editor->ctlEditor->State(), Surface::esRecording) << c.cart;
        EXPECT_EQ(editor->txtDescription[1]->text(), QString::fromLatin1(c.line1)) << c.cart;
        EXPECT_TRUE(editor->bAudioEdited) << c.cart;
        const auto after = store()->GetHDItem(cart);
        // The store is read while the recording is still running, since the placeholder is there
        // to show others that the cart is being worked on.
        if (c.placeholder) {
            EXPECT_EQ(after->Title(), QStringLiteral("Editing"));
            EXPECT_EQ(after->Length(), 0);
            EXPECT_EQ(after->BackColour(), 255);
            EXPECT_EQ(after->ForeColour(), 0xFFFFFF);
            EXPECT_EQ(after->Artist(), QStringLiteral("By ") + user->Name());
            EXPECT_EQ(after->Description(), QStringLiteral("On ") + workstation);
            EXPECT_EQ(editor->txtDescription[3]->text(), QStringLiteral("On ") + workstation);
        } else {
            // Compared with the entry read before the click, not with the window, whose title may
            // have been filled in.
            EXPECT_EQ(after->Title(), before->Title()) << c.cart;
            EXPECT_FLOAT_EQ(after->Length(), before->Length()) << c.cart;
        }
        // A second click stops the recording.
        editor->RecordClicked();
        EXPECT_EQ(editor->ctlEditor->State(), Surface::esStopped) << c.cart;
    }
}

TEST_F(VelourEditTransportTest, ARecordingThatCannotStartSaysWhyAndWritesNothing)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    struct Case {
        const char *name;
        const char *cart; // empty: a recording would mark it
        bool noInputDevice;
        bool noAudio;
        QString told;
    };
    // The two failures have different texts, so a user without an input learns what to connect and
    // is not sent looking for a sound card fault.
    const QString noInput = QStringLiteral("No input device was found, so nothing can be recorded.\n\nConnect a "
                                           "microphone or sound card and choose it as the recording device under "
                                           "Settings, Audio Settings, then start the program again.");
    const QString soundcard = QStringLiteral("Could not start recording because of a problem with your soundcard\n"
                                             "or with the configuration of the software");
    // Closing the surface's file is not undone, so that case has to be the last; one placed after
    // it would find no audio either.
    for (const Case &c : {Case{"no input device", "9005", true, false, noInput},
                          Case{"no audio to record into", "9006", false, true, soundcard}}) {
        SCOPED_TRACE(c.name);
        const QString cart = QString::fromLatin1(c.cart);
        const auto before = store()->GetHDItem(cart);
        if (c.noAudio)
            editor->ctlEditor->CloseFile();
        editor->EditHDRef = cart;
        // An empty cart with length 0 is just what a successful recording would mark, so an
        // untouched store entry here really says that the marking waited for the start.
        editor->mclsAudioInformation->setLength(0);
        for (int line = 1; line <= 3; ++line)
            editor->txtDescription[line]->clear();
        editor->ClearEdits();
        run.answerer().clear();
        playout::AudioDevice::setNullStandsIn(c.noInputDevice);
        editor->RecordClicked();
        playout::AudioDevice::setNullStandsIn(false);
        // Compares the whole list, so a second message would fail as well as a wrong one.
        EXPECT_EQ(prompts(), QStringList{c.told});
        EXPECT_EQ(editor->ctlEditor->State(), Surface::esStopped);
        // A start that failed must leave no trace of an edit, or closing the window would ask to
        // save a cart nobody changed.
        EXPECT_FALSE(editor->bEdited);
        EXPECT_FALSE(editor->bAudioEdited);
        for (int line = 1; line <= 3; ++line)
            EXPECT_TRUE(editor->txtDescription[line]->text().isEmpty()) << line;
        // The store's entry is as it was: no "Editing", no "By", no colours.
        const auto after = store()->GetHDItem(cart);
        EXPECT_EQ(after->Title(), before->Title());
        EXPECT_EQ(after->Artist(), before->Artist());
        EXPECT_EQ(after->Description(), before->Description());
        EXPECT_EQ(after->BackColour(), before->BackColour());
        EXPECT_FLOAT_EQ(after->Length(), before->Length());
    }
}

TEST_F(VelourEditTransportTest, ARecordingOnAnInputThatDoesNotKeepTimeStopsKeepingItsAudioAndSaysWhy)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    // A device no sound card is behind, delivering ten times as fast as the
    // clock, as ALSA's null device may.
    playout::AudioDevice::setNullOnly(true, false);
    playout::AudioDevice::setNullPace(10);
    // The device settings are static and outlast this test. The guard puts them back on every way
    // out, including the early return of a failing ASSERT.
    const auto restore = qScopeGuard([] {
        playout::AudioDevice::setNullPace(1);
        playout::AudioDevice::setNullOnly(true, true);
    });
    auto &cursor = editor->ctlEditor->Cursor();
    cursor.setHasSelection(false);
    // Recording at the end adds to the 2 s tone, which lets the recorded part be found later by
    // subtraction.
    cursor.setPosition(cursor.AudioLength());
    run.answerer().clear();
    editor->RecordClicked();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esRecording) << prompts().join('|').toStdString();
    QElapsedTimer clock;
    clock.start();
    // QTest::qWait runs the event loop, so timers and queued calls that stop the recording can do
    // their work. The 5 s limit keeps a recording that is not stopped from hanging the run.
    while (editor->ctlEditor->State() == Surface::esRecording && clock.elapsed() < 5000)
        QTest::qWait(20);
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esStopped) << "stopped by itself";
    // The fault has to be noticed early, well before the limit of the loop above.
    EXPECT_LT(clock.elapsed(), 3000);
    // Told once the surface's call has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts().isEmpty(); }, 2000));
    // Checked with ASSERT because the next line reads the first entry of the list.
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("The recording was stopped: the input device")))
        << prompts().first().toStdString();
    // What came is kept as one edit, within the few seconds of the clock
    // the judging takes, and the window shows its length.
    const double recorded = double(cursor.SamplesToMs(cursor.AudioLength())) / 1000.0 - 2.0;
    // At ten times the speed of the clock, 2 to 25 s of audio stand for roughly 0.2 to 2.5 s of
    // real time.
    EXPECT_GT(recorded, 2.0);
    EXPECT_LT(recorded, 25.0);
    EXPECT_NEAR(editor->mclsAudioInformation->Length(), 2.0 + recorded, 0.05);
    EXPECT_TRUE(editor->bAudioEdited);
    // One undo takes the length back to exactly 2 s, which shows that the recording was stored as
    // a single edit and that the tone before it was not touched.
    ASSERT_EQ(editor->ctlEditor->Undo(), 0);
    waitForSurface(*editor);
    EXPECT_EQ(cursor.AudioLength(), samples(*editor, 2.0));
}

TEST_F(VelourEditTransportTest, ThePlayModeButtonShowsTheModeAndOffersTheOthers)
{
    desk::frmVelourEdit *editor = fullEditor(1);
    ASSERT_TRUE(editor);
    struct Case {
        int32_t mode;
        const char *picture;
        bool selected, through, loop;
    };
    // The mode in force has its own menu entry disabled, while the two others can be chosen. Mode
    // 2 is played through, mode 3 looped.
    for (const Case &c : {Case{1, "play", false, true, true}, Case{2, "playarrow", true, false, true},
                          Case{3, "loop", true, true, false}}) {
        editor->SetPlayModeImage(c.mode);
        EXPECT_EQ(editor->PlayMode, c.mode);
        EXPECT_EQ(editor->PlayModePicture(), QString::fromLatin1(c.picture));
        EXPECT_EQ(editor->AudioButton(QStringLiteral("playselected#menu"))->isEnabled(), c.selected);
        EXPECT_EQ(editor->AudioButton(QStringLiteral("playthrough#menu"))->isEnabled(), c.through);
        EXPECT_EQ(editor->AudioButton(QStringLiteral("playloop#menu"))->isEnabled(), c.loop);
    }
}

TEST_F(VelourEditTransportTest, StoppingARecordingWithTheRecordButtonKeepsWhatWasTyped)
{
    // No tone cart is made for this number, so the window starts without audio and the recording
    // marks the store.
    const QString cart = QStringLiteral("9050");
    desk::frmVelourEdit *editor = open(cart);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->OpenHDItem(cart, 1, false));
    waitForSurface(*editor);
    run.answerer().clear();
    // Types through key events instead of setText, because Qt reports typing as an edit by the
    // user (textEdited) and a text set by the program not. Selecting everything first makes the
    // typing replace the line.
    const auto retype = [](QLineEdit *line, const QString &text) {
        line->selectAll();
        QTest::keyClicks(line, text);
    };
    // The title typed before the recording starts stays.
    retype(editor->txtDescription[1], QStringLiteral("Council vote"));
    editor->RecordClicked();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esRecording) << prompts().join('|').toStdString();
    // Window and store differ on purpose while recording: the line keeps what the user typed, and
    // the store carries the placeholder title.
    EXPECT_EQ(editor->txtDescription[1]->text(), QStringLiteral("Council vote"));
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Editing")) << "the store shows the recording";
    runSurface(*editor, false, 1.0);

    // The reporter typed while speaking, over the line the recording filled.
    retype(editor->txtDescription[2], QStringLiteral("Jo Reporter"));
    // The second click takes the stop path, which refreshes the window after a recording; the
    // lines the user typed must come through that refresh.
    editor->RecordClicked();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esStopped);
    EXPECT_EQ(editor->txtDescription[1]->text(), QStringLiteral("Council vote"));
    EXPECT_EQ(editor->txtDescription[2]->text(), QStringLiteral("Jo Reporter"));
    // Saving writes the typed lines over the placeholder, so "Editing" is gone from the store
    // afterwards.
    ASSERT_TRUE(editor->SaveCart()) << prompts().join('|').toStdString();
    const auto stored = store()->GetHDItem(cart);
    EXPECT_EQ(stored->Title(), QStringLiteral("Council vote"));
    EXPECT_EQ(stored->Artist(), QStringLiteral("Jo Reporter"));
    // A second was recorded; half of it is asked for, to leave room for the device's buffering.
    EXPECT_GT(stored->Length(), 0.5f);
}

TEST_F(VelourEditTransportTest, ARecordingOnAnInputThatGivesNothingStopsLeavingTheWindowAndTheCartAsTheyWere)
{
    const QString cart = QStringLiteral("9050");
    desk::frmVelourEdit *editor = open(cart);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->OpenHDItem(cart, 1, false));
    waitForSurface(*editor);
    // Kept from before the click, because the recording writes its placeholder over this entry and
    // the stop has to put the old values back.
    const auto before = store()->GetHDItem(cart);
    const QString firstLine = editor->txtDescription[1]->text();
    const bool audioEdited = editor->bAudioEdited;
    // A device that runs and delivers nothing: an input that died.
    playout::AudioDevice::setNullOnly(true, false);
    playout::AudioDevice::setNullPace(0);
    // Needed here too: a pace of 0 left behind would keep the null device from delivering anything
    // to later tests.
    const auto restore = qScopeGuard([] {
        playout::AudioDevice::setNullPace(1);
        playout::AudioDevice::setNullOnly(true, true);
    });
    auto &cursor = editor->ctlEditor->Cursor();
    const int64_t length = cursor.AudioLength();
    run.answerer().clear();
    editor->RecordClicked();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esRecording) << prompts().join('|').toStdString();
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Editing")) << "the store shows the recording";
    QElapsedTimer clock;
    clock.start();
    // Nothing arrives to end the recording, so the window must notice the silence by the clock.
    // Waiting through qWait keeps its timers running, and the loop gives up after 6 s.
    while (editor->ctlEditor->State() == Surface::esRecording && clock.elapsed() < 6000)
        QTest::qWait(20);
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esStopped) << "stopped by itself";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts().isEmpty(); }, 2000));
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("No sound is coming from the input device")))
        << prompts().first().toStdString();
    // The surface must not keep a stretch of empty audio for the time the recording was open.
    EXPECT_EQ(cursor.AudioLength(), length) << "nothing kept that was not recorded";
    // Compared with the value from before and not with false, since opening the cart may already
    // have set it.
    EXPECT_EQ(editor->bAudioEdited, audioEdited);
    EXPECT_EQ(editor->txtDescription[1]->text(), firstLine);
    const auto after = store()->GetHDItem(cart);
    // The placeholder's title and colour are gone again, so a cart without a recording does not go
    // on looking as if somebody were working on it.
    EXPECT_EQ(after->Title(), before->Title());
    EXPECT_EQ(after->BackColour(), before->BackColour());
    EXPECT_FLOAT_EQ(after->Length(), before->Length());
}
