// Play, pause, stop, loop play and recording, for the editing surface (full
// editor) and for the preview player (preview and waveform modes); the
// preview player's events and its progress bar.
#include "frmVelourEdit.h"

#include "EditorPictures.h"
#include "VelourEditTiming.h"

#include "run/ProgramObjects.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "players/AudioPlayer_FN.h"
#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QProgressBar>
#include <algorithm>

namespace desk {

namespace {

using Player = playout::uVelourPlayer4;
using Surface = controls::AudioEditor2;
using velourtiming::SecondsToMs;

// Every state but vsClosed counts, so a paused or halted player may still be sought.
bool holdsFile(const Player &player)
{
    return player.State() != Player::vsClosed;
}

} // namespace

void frmVelourEdit::FocusEditor()
{
    // Focus is moved only when the surface can be seen and used, so callers need not check the
    // mode or the window first.
    if (isEnabled() && isVisible() && ctlEditor->isVisible())
        ctlEditor->setFocus();
}

void frmVelourEdit::showPlayPausePicture(const QString &picture)
{
    m_playPausePicture = picture;
    hovPlayPause->setIcon(editorPicture(picture));
}

// Mode is kept in PlayMode, which the full editor hands to Play and the preview player's position
// handler reads. A value other than 1 or 3 shows the "playarrow" picture.
void frmVelourEdit::SetPlayModeImage(int32_t Mode)
{
    PlayMode = Mode;
    m_playModePicture = Mode == 1 ? QStringLiteral("play") : Mode == 3 ? QStringLiteral("loop") : QStringLiteral("playarrow");
    AudioButton(QStringLiteral("playmode"))->setIcon(editorPicture(m_playModePicture));
    const std::pair<int32_t, const char *> entries[] = {{1, "playselected#menu"}, {2, "playthrough#menu"}, {3, "playloop#menu"}};
    // The entry of the current mode is greyed and the others are enabled: mode 2 leaves entries 1
    // and 3 open to choice.
    for (const auto &[mode, key] : entries)
        AudioButton(QString::fromLatin1(key))->setEnabled(mode != Mode);
}

// Copies the item's loop to the preview player. Callers run it just before Play, so that a loop or
// check box changed since the last start takes effect.
void frmVelourEdit::setUpPreviewLoop()
{
    const auto &item = *mclsAudioInformation;
    // The loop never starts before 4.5 and lasts at least 0.5. An item loop of 2.0 to 3.0 gives a
    // start of 4.5 and, once that is read back from the player, an end of 5.0. The start must be
    // set first because the end is derived from it.
    ctlVelourPlayer->setLoopStart(std::max(4.5f, item.LoopStart()));
    ctlVelourPlayer->setLoopEnd(std::max(item.LoopEnd(), ctlVelourPlayer->LoopStart() + 0.5f));
    ctlVelourPlayer->setLoopCount(item.LoopCount());
    ctlVelourPlayer->setLoopEnabled(ctlVelourPlayer->LoopEnd() > 0 && chkLoop->isChecked());
}

// Starts or resumes playing in either mode. The early returns of the full editor leave the buttons
// and the picture as they were.
void frmVelourEdit::PlayAudio()
{
    if (mlngEditorMode == emFullEditor) {
        if (ctlEditor->State() == Surface::esBusy)
            return;
        auto &cursor = ctlEditor->Cursor();
        // The shortest stretch worth playing, in samples: 441 at 44100 per second. It is measured
        // against the visible part when nothing is selected, otherwise against the selection.
        const int64_t tenMs = cursor.MsToSamples(10);
        if (!AudioSelected() && cursor.ViewEnd() - cursor.ViewStart() < tenMs)
            return;
        if (AudioSelected() && cursor.SelectionEnd() - cursor.SelectionStart() < tenMs)
            return;
        // Nothing starts from the last 10 ms. At 44100 per second, audio of 441000 samples is
        // refused from position 440559 on. Empty audio is refused here too, as position 0 is not
        // below a negative limit.
        if (cursor.Position() >= cursor.AudioLength() - tenMs)
            return;
        // A paused surface goes on from where it stopped, so the cursor must not be moved to the
        // selection's start in this branch.
        if (ctlEditor->State() == Surface::esPaused) {
            ctlEditor->Resume();
        } else {
            // Play always starts at the selection's start (the cursor when
            // nothing is selected).
            if (cursor.HasSelection())
                cursor.setPosition(cursor.SelectionStart());
            ctlEditor->Play(PlayMode);
        }
        UpdateButtons();
        FocusEditor();
    } else {
        const int32_t state = ctlVelourPlayer->State();
        if (state == Player::vsHalted || state == Player::vsReady) {
            setUpPreviewLoop();
            ctlVelourPlayer->Play();
        }
    }
    showPlayPausePicture(QStringLiteral("pause"));
}

// Pauses what plays and resumes what is paused. In the preview modes the second half also starts a
// player that is merely ready.
void frmVelourEdit::PauseOrResume()
{
    if (mlngEditorMode == emFullEditor) {
        const int32_t state = ctlEditor->State();
        if (state == Surface::esBusy)
            return;
        if (state == Surface::esPlaying)
            ctlEditor->Pause();
        else if (state == Surface::esPaused)
            ctlEditor->Resume();
        UpdateButtons();
        FocusEditor();
        // The state is asked for again because the local copy dates from before Pause or Resume.
        showPlayPausePicture(ctlEditor->State() == Surface::esPaused ? QStringLiteral("play") : QStringLiteral("pause"));
        return;
    }
    const int32_t state = ctlVelourPlayer->State();
    if (state == Player::vsPlaying) {
        ctlVelourPlayer->Pause();
    } else if (state == Player::vsHalted || state == Player::vsReady) {
        setUpPreviewLoop();
        ctlVelourPlayer->Play();
    }
    // Read afresh here too, so the picture follows what the player did and not what was asked of
    // it.
    showPlayPausePicture(ctlVelourPlayer->State() == Player::vsPlaying ? QStringLiteral("pause") : QStringLiteral("play"));
}

bool frmVelourEdit::IsPlaying() const
{
    if (mlngEditorMode == emFullEditor)
        return ctlEditor->Cursor().AudioLength() > 0 && ctlEditor->State() == Surface::esPlaying;
    return ctlVelourPlayer->State() == Player::vsPlaying;
}

// Stop takes the place of pause here: a playing surface is stopped, while a paused one is resumed.
// The work is left to the single-purpose methods, which update the buttons and pictures.
void frmVelourEdit::TogglePlayStop()
{
    if (mlngEditorMode == emFullEditor) {
        switch (ctlEditor->State()) {
        case Surface::esStopped:
            PlayAudio();
            break;
        case Surface::esPlaying:
            hovStop_Click();
            break;
        case Surface::esPaused:
            PauseOrResume();
            break;
        // A busy or recording surface is left alone, so this toggle cannot end a recording.
        default:
            break;
        }
        return;
    }
    switch (ctlVelourPlayer->State()) {
    case Player::vsPlaying:
        hovStop_Click();
        break;
    case Player::vsHalted:
    case Player::vsReady:
        PlayAudio();
        break;
    default:
        break;
    }
}

// Both paused and stopped go to PlayAudio, which tells them apart itself. Resuming this way is
// therefore subject to its 10 ms checks, unlike a resume through PauseOrResume.
void frmVelourEdit::TogglePlayPause()
{
    if (mlngEditorMode == emFullEditor) {
        switch (ctlEditor->State()) {
        case Surface::esPlaying:
            PauseOrResume();
            break;
        case Surface::esPaused:
        case Surface::esStopped:
            PlayAudio();
            break;
        default:
            // Returns at once, without taking the focus, when the surface is busy or recording.
            return;
        }
        FocusEditor();
        return;
    }
    switch (ctlVelourPlayer->State()) {
    case Player::vsPlaying:
        PauseOrResume();
        break;
    case Player::vsHalted:
    case Player::vsReady:
        PlayAudio();
        break;
    default:
        break;
    }
}

void frmVelourEdit::hovPlayPause_Click()
{
    TogglePlayPause();
}

void frmVelourEdit::hovStop_Click()
{
    if (mlngEditorMode == emFullEditor) {
        // Kept from before Stop, because afterwards a recording could no longer be told from
        // ordinary playing. Only a recording changes the length, so only then are the times shown
        // again.
        const int32_t state = ctlEditor->State();
        if (state == Surface::esBusy)
            return;
        ctlEditor->Stop();
        if (state == Surface::esRecording)
            DisplayTimes(true);
        UpdateButtons();
        FocusEditor();
        return;
    }
    if (holdsFile(*ctlVelourPlayer)) {
        // Stopping returns to the start of the highlighted section.
        ctlVelourPlayer->Pause();
        ctlVelourPlayer->Seek(SelectedStart);
    }
}

void frmVelourEdit::cmdPlayLoop_Click()
{
    const auto &item = *mclsAudioInformation;
    // A zero at either end means that no loop is set, so a loop cannot begin at exactly 0.
    if (item.LoopStart() == 0 || item.LoopEnd() == 0) {
        services::msgBox(QStringLiteral("You must select a section to loop first"), services::vbExclamation);
        return;
    }
    if (mlngEditorMode == emFullEditor) {
        auto &cursor = ctlEditor->Cursor();
        // The loop becomes the selection, which makes PlayAudio start at its beginning. The ends
        // go from seconds through milliseconds to samples: 2.5 s is 2500 ms, or 110250 samples at
        // 44100 per second.
        cursor.setHasSelection(true);
        cursor.setSelectionStart(cursor.MsToSamples(SecondsToMs(item.LoopStart())));
        cursor.setSelectionEnd(cursor.MsToSamples(SecondsToMs(item.LoopEnd())));
    } else if (holdsFile(*ctlVelourPlayer)) {
        // The inner max keeps the upper bound from falling below the lower one, for which
        // std::clamp is undefined. A loop start of 12 with an audio end of 10 seeks to 10.
        ctlVelourPlayer->Seek(std::clamp(item.LoopStart(), 0.0f, std::max(0.0f, item.AudioEnd())));
        setUpPreviewLoop();
    }
    // The mode must be set before PlayAudio, which passes it on to the full editor's Play.
    SetPlayModeImage(3);
    PlayAudio();
}

// Fills the store's entry for the cart with a zero length and the details of who is recording
// where. It does nothing when there is no store or the store gives no cart.
void frmVelourEdit::markRecordingPlaceholder()
{
    const auto &store = programObjects().DuzoRazAudio;
    if (!store)
        return;
    auto cart = store->GetHDItem(EditHDRef, 3);
    if (!cart)
        return;
    const auto &item = *mclsAudioInformation;
    cart->setFileType(item.FileType());
    cart->setFileName(item.FileName());
    cart->setLength(0);
    cart->setAudioStart(0);
    cart->setAudioEnd(0);
    cart->setBackColour(255);
    cart->setForeColour(0xFFFFFF);
    // The store's entry says who records where; the window shows the same
    // only in lines nobody has typed into yet.
    const auto showUnlessTyped = [this](int line, const QString &text) {
        // A line holding only spaces counts as untyped and is overwritten.
        if (txtDescription[line]->text().trimmed().isEmpty())
            txtDescription[line]->setText(text);
    };
    cart->setTitle(QStringLiteral("Editing"));
    showUnlessTyped(1, cart->Title());
    const auto &directory = programObjects().Directory;
    const auto user = directory ? directory->CurrentUser() : nullptr;
    // Without a named user both the artist and the second line stay as they are.
    if (user && !user->Name().isEmpty()) {
        cart->setArtist(QStringLiteral("By ") + user->Name());
        showUnlessTyped(2, cart->Artist());
    }
    cart->setDescription(QStringLiteral("On ") + workstationName());
    showUnlessTyped(3, cart->Description());
    bool mayCreate = true;
    // Stored under the item's own reference, or under EditHDRef when the item has none.
    store->StoreHDItem(item.Reference().isEmpty() ? EditHDRef : item.Reference(), *cart, -1, 0, false, &mayCreate);
}

// Works as a toggle: it stops a running recording and starts one from the stopped state. A surface
// that is playing or paused is not disturbed.
void frmVelourEdit::RecordClicked()
{
    if (mlngEditorMode == emFullEditor && ctlEditor->State() == Surface::esBusy)
        return;
    // Recording needs the full editor, so from the other modes the window is switched over first.
    // If that fails, nothing is recorded.
    if (mlngEditorMode != emFullEditor && !SetupEditor(2))
        return;
    switch (ctlEditor->State()) {
    case Surface::esRecording:
        ctlEditor->Stop();
        DisplayTimes(true);
        UpdateButtons();
        break;
    case Surface::esStopped: {
        // Only a recording that starts in a cart without audio makes it a
        // placeholder (never the click that stops it, never a recording
        // that could not start): a cart that holds audio keeps its stored
        // length, so closing the window cannot take it for an unrecorded
        // placeholder and delete it.
        const bool placeholder = !(mclsAudioInformation->Length() > 0) && !EditHDRef.isEmpty();
        // Taken before Record and before the edited flags or the first line change.
        // ctlEditor_RecordingStopped compares the length and puts the rest back if nothing was
        // recorded.
        m_beforeRecording = {ctlEditor->Cursor().AudioLength(), bEdited, bAudioEdited, txtDescription[1]->text()};
        ctlEditor->Recorder().setStartOnLevel(false);
        // Anything but 0 means that recording did not start. The break skips the placeholder and
        // the edited mark, so the cart stays as it was.
        if (ctlEditor->Record(2) != 0) {
            if (ctlEditor->InputDeviceMissing())
                AudioPlayer_FN::ReportNoInputDevice();
            else
                services::msgBox(QStringLiteral("Could not start recording because of a problem with your soundcard\n"
                                                "or with the configuration of the software"),
                                 services::vbExclamation);
            break;
        }
        if (placeholder)
            markRecordingPlaceholder();
        // Comes after the placeholder step, which may already have put "Editing" in this line. The
        // general title is used only when the line is still empty.
        if (txtDescription[1]->text().isEmpty())
            txtDescription[1]->setText(QStringLiteral("New Audio"));
        SetAudioEdited();
        UpdateButtons();
        break;
    }
    default:
        break;
    }
    FocusEditor();
}

void frmVelourEdit::hovRecord_Click()
{
    RecordClicked();
}

void frmVelourEdit::ctlEditor_RecordingStopped(const QString &Reason)
{
    // What was recorded is kept, as when the person stops. A recording that
    // got nothing (an input that gives no sound) leaves the window and the
    // cart as they were.
    if (ctlEditor->Cursor().AudioLength() == m_beforeRecording.length) {
        bEdited = m_beforeRecording.edited;
        bAudioEdited = m_beforeRecording.audioEdited;
        txtDescription[1]->setText(m_beforeRecording.firstLine);
        dropUnrecordedPlaceholder();
    }
    DisplayTimes(true);
    ctlEditor_PlayStopped();
    // The message comes last, so the times are already up to date while it waits for an answer.
    services::msgBox(Reason, services::vbExclamation);
}

void frmVelourEdit::prgPlayProgress_MouseDown(int, int, float X, float)
{
    // The click's share of the width becomes the same share of the length: X 100 on a bar 400
    // wide, with a length of 240, seeks to 60. The width test prevents a division by zero.
    if (holdsFile(*ctlVelourPlayer) && prgPlayProgress->width() > 0)
        ctlVelourPlayer->Seek(X / float(prgPlayProgress->width()) * ctlVelourPlayer->Length());
}

void frmVelourEdit::prgPlayProgress_MouseMove(int Button, int Shift, float X, float Y)
{
    // With a button held, moving acts as a press at each new place, so dragging seeks
    // continuously. Moving without a button does nothing.
    if (Button != 0)
        prgPlayProgress_MouseDown(Button, Shift, X, Y);
}

void frmVelourEdit::ctlVelourPlayer_Loaded()
{
    if (mlngEditorMode == emPreviewPlayer) {
        fraNoWaveform->setVisible(true);
        fraNoWaveform->raise();
    } else {
        fraNoWaveform->setVisible(false);
    }
    ctlVelourPlayer->Cue();
}

void frmVelourEdit::ctlVelourPlayer_Unloaded()
{
    lblAudioPart->clear();
    fraNoWaveform->setVisible(false);
    UpdateButtons();
}

void frmVelourEdit::ctlVelourPlayer_PlayEnded()
{
    // The player is cued again, just as after loading.
    ctlVelourPlayer->Cue();
}

void frmVelourEdit::ctlVelourPlayer_StateChanged()
{
    UpdateButtons();
}

void frmVelourEdit::ctlVelourPlayer_PositionChanged()
{
    const float position = ctlVelourPlayer->Position();
    // Only mode 1 stops at the end of the selection. With a start of 10 and a length of 5, the
    // first position reported at 15 or later stops it; a length of 0 lets it run on.
    if (ctlVelourPlayer->State() == Player::vsPlaying && PlayMode == 1 && SelectedLength > 0 &&
        !(position < SelectedStart + SelectedLength)) {
        hovStop_Click();
        // hovStop_Click has just sought back to the selection's start, so showing the position
        // read above would put the display at the old place.
        return;
    }
    UpdatePositionPart(position, true);
}

void frmVelourEdit::connectTransportHandlers()
{
    connect(hovPlayPause, &QAbstractButton::clicked, this, [this] { hovPlayPause_Click(); });
    connect(hovStop, &QAbstractButton::clicked, this, [this] { hovStop_Click(); });
    connect(hovRecord, &QAbstractButton::clicked, this, [this] { hovRecord_Click(); });
    connect(cmdPlayLoop, &QAbstractButton::clicked, this, [this] { cmdPlayLoop_Click(); });
    // Told once the surface's own call has ended.
    connect(ctlEditor, &Surface::RecordingStopped, this, &frmVelourEdit::ctlEditor_RecordingStopped,
            Qt::QueuedConnection);
    const std::pair<int32_t, const char *> entries[] = {{1, "playselected#menu"}, {2, "playthrough#menu"}, {3, "playloop#menu"}};
    // The mode is captured by value, since the loop variable is gone by the time an entry is
    // chosen. Naming it as mode = mode also allows the capture of a structured binding before
    // C++20.
    for (const auto &[mode, key] : entries)
        connect(AudioButton(QString::fromLatin1(key)), &QAction::triggered, this, [this, mode = mode] { SetPlayModeImage(mode); });
    connect(ctlVelourPlayer, &Player::Loaded, this, [this] { ctlVelourPlayer_Loaded(); });
    connect(ctlVelourPlayer, &Player::Unloaded, this, [this] { ctlVelourPlayer_Unloaded(); });
    connect(ctlVelourPlayer, &Player::PlayEnded, this, [this] { ctlVelourPlayer_PlayEnded(); });
    connect(ctlVelourPlayer, &Player::StateChanged, this, [this] { ctlVelourPlayer_StateChanged(); });
    connect(ctlVelourPlayer, &Player::PositionChanged, this, [this] { ctlVelourPlayer_PositionChanged(); });
    // A progress bar has no mouse signals, so its presses and moves have to be picked up by this
    // window's event filter.
    prgPlayProgress->installEventFilter(this);
}

} // namespace desk
