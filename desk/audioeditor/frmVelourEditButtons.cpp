// Which buttons are enabled (and with which picture or caption) from the
// play state, editor mode and item; the edited flags; the details tabs.
#include "frmVelourEdit.h"

#include "EditorPictures.h"

#include "trace/Trace.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/HDItem.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"

#include <QAction>
#include <QCheckBox>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace desk {

// Derives one play state from whichever engine is active, the full editor or the player, and sets
// the form's buttons from it. UpdateButtons takes that number, the editor mode and the audio
// item's lengths as a snapshot, so its results hold only until one of these changes and it must
// then run again. The save buttons follow a separate path: the edit methods switch them along with
// the edited flags, and UpdateButtons leaves them alone. The details tabs simply swap two panels.
int frmVelourEdit::playState() const
{
    if (mlngEditorMode == emFullEditor) {
        const int state = ctlEditor->State();
        // Editor states other than 1, 2 and 5 collapse to 0, so callers see them as idle.
        return state == 1 || state == 2 || state == 5 ? state : 0;
    }
    switch (ctlVelourPlayer->State()) {
    case playout::uVelourPlayer4::vsPlaying:
        return 1;
    case playout::uVelourPlayer4::vsHalted:
        // A halted player counts as paused only away from the start: position 1200 gives 5,
        // position 0 gives 0.
        return ctlVelourPlayer->Position() != 0 ? 5 : 0;
    default:
        return 0;
    }
}

void frmVelourEdit::DisableAudioToolbar()
{
    for (QAction *action : toolAudioEditor->actions())
        action->setEnabled(false);
}

