// Which of the audio editor window's buttons are enabled, from its mode, the
// preview player and the item; the edited flags and the save buttons.
#include "VelourEditRun.h"

#include "audioeditor/AudioEditor2.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/AudioDevice.h"
#include "playout/uVelourPlayer4.h"

#include <QAction>
#include <QTabBar>
#include <QToolButton>

using namespace velouredittest;

namespace {

// Puts the audio device setting back after each test, since it is static and would otherwise carry
// over into later tests. This happens after the base class has torn down its own part.
class VelourEditButtonsTest : public VelourEditRun {
protected:
    void TearDown() override
    {
        VelourEditRun::TearDown();
        playout::AudioDevice::setNullOnly(false);
    }
};

} // namespace

// Sets up the player and the item by hand for each row, calls UpdateButtons() and compares the
// whole button row at once. The second half starts playback and checks what changes.
TEST_F(VelourEditButtonsTest, TransportFollowsThePreviewPlayerAndTheItem)
{
    playout::AudioDevice::setNullOnly(true, true);
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    const QString wav = run.root() + QStringLiteral("/preview.wav");
    audiotest::Tone tone;
    tone.frames = 44100 * 3;
    ASSERT_TRUE(audiotest::writeWav(wav, tone));

    struct Case {
        const char *name;
        bool file;
        float introEnd, hookEnd;
        bool standalone;
        // stop, play, record, seek start, seek end, intro, hook, hook play, export
        std::array<bool, 9> enabled;
    };
    // Across the rows, stop and seek end stay disabled because nothing plays, and record stays
    // enabled. The intro and hook buttons need their end times, while the last two flags follow
    // the open file and go off in standalone mode.
    for (const Case &c : {Case{"no file", false, 0, 0, false, {false, false, true, false, false, false, false, false, false}},
                          Case{"file, no intro", true, 0, 0, false, {false, true, true, true, false, false, false, true, true}},
                          Case{"file, intro and hook", true, 2, 1.5, false, {false, true, true, true, false, true, true, true, true}},
                          Case{"standalone", true, 2, 1.5, true, {false, true, true, true, false, true, true, false, false}}}) {
        SCOPED_TRACE(c.name);
        editor->setStandaloneMode(c.standalone);
        // Closes the file of the previous row, so that a row without one really starts with an
        // empty player.
        editor->ctlVelourPlayer->CloseFile();
        if (c.file) {
            ASSERT_EQ(editor->ctlVelourPlayer->OpenFile(wav), 0);
        }
        auto item = std::make_shared<audiostore::HDItem>();
        item->setLength(3);
        item->setIntroEnd(c.introEnd);
        // The hook starts at 0.5 only where the row has a hook end; otherwise both stay 0, meaning
        // no hook.
        item->setHookStart(c.hookEnd > 0 ? 0.5f : 0);
        item->setHookEnd(c.hookEnd);
        // The item is put in directly, without opening a cart, so the buttons follow it only after
        // the explicit UpdateButtons() call.
        editor->mclsAudioInformation = item;
        editor->UpdateButtons();
        // The order must match the flags in the table. The eighth entry, hook play, is the timing
        // button at index 5 and not hovPlayHook, which is the seventh.
        const std::array<bool, 9> enabled = {editor->hovStop->isEnabled(),
                                             editor->hovPlayPause->isEnabled(),
                                             editor->hovRecord->isEnabled(),
                                             editor->hovSeekStart->isEnabled(),
                                             editor->hovSeekEnd->isEnabled(),
                                             editor->hovPlayIntro->isEnabled(),
                                             editor->hovPlayHook->isEnabled(),
                                             editor->hovTimingPlay[5]->isEnabled(),
                                             editor->MainButton(QStringLiteral("exporttransport"))->isEnabled()};
        EXPECT_EQ(enabled, c.enabled);
        // (A hidden toolbar button reads as disabled: standalone hides the cart buttons.)
        EXPECT_EQ(editor->MainButton(QStringLiteral("edit"))->isEnabled(), !c.standalone);
        // Expected in every row, with or without a file, because the player is stopped throughout.
        EXPECT_TRUE(editor->hovOpenFullEditor->isEnabled());
        EXPECT_EQ(editor->PlayPausePicture(), QStringLiteral("play"));
    }
    // The last row left standalone mode on. It also left its file open, and that is the one played
    // below.
    editor->setStandaloneMode(false);

    // Playing: the pause picture, no full editor or waveform refresh.
    ASSERT_TRUE(editor->ctlVelourPlayer->Play());
    // Checked before the buttons, so that a player that failed to start is not mistaken for a
    // button fault.
    ASSERT_EQ(editor->ctlVelourPlayer->State(), playout::uVelourPlayer4::vsPlaying);
    editor->UpdateButtons();
    EXPECT_EQ(editor->PlayPausePicture(), QStringLiteral("pause"));
    EXPECT_FALSE(editor->hovOpenFullEditor->isEnabled() || editor->hovRefreshWaveform->isEnabled());
    // Disabled in all the rows above, so playback is what enables it.
    EXPECT_TRUE(editor->hovStop->isEnabled());
    EXPECT_FALSE(editor->MainButton(QStringLiteral("edit"))->isEnabled());
    // The loop button's caption depends on the player: "Mark" while it plays, "Set" again once it
    // has stopped and the buttons were updated.
    EXPECT_EQ(editor->cmdSetLoopStart->text(), QStringLiteral("Mark"));
    EXPECT_FALSE(editor->AudioButton(QStringLiteral("undo"))->isEnabled());
    editor->ctlVelourPlayer->Stop();
    editor->UpdateButtons();
    EXPECT_EQ(editor->cmdSetLoopStart->text(), QStringLiteral("Set"));
}

// Walks the two edited flags through clear, text edit, audio edit and clear again, then checks
// that the detail tabs swap their panels.
TEST_F(VelourEditButtonsTest, EditedFlagsDriveTheSaveButtons)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    // "saveas" is shown for a file being edited on its own.
    editor->setStandaloneMode(true);
    QAction *save = editor->MainButton(QStringLiteral("save"));
    QAction *saveAs = editor->MainButton(QStringLiteral("saveas"));
    // Starts from a known state, whatever opening the cart did to the flags.
    editor->ClearEdits();
    EXPECT_FALSE(save->isEnabled() || saveAs->isEnabled()); // no audio in the editing surface
    editor->SetTextEdited();
    // A text edit alone sets the general flag, leaves the audio flag unset and is enough to enable
    // both save buttons.
    EXPECT_TRUE(editor->bEdited && !editor->bAudioEdited && save->isEnabled() && saveAs->isEnabled());
    editor->SetAudioEdited();
    // bEdited was already set by the text edit, so what this step adds is the audio flag.
    EXPECT_TRUE(editor->bEdited && editor->bAudioEdited);
    editor->ClearEdits();
    EXPECT_FALSE(editor->bEdited || editor->bAudioEdited || save->isEnabled());
    editor->setStandaloneMode(false);

    // Both directions are checked, so each panel is seen hidden once and not hidden once.
    // isHidden() reads the widget's own flag and so does not depend on the window being on screen.
    editor->tbsDetails->setCurrentIndex(1);
    EXPECT_TRUE(!editor->picOther->isHidden() && editor->picGeneral->isHidden());
    editor->tbsDetails->setCurrentIndex(0);
    EXPECT_TRUE(editor->picOther->isHidden() && !editor->picGeneral->isHidden());
}
