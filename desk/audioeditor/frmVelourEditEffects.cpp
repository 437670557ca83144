// The audio toolbar's commands with parameters: silence and noise of a typed
// length, and the effects set in the effect dialog. Every parameter starts
// from what the logged-on user chose last time (held within its range) and
// is kept again once the user has confirmed it; without a user the built-in
// values are used and nothing is kept.
#include "frmVelourEdit.h"

#include "VelourEditFields.h"
#include "VelourEditTiming.h"
#include "frmVelourEditTransform.h"

#include "audioeditor/AudioEditor2.h"
#include "copy/VelourCompress.h"
#include "graphics/ColourRenderer.h"
#include "run/ProgramObjects.h"
#include "services/Interaction.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "vb/VbMath.h"
#include "widgets/windows/GoodInputBox.h"

#include "directory/DirectoryUser.h"

#include <QVariant>
#include <initializer_list>
#include <memory>
#include <vector>

namespace desk {

namespace {

using Transforms = controls::EditorTransforms;

// The limits of a typed length, in seconds. They hold the remembered length before it is proposed,
// and a typed one outside them is refused. The message of that refusal spells both out and has to
// be changed with them.
constexpr float kShortestInsert = 0.001f;
constexpr float kLongestInsert = 1500;
constexpr float kDefaultInsert = 1.5f;

// One remembered whole-number parameter: its setting, the value without a
// stored one, the range it is held in before it is shown, and the default
// it is stored with.
struct Setting {
    const char *name;
    int32_t fallback;
    int32_t low;
    int32_t high;
    int32_t storedDefault;
};

// The parameters of one command, read when made and stored on request, in
// the order given.
class Remembered {
public:
    Remembered(std::initializer_list<Setting> settings)
        : m_settings(settings)
        , m_user(loggedOnUser())
    {
        // Fills m_values in step with m_settings, so p[0] belongs to the first setting listed.
        // Changing the order of a command's list means changing its indices too.
        for (const Setting &setting : m_settings) {
            int32_t value = setting.fallback;
            // The stored value is read as text, rounded and then held in the range: a stored 5000
            // for the amplify percentage, which runs from 1 to 2000, is shown as 2000. Without a
            // user the built-in value is used unclamped, so it has to lie in the range itself.
            if (m_user)
                value = ql::globalUtility().Clamp(
                    ql::vbRoundToInt(numericValue(m_user->Preferences()
                                                      .GetValue(QString::fromLatin1(setting.name), setting.fallback)
                                                      .toString())),
                    setting.low, setting.high);
            m_values.push_back(value);
        }
    }
    // Hands out a reference, so a dialog can change the value in place and store() then writes the
    // changed one. The index is not checked.
    int32_t &operator[](size_t index) { return m_values[index]; }
    void store() const
    {
        if (!m_user)
            return;
        for (size_t i = 0; i < m_settings.size(); ++i)
            m_user->Preferences().SetValue(QString::fromLatin1(m_settings[i].name), m_values[i],
                                           m_settings[i].storedDefault);
    }
    const std::shared_ptr<directory::DirectoryUser> &user() const { return m_user; }

private:
    std::vector<Setting> m_settings;
    // Taken once, when the object is made, so the values go back to the user they were read from
    // even if the log-on changes while the dialog is open.
    std::shared_ptr<directory::DirectoryUser> m_user;
    std::vector<int32_t> m_values;
};

// Needs a user: the pointer is used unchecked, so callers test it first. The result is not held in
// a range; each caller does that with its own limits.
float readSeconds(const std::shared_ptr<directory::DirectoryUser> &user, const char *name, float fallback)
{
    return float(numericValue(user->Preferences().GetValue(QString::fromLatin1(name), fallback).toString()));
}

void storeSeconds(const std::shared_ptr<directory::DirectoryUser> &user, const char *name, float value,
                  float storedDefault)
{
    user->Preferences().SetValue(QString::fromLatin1(name), decimalText(value), decimalText(storedDefault));
}

// The values of the threshold and of its level for the transforms.
int32_t levelOf(int32_t percent)
{
    return VelourCompress::PercentToLevel(float(percent));
}

} // namespace

// Asks for a length and inserts that much silence; for noise it then fills in the noise as a
// second step. False means that nothing was started, because the box was cancelled or the length
// refused. True means that the edit was begun, even if the surface then reported a failure.
bool frmVelourEdit::InsertSilenceOrNoise(bool Noise, bool bWasEmpty)
{
    const QString key = Noise ? QStringLiteral("noise") : QStringLiteral("silence");
    const char *setting = Noise ? "EditorInsertNoise" : "EditorInsertSilence";
    const auto user = loggedOnUser();
    float duration = kDefaultInsert;
    if (user)
        duration = float(
            ql::globalUtility().ClampReal(readSeconds(user, setting, kDefaultInsert), kShortestInsert, kLongestInsert));

    // The proposal is written with "." as the point, as the answer is read.
    QString typed;
    RecordStep(QStringLiteral("GoodInputBox"), {decimalText(duration)});
    const bool cancelled =
        ql::GoodInputBox(Noise ? QStringLiteral("What duration of noise (in seconds) do you want to insert?")
                               : QStringLiteral("What duration of silence (in seconds) do you want to insert?"),
                         Noise ? QStringLiteral("Insert Noise") : QStringLiteral("Insert Silence"),
                         decimalText(duration), 0, typed, nullptr, QString(), true, ql::kButtonFaceColour);
    if (cancelled)
        return false;
    duration = float(numericValue(typed));
    // A typed length is refused, not moved to the nearest limit. The test comes before the
    // storing, so an unusable answer does not replace the remembered length.
    if (duration < kShortestInsert || duration > kLongestInsert) {
        services::msgBox(QStringLiteral("You must enter a duration from 0.001 to 1500"), services::vbExclamation);
        return false;
    }
    if (user)
        storeSeconds(user, setting, duration, kDefaultInsert);

    StartAudioEdit(Noise ? QStringLiteral("Inserting...") : QStringLiteral("Inserting Silence..."));
    const auto ms = velourtiming::SecondsToMs(duration);
    Transforms &transforms = ctlEditor->Transforms();
    if (!Noise) {
        RecordStep(QStringLiteral("EditorTransforms::InsertSilence"), {qlonglong(ms)});
        if (AudioEditResult(key, transforms.InsertSilence(ms)) && bWasEmpty) {
            RecordStep(QStringLiteral("ZoomFull"));
            ctlEditor->ZoomFull();
        }
        return true;
    }
    // Opens the bracket that makes one undo step of silence and noise. Each path from here has to
    // reach EndInsert once: directly when the silence fails or the noise is not running on the
    // worker, otherwise when AudioChanged arrives.
    ctlEditor->BeginInsert();
    RecordStep(QStringLiteral("EditorTransforms::InsertSilence"), {qlonglong(ms)});
    if (!AudioEditResult(key, transforms.InsertSilence(ms))) {
        ctlEditor->EndInsert();
        return true;
    }
    // The silence's own change has just refreshed the buttons: the noise is
    // still to come.
    DisableAudioToolbar();
    ShowProgress(QStringLiteral("Noise..."));
    RecordStep(QStringLiteral("EditorTransforms::FillNoise"), {0.0f, 1});
    // No position or length is passed, so the noise depends on where the insertion has left the
    // surface, and the two calls cannot change places. The connection below is single-shot, so
    // that the AudioChanged of a later edit does not call EndInsert again.
    const bool filling = AudioEditResult(key, transforms.FillNoise(0.0f, 1));
    // The noise is written on the worker: the bracket closes when it has
    // arrived, so that one undo takes out silence and noise together.
    if (filling && ctlEditor->State() == controls::AudioEditor2::esBusy)
        connect(
            ctlEditor, &controls::AudioEditor2::AudioChanged, ctlEditor, [editor = ctlEditor] { editor->EndInsert(); },
            Qt::SingleShotConnection);
    else
        ctlEditor->EndInsert();
    if (filling && bWasEmpty) {
        RecordStep(QStringLiteral("ZoomSelection"));
        ctlEditor->ZoomSelection();
    }
    return true;
}

// Each branch goes the same way: read the remembered values, show the dialog, leave on a cancel,
// store, then start the edit and call the transform. Storing after the dialog keeps the old values
// on a cancel; storing before the edit keeps the new ones whatever its result. A key that matches
// no branch does nothing.
void frmVelourEdit::RunEffect(const QString &Key)
{
    Transforms &transforms = ctlEditor->Transforms();
    const auto backColour = [this] { return ql::qColorToOleColour(clsRenderer->BackgroundColour()); };
    const auto dialog = [](const char *method, const QVariantList &values) {
        RecordStep(QStringLiteral("frmVelourEditTransform::") + QString::fromLatin1(method), values);
    };
    // The edit start and the surface's call, whose values are recorded as
    // they are passed.
    const auto apply = [&](const QString &description, const char *name, const QVariantList &values,
                           const std::function<int32_t()> &call) {
        // The transform comes in as a function because it has to run after StartAudioEdit and the
        // recording. Passing its result instead would run it while the arguments are being worked
        // out, before either.
        StartAudioEdit(description);
        RecordStep(QStringLiteral("EditorTransforms::") + QString::fromLatin1(name), values);
        AudioEditResult(Key, call());
    };
    const auto number = [](int32_t value) { return QString::number(value); };

    if (Key == QLatin1String("amplify")) {
        Remembered p{{"EditorAmplifyPercentage", 100, 1, 2000, 100}};
        dialog("Amplify", {p[0]});
        if (!frmVelourEditTransform::Amplify(p[0], backColour()))
            return;
        p.store();
        StartAudioEdit(QStringLiteral("Amplifying by ") + number(p[0]) + QStringLiteral("%..."));
        // Amplify goes through Unfitted instead of apply, which is why this branch calls
        // StartAudioEdit itself.
        AudioEditResult(Key, Unfitted("Amplify", {float(p[0])}, [&] { return transforms.Amplify(float(p[0])); }));
    } else if (Key == QLatin1String("normalise")) {
        Remembered p{{"EditorNormalisePercentage", 100, 1, 100, 100}};
        // Not among the remembered settings: it starts as false each time the dialog is opened.
        bool removeDCBias = false;
        dialog("Normalise", {p[0], removeDCBias});
        if (!frmVelourEditTransform::Normalise(p[0], removeDCBias, backColour()))
            return;
        p.store();
        apply(QStringLiteral("Normalising to ") + number(p[0]) + QStringLiteral("%..."), "Normalise",
              {float(p[0]), removeDCBias}, [&] { return transforms.Normalise(float(p[0]), removeDCBias); });
    } else if (Key == QLatin1String("vibrato")) {
        Remembered p{{"EditorVibratoLevel", 100, 1, 100, 100}, {"EditorVibratoFrequency", 10, 1, 99999, 10}};
        // The dialog takes a third value that this command has no use for: it is neither stored
        // nor passed on, and the transform gets a fixed 0.
        int32_t unused = 0;
        dialog("Vibrato", {p[0], p[1], unused});
        if (!frmVelourEditTransform::Vibrato(p[0], p[1], unused, backColour()))
            return;
        p.store();
        apply(number(p[1]) + QStringLiteral("hz Vibrato..."), "Vibrato", {float(p[0]), float(p[1]), 0},
              [&] { return transforms.Vibrato(float(p[0]), float(p[1]), 0); });
    } else if (Key == QLatin1String("compress") || Key == QLatin1String("expand")) {
        // Both commands share one dialog and one order of values (threshold, percent, attack in
        // milliseconds) but have their own settings, so the values of one do not turn up in the
        // other.
        const bool compress = Key == QLatin1String("compress");
        Remembered p = compress ? Remembered{{"EditorCompressThreshold", 60, 1, 100, 60},
                                             {"EditorCompressPercent", 50, 1, 100, 50},
                                             {"EditorCompressAttackMs", 100, 1, 99999, 100}}
                                : Remembered{{"EditorExpandThreshold", 60, 1, 100, 60},
                                             {"EditorExpandPercent", 50, 1, 100, 50},
                                             {"EditorExpandAttackMs", 100, 1, 99999, 100}};
        dialog("Compand", {p[0], p[1], p[2], compress});
        if (!frmVelourEditTransform::Compand(p[0], p[1], p[2], compress, backColour()))
            return;
        p.store();
        // The threshold is shown and stored as a percentage; only the transform gets the converted
        // level. p itself stays unchanged.
        const auto level = float(levelOf(p[0]));
        if (compress)
            apply(QStringLiteral("Compressing..."), "Compress", {level, float(p[1]), float(p[2])},
                  [&] { return transforms.Compress(level, float(p[1]), float(p[2])); });
        else
            apply(QStringLiteral("Expanding..."), "Expand", {level, float(p[1]), float(p[2])},
                  [&] { return transforms.Expand(level, float(p[1]), float(p[2])); });
    } else if (Key == QLatin1String("delay")) {
        Remembered p{{"EditorDelayMix", 75, 0, 100, 75},
                     {"EditorDelayLevel", 60, 1, 100, 60},
                     {"EditorDelayTimeMs", 50, 1, 99999, 50}};
        dialog("Delay", {p[0], p[1], p[2]});
        if (!frmVelourEditTransform::Delay(p[0], p[1], p[2], backColour()))
            return;
        p.store();
        // The transform takes the time first, the dialog takes it last: the built-in 75, 60 and 50
        // are passed on as 50, 75 and 60.
        apply(QStringLiteral("Delaying..."), "Delay", {float(p[2]), float(p[0]), float(p[1])},
              [&] { return transforms.Delay(float(p[2]), float(p[0]), float(p[1])); });
    } else if (Key == QLatin1String("flanger") || Key == QLatin1String("chorus")) {
        const bool chorus = Key == QLatin1String("chorus");
        // Mix, repeat level, delay rate, sweep depth, sweep rate.
        Remembered p = chorus ? Remembered{{"EditorChorusMix", 60, 0, 100, 60},
                                           {"EditorChorusRepeatLevel", 0, 0, 100, 50},
                                           {"EditorChorusRate", 20, 0, 100, 20},
                                           {"EditorChorusSweepDepth", 50, 0, 100, 50},
                                           {"EditorChorusSweepLevel", 50, 0, 100, 50}}
                              : Remembered{{"EditorFlangerMix", 75, 0, 100, 75},
                                           {"EditorFlangerRepeatLevel", 50, 0, 100, 50},
                                           {"EditorFlangerRate", 5, 0, 100, 5},
                                           {"EditorFlangerSweepDepth", 50, 0, 100, 50},
                                           {"EditorFlangerSweepLevel", 50, 0, 100, 50}};
        dialog("Flanger", {p[0], p[1], p[2], p[3], p[4], chorus});
        if (!frmVelourEditTransform::Flanger(p[0], p[1], p[2], p[3], p[4], chorus, backColour()))
            return;
        p.store();
        // The transform's order differs from that of the settings: delay rate, mix, repeat level,
        // sweep depth, sweep rate and a fixed 0. The flanger's built-in 75, 50, 5, 50, 50 thus
        // becomes 5, 75, 50, 50, 50, 0. This list is only recorded; the calls below spell the same
        // order out again and have to be changed with it.
        const QVariantList values{float(p[2]), float(p[0]), float(p[1]), float(p[3]), float(p[4]), 0};
        if (chorus)
            apply(QStringLiteral("Chorus..."), "Chorus", values, [&] {
                return transforms.Chorus(float(p[2]), float(p[0]), float(p[1]), float(p[3]), float(p[4]), 0);
            });
        else
            apply(QStringLiteral("Flanging..."), "Flanger", values, [&] {
                return transforms.Flanger(float(p[2]), float(p[0]), float(p[1]), float(p[3]), float(p[4]), 0);
            });
    } else if (Key == QLatin1String("deletesilence")) {
        // Unlike in the compress settings, 0 is allowed for all three. The upper limit of the two
        // times, 1 << 20, is 1048576 milliseconds, about 17 and a half minutes.
        Remembered p{{"EditorDeleteSilenceThreshold", 60, 0, 100, 60},
                     {"EditorDeleteSilenceAttackms", 100, 0, 1 << 20, 100},
                     {"EditorDeleteSilenceReleasems", 25, 0, 1 << 20, 25}};
        dialog("DeleteSilence", {p[0], p[1], p[2]});
        if (!frmVelourEditTransform::DeleteSilence(p[0], p[1], p[2], backColour()))
            return;
        p.store();
        const auto level = float(levelOf(p[0]));
        apply(QStringLiteral("Deleting Silence..."), "DeleteSilence", {level, float(p[1]), float(p[2])},
              [&] { return transforms.DeleteSilence(level, float(p[1]), float(p[2])); });
    } else if (Key == QLatin1String("timestretch")) {
        const char *lengthSetting = "EditorTimeStretchNewLength";
        const char *pitchSetting = "EditorTimeStretchPreservePitch";
        const auto user = loggedOnUser();
        float newLength = SelectedLength;
        bool preservePitch = false;
        if (user) {
            // The upper limit depends on the selection: for 10 seconds of audio a remembered
            // length may be at most 40 seconds.
            newLength = float(
                velourtiming::ClampTiming(readSeconds(user, lengthSetting, -1), 0.1, 4.0 * double(SelectedLength)));
            preservePitch =
                numericValue(user->Preferences().GetValue(QString::fromLatin1(pitchSetting), 0).toString()) != 0;
        }
        const float currentLength = SelectedLength;
        dialog("Stretch", {currentLength, newLength, preservePitch});
        if (!frmVelourEditTransform::Stretch(currentLength, newLength, preservePitch, backColour()))
            return;
        if (user) {
            storeSeconds(user, lengthSetting, newLength, -1);
            user->Preferences().SetValue(QString::fromLatin1(pitchSetting), preservePitch ? 1 : 0, 0);
        }
        // The surface takes a rate, not a length, so a shorter result needs a higher percentage:
        // 10 seconds brought to 8 give 125, brought to 20 they give 50. It is worked out before
        // the edit starts and changes the audio.
        const float percent = SelectedLength / newLength * 100.0f;
        if (preservePitch)
            apply(QStringLiteral("Time Stretching..."), "ChangeTempo", {percent},
                  [&] { return transforms.ChangeTempo(percent); });
        else
            apply(QStringLiteral("Time Stretching..."), "ChangeSpeed", {percent},
                  [&] { return transforms.ChangeSpeed(percent); });
    } else if (Key == QLatin1String("pitchshift")) {
        Remembered p{{"EditorPitchShiftNewRate", 150, 1, 200, -1}};
        dialog("PitchShift", {p[0]});
        if (!frmVelourEditTransform::PitchShift(p[0], backColour()))
            return;
        p.store();
        // The transform gets the dialog's value turned round: 1 becomes 200, the built-in 150
        // becomes 51 and 200 becomes 1. What is stored is the dialog's value, not this one.
        const auto rate = float(201 - p[0]);
        apply(QStringLiteral("Pitch Shifting..."), "ChangePitch", {rate}, [&] { return transforms.ChangePitch(rate); });
    }
}

} // namespace desk
