// The audio toolbar's single entry: every command stops the surface's
// playback, runs by its key and gives the surface the focus back. The
// commands without parameters live here; silence, noise and the effects in
// frmVelourEditEffects.cpp.
#include "frmVelourEdit.h"

#include "audioeditor/AudioEditor2.h"

#include <QVariant>
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

namespace desk {

namespace {

// Runs the audio toolbar's commands by key. ProcessAudioButton stops the surface, matches the
// lower-cased key and calls a window method, an effect or a transform of the surface; transforms
// first pass through StartAudioEdit, and their return codes go to AudioEditResult. Along the way
// RecordStep tells an optional recorder which steps are taken and with what values. That recorder
// is a single static object shared by all editor windows, so setting it in one place affects every
// window.
frmVelourEdit::CommandRecorder &recorder()
{
    static frmVelourEdit::CommandRecorder current;
    return current;
}

// The telephone band, 300 Hz up to 3000 Hz: the filter's centre half-way,
// all of the sound filtered.
constexpr float kTelephoneCentre = 300 + 2700 / 2;
constexpr float kTelephoneMix = 100;

} // namespace

void frmVelourEdit::setCommandRecorder(CommandRecorder recorder_)
{
    // The new recorder replaces the former one; an empty one turns recording off, as RecordStep
    // tests it before each call.
    recorder() = std::move(recorder_);
}

void frmVelourEdit::RecordStep(const QString &step, const QVariantList &values)
{
    if (recorder())
        recorder()(step, values);
}

void frmVelourEdit::StartAudioEdit(const QString &Description)
{
    // The audio is marked as edited and the toolbar disabled before the transform runs, when its
    // result is not yet known.
    SetAudioEdited();
    DisableAudioToolbar();
    ShowProgress(Description);
}

namespace {

QString commandAction(const QString &Key)
{
    // Used for both bad return codes and exceptions, so both describe a command alike: the key
    // "erase" gives running the audio command "erase".
    return QStringLiteral("running the audio command \"") + Key + QLatin1Char('"');
}

} // namespace

bool frmVelourEdit::AudioEditResult(const QString &Key, int32_t rc)
{
    return SurfaceResult(commandAction(Key), rc);
}

int32_t frmVelourEdit::Unfitted(const char *Step, const QVariantList &Values, const std::function<int32_t()> &Call)
{
    controls::EditorTransforms &transforms = ctlEditor->Transforms();
    RecordStep(QStringLiteral("EditorTransforms::ProcessOption"), {false});
    // The option is off for this one call only. Afterwards it is set to true, not to whatever it
    // was before, and the call's code is kept in rc until then.
    transforms.setProcessOption(false);
    RecordStep(QStringLiteral("EditorTransforms::") + QString::fromLatin1(Step), Values);
    const int32_t rc = Call();
    RecordStep(QStringLiteral("EditorTransforms::ProcessOption"), {true});
    transforms.setProcessOption(true);
    return rc;
}

void frmVelourEdit::ProcessAudioButton(const QString &ButtonKey)
{
    controls::EditorCursor &cursor = ctlEditor->Cursor();
    controls::EditorTransforms &transforms = ctlEditor->Transforms();
    // Measured before any command can change the audio, for the silence and noise command; a
    // length of 0 or 1 counts as empty.
    const bool bWasEmpty = cursor.AudioLength() <= 1;
    if (ctlEditor->State() != controls::AudioEditor2::esStopped) {
        RecordStep(QStringLiteral("Stop"));
        ctlEditor->Stop();
    }
    // Keys are compared in lower case, so "FadeIn" and "fadein" are the same command. An unknown
    // key runs nothing, but playback has been stopped and the focus still returns to the surface.
    const QString key = ButtonKey.toLower();

    const auto play = [&](int32_t mode) {
        // Playback still reported after the stop above is paused first, so that PlayAudio does not
        // start on top of it.
        if (IsPlaying()) {
            RecordStep(QStringLiteral("PauseOrResume"));
            PauseOrResume();
        }
        // Mode 0 means keep the present play mode: "playmode" passes 0, while "playselected",
        // "playthrough" and "playloop" set 1, 2 and 3.
        if (mode) {
            RecordStep(QStringLiteral("SetPlayModeImage"), {mode});
            SetPlayModeImage(mode);
        }
        RecordStep(QStringLiteral("PlayAudio"));
        PlayAudio();
    };
    const auto member = [this](const char *name, void (frmVelourEdit::*call)()) {
        RecordStep(QString::fromLatin1(name));
        (this->*call)();
    };
    const auto oneOf = [&key](std::initializer_list<const char *> keys) {
        return std::any_of(keys.begin(), keys.end(), [&key](const char *k) { return key == QLatin1String(k); });
    };
    // A whole-selection operation of the surface after the edit start.
    const auto transform = [&](const QString &description, const char *name, const QVariantList &values,
                               const std::function<int32_t()> &call) {
        // The start comes before call() is run in the last line, so the progress text is already
        // set when the surface begins its work.
        StartAudioEdit(description);
        RecordStep(QStringLiteral("EditorTransforms::") + QString::fromLatin1(name), values);
        AudioEditResult(key, call());
    };
    const auto fade = [&](const QString &description, float from, float to) {
        StartAudioEdit(description);
        // A fade is given as levels from start to end, 0 to 100 for fading in and 100 to 0 for
        // fading out, and runs with the process option off.
        AudioEditResult(key, Unfitted("Fade", {from, to}, [&] { return transforms.Fade(from, to); }));
    };

    // Set when a command returns false, which means the focus is not to be moved to the surface.
    // An exception leaves it false, so the focus is still given back after a failure.
    bool leftEarly = false;
    try {
        if (key == QLatin1String("playmode")) {
            play(0);
        } else if (key == QLatin1String("playselected")) {
            play(1);
        } else if (key == QLatin1String("playloop")) {
            play(3);
        } else if (key == QLatin1String("playthrough")) {
            play(2);
        } else if (key == QLatin1String("undo")) {
            member("AudioUndo", &frmVelourEdit::AudioUndo);
        } else if (key == QLatin1String("redo")) {
            member("AudioRedo", &frmVelourEdit::AudioRedo);
        } else if (key == QLatin1String("cut")) {
            member("AudioCut", &frmVelourEdit::AudioCut);
        } else if (key == QLatin1String("copy")) {
            member("AudioCopy", &frmVelourEdit::AudioCopy);
        } else if (key == QLatin1String("exportsectiontowav")) {
            RecordStep(QStringLiteral("ExportSectionToFile"));
            QString file;
            // Both values are only there to be filled in; the outcome of the export does not
            // affect what follows.
            bool exported = false;
            ExportSectionToFile(file, exported);
        } else if (key == QLatin1String("exportsectiontohditem")) {
            RecordStep(QStringLiteral("ExportSectionToCart"));
            bool exported = false;
            ExportSectionToCart(exported);
        } else if (key == QLatin1String("exportsectiontopad")) {
            member("ExportSectionToPad", &frmVelourEdit::ExportSectionToPad);
        } else if (key == QLatin1String("paste")) {
            member("AudioPaste", &frmVelourEdit::AudioPaste);
        } else if (key == QLatin1String("delete")) {
            member("AudioDeleteSelection", &frmVelourEdit::AudioDeleteSelection);
        } else if (key == QLatin1String("erase")) {
            transform(QStringLiteral("Erasing..."), "Erase", {}, [&] { return transforms.Erase(); });
        } else if (oneOf({"silence", "noise"})) {
            leftEarly = !InsertSilenceOrNoise(key == QLatin1String("noise"), bWasEmpty);
        } else if (key == QLatin1String("reverse")) {
            transform(QStringLiteral("Reversing..."), "Reverse", {}, [&] { return transforms.Reverse(); });
        } else if (oneOf({"amplify", "normalise", "vibrato", "compress", "expand", "delay", "flanger", "chorus"})) {
            RunEffect(key);
        } else if (key == QLatin1String("telephone")) {
            // The centre works out as 300 + 2700 / 2 = 1650 Hz. The recorder is given the same two
            // values as the filter.
            transform(QStringLiteral("Filtering..."), "BandFilter", {kTelephoneCentre, kTelephoneMix},
                      [&] { return transforms.BandFilter(kTelephoneCentre, kTelephoneMix); });
        } else if (oneOf({"deletesilence", "timestretch", "pitchshift"})) {
            RunEffect(key);
        } else if (key == QLatin1String("fadein")) {
            fade(QStringLiteral("Fade in..."), 0, 100);
        } else if (key == QLatin1String("fadeout")) {
            fade(QStringLiteral("Fade out..."), 100, 0);
        } else if (key == QLatin1String("stereo")) {
            // Every channel takes part in the edits again.
            controls::EditorChannels &channels = ctlEditor->Channels();
            for (int32_t channel = 1; channel <= channels.Count(); ++channel) {
                // The current channel must be set first, because the two calls after it act on
                // that channel. Channels count from 1, and the last one stays current when the
                // loop ends.
                channels.setCurrent(channel);
                channels.setSelected(true);
                channels.setEnabled(true);
            }
            RecordStep(QStringLiteral("EditorChannels"), {channels.Count()});
        } else if (key == QLatin1String("audioformat")) {
            RecordStep(QStringLiteral("ConvertCartAudioFormat"));
            // False comes back when there is no item, the save is declined or fails, the format
            // choice is cancelled or the file already has the format. Once the cart has been
            // released the answer is true, even if the conversion failed and the old file was
            // reopened.
            leftEarly = !ConvertCartAudioFormat();
        } else if (key == QLatin1String("rmsnormalise")) {
            RecordStep(QStringLiteral("RMSNormaliseCart"));
            // False here means no item or no save. Declining the level dialog returns true, so the
            // surface gets the focus.
            leftEarly = !RMSNormaliseCart();
        }
    } catch (const std::exception &error) {
        // A thrown error is reported with the same wording as a bad return code, and control then
        // goes on to the focus step below.
        SurfaceFailed(commandAction(key), QString::fromLocal8Bit(error.what()));
    }
    if (!leftEarly) {
        RecordStep(QStringLiteral("FocusEditor"));
        FocusEditor();
    }
}

} // namespace desk
