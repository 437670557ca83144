// Hearing the parts of a cart its timing points mark (intro, hook, end),
// the timing shortcuts, and the extro found in the cart's stored audio.
#include "frmVelourEdit.h"

#include "VelourEditTiming.h"

#include "copy/cCopyAudioFileNCT.h"
#include "run/ProgramObjects.h"
#include "utility/TimeText.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"
#include "waveform/uWaveform.h"

#include <QLineEdit>
#include <algorithm>
#include <memory>

namespace desk {

namespace {

using Player = playout::uVelourPlayer4;

// Puts the play position and the selection on the section, then plays the
// selection. The preview player is placed only while it holds audio; the
// play request goes out either way.
void playSection(frmVelourEdit &window, float start, float end, float duration)
{
    const auto &item = *window.mclsAudioInformation;
    if (window.EditorMode() == emFullEditor) {
        auto &cursor = window.ctlEditor->Cursor();
        const auto samples = [&](float seconds) { return cursor.MsToSamples(velourtiming::SecondsToMs(seconds)); };
        cursor.setHasSelection(true);
        cursor.setPosition(samples(start));
        cursor.setSelectionStart(samples(start));
        cursor.setSelectionEnd(samples(end));
    } else if (window.ctlVelourPlayer->State() != Player::vsClosed) {
        if (window.EditorMode() == emWaveformView) {
            float from = start;
            window.ctlWaveForm->Select(from, duration, true);
        }
        window.ctlVelourPlayer->Seek(std::clamp(start, 0.0f, std::max(0.0f, item.AudioEnd())));
        window.ctlVelourPlayer->setLoopEnabled(false);
    }
    window.SetPlayModeImage(1);
    window.PlayAudio();
}

} // namespace

void frmVelourEdit::hovPlayIntro_Click()
{
    if (!mclsAudioInformation)
        return;
    const auto &item = *mclsAudioInformation;
    playSection(*this, item.IntroStart(), item.IntroEnd(), item.IntroDuration());
}

void frmVelourEdit::hovPlayHook_Click()
{
    if (!mclsAudioInformation)
        return;
    const auto &item = *mclsAudioInformation;
    playSection(*this, item.HookStart(), item.HookEnd(), item.HookDuration());
}

void frmVelourEdit::hovPlayEnding_Click()
{
    if (!mclsAudioInformation)
        return;
    const auto &item = *mclsAudioInformation;
    // An extro before the end is heard with two seconds in front of it; one
    // at the end (nothing marked) gives the last fifteen seconds.
    const float extro = item.Extro();
    const bool extroBeforeEnd = float(double(item.AudioEnd()) - 0.1) > extro;
    SeekPosition(extroBeforeEnd ? extro - 2.0f : extro - 15.0f);
    PlayAudio();
}

void frmVelourEdit::hovKeyboardHelp_Click()
{
    const QString tab = QStringLiteral("\t");
    QStringList lines = {
        QStringLiteral("There are several keyboard shortcuts for setting Timing:"),
        QString(),
        tab + QStringLiteral("<CTRL>+S : Hear Intro Start"),
    };
    if (mbExtendedTimings)
        lines << tab + QStringLiteral("<CTRL>+M : Hear Intro Mid");
    lines << tab + QStringLiteral("<CTRL>+E : Hear Intro End") << tab + QStringLiteral("<CTRL>+H : Hear Hook Start")
          << tab + QStringLiteral("<CTRL>+I : Hear entire Intro")
          << tab + QStringLiteral("<CTRL>+J : Hear entire Hook ") << tab + QStringLiteral("<CTRL>+K : Hear Hook End")
          << tab + QStringLiteral("<CTRL>+O : Hear Extro") << QString()
          << QStringLiteral("(Note: Pressing <ALT> insead of <CTRL> will SET the item )") << QString()
          << tab + QStringLiteral("<CTRL>+< : Nudge the selected timing earlier")
          << tab + QStringLiteral("<CTRL>+> : Nudge the selected timing later")
          << tab + QStringLiteral("<CTRL>+P : Play from the selected timing");
    services::msgBox(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), services::vbInformation);
}

void frmVelourEdit::hovAutoExtro_Click()
{
    if (!mclsAudioInformation)
        return;
    // The scan reads the file as stored: edits in the full editor are saved
    // first. The previews hold no edits of their own, so they never ask.
    if (mlngEditorMode == emFullEditor && bAudioEdited) {
        const int answer =
            services::msgBox(QStringLiteral("Your changes must be saved before the Extro can be determined.\n\n"
                                            "Would you like your Cart to be saved now?"),
                             services::vbQuestion | services::vbYesNo | services::vbDefaultButton1);
        if (answer != services::vbYes || !SaveItem())
            return;
    }
    const auto &store = programObjects().DuzoRazAudio;
    const auto wall = store ? store->DarirarerSettings() : nullptr;
    const float level = wall ? float(wall->AutoExtroLevel()) : 0.0f;

    setCopyAudio(std::make_shared<cCopyAudioFileNCT>());
    clsCopyAudio->setCopyDescription(QStringLiteral("Finding Extro..."));
    float position = 0;
    bool cancelled = false;
    const int32_t result = clsCopyAudio->AutoFindExtro(mclsAudioInformation->FileName(), level, position, cancelled);
    // The field's own change handling stores the time as the extro.
    if (result == 0 && position > 0)
        mtxtTiming[7]->setText(ql::formatSeconds(position, ql::tsHundredths));
    HideProgress();
    setCopyAudio(nullptr);
}

} // namespace desk