void frmVelourEdit::UpdateButtons()
{
    const int state = playState();
    const bool playing = state == 1 || state == 2 || state == 5;
    const bool full = mlngEditorMode == emFullEditor;
    const bool playerFile = ctlVelourPlayer->State() != playout::uVelourPlayer4::vsClosed;
    hovOpenFullEditor->setEnabled(state != 1);
    hovRefreshWaveform->setEnabled(state != 1);

    // Without audio information the length, intro and hook all become 0, which fails the "> 0"
    // tests below and keeps their buttons disabled.
    const float length = mclsAudioInformation ? mclsAudioInformation->Length() : 0;
    if (state != 0) {
        DisableAudioToolbar();
    } else {
        // Not implied by the idle state: playState ignores the editor outside full mode and folds
        // its other states into 0, so undo and redo ask the editor directly.
        const bool editorStopped = ctlEditor->State() == 0;
        const bool stereo = ctlEditor->FileFormat().Channels() == 2;
        AudioButton(QStringLiteral("undo"))->setEnabled(ctlEditor->CanUndo() && editorStopped);
        AudioButton(QStringLiteral("redo"))->setEnabled(ctlEditor->CanRedo() && editorStopped);
        AudioButton(QStringLiteral("stereo"))->setEnabled(stereo && full);
        AudioButton(QStringLiteral("leftchannel#menu"))->setEnabled(stereo);
        AudioButton(QStringLiteral("rightchannel#menu"))->setEnabled(stereo);
        AudioButton(QStringLiteral("paste"))->setEnabled(full);
        AudioButton(QStringLiteral("audioformat"))->setEnabled(full);
        AudioButton(QStringLiteral("rmsnormalise"))->setEnabled(length > 0);
        PreviewButton(QStringLiteral("rmsnormalise"))->setEnabled(length > 0);
    }

    const bool audio = full || playerFile;
    const float intro = mclsAudioInformation ? mclsAudioInformation->IntroEnd() - mclsAudioInformation->IntroStart() : 0;
    const float hook = mclsAudioInformation ? mclsAudioInformation->HookEnd() - mclsAudioInformation->HookStart() : 0;
    // State 5 counts as playing here, so a paused item keeps its marking and preview buttons.
    const bool present = playing || audio;
    hovStop->setEnabled(playing);
    hovPlayPause->setEnabled(playing ? state != 2 : audio);
    // Only state 1 shows the pause picture; paused in state 5, the button offers play again.
    m_playPausePicture = playing && state == 1 ? QStringLiteral("pause") : QStringLiteral("play");
    hovPlayPause->setIcon(editorPicture(m_playPausePicture));
    hovRecord->setEnabled(playing ? state == 2 : !EditHDRef.isEmpty());
    // Seeking to the end needs the full editor. In player mode with state 5, this button is
    // disabled while seek start stays enabled.
    hovSeekEnd->setEnabled(playing ? state != 2 && full : audio && full);
    hovSeekStart->setEnabled(playing ? (full ? state != 2 : playerFile) : audio);
    hovRewind->setEnabled(playing ? state != 2 : audio);
    hovFastForward->setEnabled(playing ? state != 2 : audio);
    for (size_t i = 2; i <= 7; ++i)
        hovSet[i]->setEnabled(present);
    hovPlayEnding->setEnabled(present);
    // Indexes 5 and 6 are left out because they also depend on standalone mode.
    for (size_t i : {2, 3, 4, 7})
        hovTimingPlay[i]->setEnabled(present);
    hovPlayIntro->setEnabled(present && intro > 0);
    hovPlayHook->setEnabled(present && hook > 0);
    hovAutoExtro->setEnabled(present && length > 0);
    if (!playing)
        MainButton(QStringLiteral("exporttransport"))->setEnabled(audio);
    const QString loopCaption = playing ? QStringLiteral("Mark") : QStringLiteral("Set");
    cmdSetLoopStart->setText(loopCaption);
    cmdSetLoopEnd->setText(loopCaption);
    // During playback the loop buttons keep their enabled state and only the caption changes. When
    // idle with audio but the loop box unchecked, they are also left as they were.
    if (!playing) {
        if (!audio) {
            cmdSetLoopStart->setEnabled(false);
            cmdSetLoopEnd->setEnabled(false);
        } else if (chkLoop->isChecked()) {
            cmdSetLoopStart->setEnabled(true);
            cmdSetLoopEnd->setEnabled(true);
        }
    }
    // Set after the DisableAudioToolbar branch, so the value given here stands during playback
    // too.
    AudioButton(QStringLiteral("playmode"))->setEnabled(present);
    MainButton(QStringLiteral("edit"))->setEnabled(!playing);
    // The hook's play buttons last.
    for (size_t i : {5, 6})
        hovTimingPlay[i]->setEnabled(present && !mbStandaloneMode);
}

// Leaves bAudioEdited as it is, so a text change neither claims an audio edit nor hides an earlier
// one.
void frmVelourEdit::SetTextEdited()
{
    bEdited = true;
    MainButton(QStringLiteral("save"))->setEnabled(true);
    MainButton(QStringLiteral("saveas"))->setEnabled(true);
}

// Sets both flags, so code testing only bEdited also notices audio changes.
void frmVelourEdit::SetAudioEdited()
{
    bEdited = true;
    bAudioEdited = true;
    MainButton(QStringLiteral("save"))->setEnabled(true);
    MainButton(QStringLiteral("saveas"))->setEnabled(true);
}

void frmVelourEdit::ClearEdits()
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:ClearEdits"), 10);
    bEdited = false;
    bAudioEdited = false;
    MainButton(QStringLiteral("save"))->setEnabled(false);
    // Save as stays available without edits as long as the editor holds audio; plain save does
    // not.
    MainButton(QStringLiteral("saveas"))->setEnabled(ctlEditor->Cursor().AudioLength() > 0);
    qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:ClearEdits"), 10);
}

void frmVelourEdit::tbsDetails_Click()
{
    switch (tbsDetails->currentIndex()) {
    case 0:
        picGeneral->setVisible(true);
        picGeneral->raise();
        picOther->setVisible(false);
        break;
    case 1:
        picOther->setVisible(true);
        picOther->raise();
        picGeneral->setVisible(false);
        break;
    // An empty tab bar reports index -1, which leaves both panels unchanged.
    default:
        break;
    }
}

} // namespace desk
