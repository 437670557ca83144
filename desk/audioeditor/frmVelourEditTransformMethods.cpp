// The eleven effects: each fills its frame from the caller's values, shows
// the dialog and writes the values back after an accepted OK.
#include "frmVelourEditTransform.h"

#include "VelourEditFields.h"

#include "frmMain/frmMain.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <memory>

namespace desk {

namespace {

// One use of the dialog: a fresh window over the main window, released with
// the use, after which pending window messages run once.
class Use {
public:
    // The main window becomes the parent, which is what makes showAndConfirm centre the dialog
    // over it.
    Use()
        : form(std::make_unique<frmVelourEditTransform>(MainWindow()))
    {
    }
    ~Use()
    {
        // The dialog goes before the messages are handled, so they run with it already gone. As a
        // Use is a local of the effect methods, this happens on every return, after OK's values
        // have been copied out.
        form.reset();
        QCoreApplication::processEvents();
    }
    frmVelourEditTransform *operator->() const { return form.get(); }

private:
    std::unique_ptr<frmVelourEditTransform> form;
};

// Takes the limits in the order low, high. The effects use it on what goes into a box, so an
// out-of-range argument opens the dialog with a permitted value.
int32_t clamp(int32_t value, int32_t low, int32_t high)
{
    return ql::globalUtility().Clamp(value, low, high);
}

const QString kAmplifyDescription = QStringLiteral(
    "100% = Leave the Volume unchanged\n<100% = Reduce the Volume\n>100% = Increase the Volume");

} // namespace

// Sets the pattern for the other effects: fill, PrepareFrame, show, copy back. The limit applies
// to the box and not to the caller's variable, so a Level of 150 opens as 100; Cancel leaves it at
// 150, while OK without an edit writes 100.
bool frmVelourEditTransform::Normalise(int32_t &Level, bool &RemoveDCBias, int32_t BackColour)
{
    Use form;
    form->setWhole(QStringLiteral("txtNormaliseLevel"), clamp(Level, 1, 100));
    form->chkNormaliseBias->setChecked(RemoveDCBias);
    form->PrepareFrame(form->fraNormalise, QStringLiteral("Normalise"), BackColour);
    if (!form->showAndConfirm())
        return false;
    Level = form->whole(QStringLiteral("txtNormaliseLevel"));
    RemoveDCBias = form->chkNormaliseBias->checkState() != Qt::Unchecked;
    return true;
}

// Uses the same limits as Normalise, and cmdOK_Click checks both boxes with the same test.
bool frmVelourEditTransform::RMSNormalise(int32_t &Level, int32_t BackColour)
{
    Use form;
    form->setWhole(QStringLiteral("txtRMSNormaliseLevel"), clamp(Level, 1, 100));
    form->PrepareFrame(form->fraRMSNormalise, QStringLiteral("RMS Normalise"), BackColour);
    if (!form->showAndConfirm())
        return false;
    Level = form->whole(QStringLiteral("txtRMSNormaliseLevel"));
    return true;
}

// Goes up to 300 because the level is a percentage of the present volume, with 100 leaving it
// unchanged, as the description below the field explains.
bool frmVelourEditTransform::Amplify(int32_t &Level, int32_t BackColour)
{
    Use form;
    form->setWhole(QStringLiteral("txtAmplifyLevel"), clamp(Level, 1, 300));
    form->lblAmplifyDescriptionDesc->setText(kAmplifyDescription);
    form->PrepareFrame(form->fraAmplify, QStringLiteral("Change the Volume"), BackColour);
    if (!form->showAndConfirm())
        return false;
    Level = form->whole(QStringLiteral("txtAmplifyLevel"));
    return true;
}

bool frmVelourEditTransform::MixPaste(int16_t &OriginalLevel, int16_t &NewAudioLevel, int32_t BackColour)
{
    // Both levels are widened to 32 bits for the boxes and narrowed again on the way out.
    Use form;
    form->setWhole(QStringLiteral("txtMixPasteOriginal"), clamp(OriginalLevel, 1, 300));
    form->setWhole(QStringLiteral("txtMixPasteNewAudio"), clamp(NewAudioLevel, 1, 300));
    form->lblMixPasteDescriptionDesc->setText(kAmplifyDescription);
    form->PrepareFrame(form->fraMixPaste, QStringLiteral("Mix Paste"), BackColour);
    if (!form->showAndConfirm())
        return false;
    // The checks of OK keep both within 0 to 300.
    OriginalLevel = static_cast<int16_t>(clamp(form->whole(QStringLiteral("txtMixPasteOriginal")), -32768, 32767));
    // Limiting before the cast keeps a large number from wrapping: 40000 would turn into -25536 by
    // the cast alone, but becomes 32767 here.
    NewAudioLevel = static_cast<int16_t>(clamp(form->whole(QStringLiteral("txtMixPasteNewAudio")), -32768, 32767));
    return true;
}

bool frmVelourEditTransform::DeleteSilence(int32_t &Threshold, int32_t &Attack, int32_t &Release, int32_t BackColour)
{
    // These two lines change the caller's variables before the dialog opens, so a negative time is
    // 0 even after Cancel. Threshold is limited in its box alone and keeps its old value on
    // Cancel.
    Attack = std::max(Attack, 0);
    Release = std::max(Release, 0);
    Use form;
    form->setWhole(QStringLiteral("txtSilenceThreshold"), clamp(Threshold, 0, 100));
    form->setWhole(QStringLiteral("txtSilenceAttack"), Attack);
    form->setWhole(QStringLiteral("txtSilenceRelease"), Release);
    form->PrepareFrame(form->fraDeleteSilence, QStringLiteral("Delete Silence"), BackColour);
    if (!form->showAndConfirm())
        return false;
    Threshold = form->whole(QStringLiteral("txtSilenceThreshold"));
    Attack = form->whole(QStringLiteral("txtSilenceAttack"));
    Release = form->whole(QStringLiteral("txtSilenceRelease"));
    return true;
}

// NewLength is corrected in the caller's variable before the dialog opens. With a CurrentLength of
// 10, a NewLength of 60 becomes 40; with 0.02, four times the length is 0.08 and the result is
// 0.1.
bool frmVelourEditTransform::Stretch(float CurrentLength, float &NewLength, bool &PreservePitch, int32_t BackColour)
{
    // Four times a very short length may be below the shortest new length;
    // the shortest then wins.
    NewLength = static_cast<float>(
        std::max(0.1, ql::globalUtility().ClampReal(NewLength, 0.1, 4.0 * static_cast<double>(CurrentLength))));
    Use form;
    // The pitch choice and the current length go first, so the caution's
    // colour is right when the dialog opens.
    form->chkTimeStretchPreservePitch->setChecked(PreservePitch);
    // More than a display: cmdOK_Click reads this text back to work out the limit of four times
    // the length, so it must be filled before the dialog runs.
    form->lblStretchCurrentLength->setText(decimalText(CurrentLength));
    // Setting the text fires textChanged and so runs the caution's handler, which by now finds the
    // pitch choice and the current length in place.
    form->box(QStringLiteral("txtStretchNewLength"))->setText(decimalText(NewLength));
    form->LoadStretchPresets();
    form->PrepareFrame(form->fraTimeStretch, QStringLiteral("Time Stretch"), BackColour);
    if (!form->showAndConfirm())
        return false;
    NewLength = static_cast<float>(numericValue(form->box(QStringLiteral("txtStretchNewLength"))->text()));
    PreservePitch = form->chkTimeStretchPreservePitch->isChecked();
    return true;
}

// Compress alters the wording of the labels and the tab, nothing else. The limits and the values
// handed back are the same both ways, so the caller must remember which of the two it asked for.
bool frmVelourEditTransform::Compand(int32_t &Threshold, int32_t &Percent, int32_t &Reaction, bool Compress,
                                     int32_t BackColour)
{
    // Changes the caller's value at once, so it holds after Cancel as well.
    Reaction = std::max(Reaction, 0);
    Use form;
    form->lblCompandPercentDesc->setText(QLatin1String(Compress ? "Compress" : "Expand") +
                                         QStringLiteral(" audio by:"));
    form->lblCompandThresholdDesc->setText(QLatin1String(Compress ? "Compression" : "Expansion") +
                                           QStringLiteral(" threshold:"));
    form->setWhole(QStringLiteral("txtCompandThreshold"), clamp(Threshold, 0, 100));
    form->setWhole(QStringLiteral("txtCompandReaction"), Reaction);
    form->setWhole(QStringLiteral("txtCompandPercent"), clamp(Percent, 1, 100));
    form->PrepareFrame(form->fraCompand, QLatin1String(Compress ? "Compress" : "Expand") + QStringLiteral(" Audio"),
                       BackColour);
    if (!form->showAndConfirm())
        return false;
    Threshold = form->whole(QStringLiteral("txtCompandThreshold"));
    Reaction = form->whole(QStringLiteral("txtCompandReaction"));
    Percent = form->whole(QStringLiteral("txtCompandPercent"));
    return true;
}

// The third parameter is left unnamed because nothing here uses it; the caller's variable comes
// back untouched.
bool frmVelourEditTransform::Vibrato(int32_t &Depth, int32_t &Frequency, int32_t & /*Unused*/, int32_t BackColour)
{
    Use form;
    form->setWhole(QStringLiteral("txtVibratoDepth"), clamp(Depth, 1, 100));
    // The one limit here far above 100, since a frequency is not a percentage.
    form->setWhole(QStringLiteral("txtVibratoFrequency"), clamp(Frequency, 1, 99999));
    form->PrepareFrame(form->fraVibrato, QStringLiteral("Vibrato"), BackColour);
    if (!form->showAndConfirm())
        return false;
    Depth = form->whole(QStringLiteral("txtVibratoDepth"));
    Frequency = form->whole(QStringLiteral("txtVibratoFrequency"));
    return true;
}

bool frmVelourEditTransform::PitchShift(int32_t &Rate, int32_t BackColour)
{
    Use form;
    QSlider *rate = form->slider(QStringLiteral("sldPitchRate"));
    // The range is set before the box is filled, so the slider already spans 1 to 200 when the
    // value arrives. A QSlider pulls a value outside its range to the nearer end.
    rate->setMinimum(1);
    rate->setMaximum(200);
    form->setWhole(QStringLiteral("txtPitchRate"), clamp(Rate, 1, 200));
    form->PrepareFrame(form->fraPitch, QStringLiteral("Pitch"), BackColour);
    if (!form->showAndConfirm())
        return false;
    Rate = form->whole(QStringLiteral("txtPitchRate"));
    return true;
}

// Chorus changes the caption of the tab and nothing more; both effects share the frame, the fields
// and the limits.
bool frmVelourEditTransform::Flanger(int32_t &Mix, int32_t &RepeatLevel, int32_t &DelayRate, int32_t &SweepDepth,
                                     int32_t &SweepRate, bool Chorus, int32_t BackColour)
{
    Use form;
    // Mix and DelayRate start from at least 1, while the other three may be 0.
    form->setWhole(QStringLiteral("txtFlangeMix"), clamp(Mix, 1, 100));
    form->setWhole(QStringLiteral("txtFlangeRepeatLevel"), clamp(RepeatLevel, 0, 100));
    form->setWhole(QStringLiteral("txtFlangeDelayRate"), clamp(DelayRate, 1, 100));
    form->setWhole(QStringLiteral("txtFlangeSweepDepth"), clamp(SweepDepth, 0, 100));
    form->setWhole(QStringLiteral("txtFlangeSweepRate"), clamp(SweepRate, 0, 100));
    form->PrepareFrame(form->fraFlanger, QLatin1String(Chorus ? "Chorus" : "Flanger"), BackColour);
    if (!form->showAndConfirm())
        return false;
    Mix = form->whole(QStringLiteral("txtFlangeMix"));
    RepeatLevel = form->whole(QStringLiteral("txtFlangeRepeatLevel"));
    DelayRate = form->whole(QStringLiteral("txtFlangeDelayRate"));
    SweepDepth = form->whole(QStringLiteral("txtFlangeSweepDepth"));
    SweepRate = form->whole(QStringLiteral("txtFlangeSweepRate"));
    return true;
}

// Here Mix may be 0, unlike in Flanger, but the time may not: a DelayTime of 0 opens as 1.
bool frmVelourEditTransform::Delay(int32_t &Mix, int32_t &RepeatLevel, int32_t &DelayTime, int32_t BackColour)
{
    Use form;
    form->setWhole(QStringLiteral("txtDelayMix"), clamp(Mix, 0, 100));
    form->setWhole(QStringLiteral("txtDelayRepeatLevel"), clamp(RepeatLevel, 0, 100));
    form->setWhole(QStringLiteral("txtDelayTimems"), clamp(DelayTime, 1, 10000));
    form->PrepareFrame(form->fraDelay, QStringLiteral("Delay"), BackColour);
    if (!form->showAndConfirm())
        return false;
    // Reached after an accepted OK alone, so a cancelled dialog leaves all three of the caller's
    // values as they were.
    Mix = form->whole(QStringLiteral("txtDelayMix"));
    RepeatLevel = form->whole(QStringLiteral("txtDelayRepeatLevel"));
    DelayTime = form->whole(QStringLiteral("txtDelayTimems"));
    return true;
}

} // namespace desk
