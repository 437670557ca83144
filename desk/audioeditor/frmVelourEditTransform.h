#pragma once
// The modal dialog in which the audio editor's user sets the parameters of
// one effect. Each method shows the frame of its effect filled from the
// caller's values, waits for OK or Cancel and writes the values back only
// after an accepted OK; a few corrections reach the caller at once. Every
// call works on a new dialog, so each use starts from the design state. The
// time-stretch frame also keeps the user's presets.

#include "VelourEditStretchPresets.h"

#include <QDialog>
#include <QHash>
#include <cstdint>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace desk {

class EffectFieldRules;

class frmVelourEditTransform : public QDialog {
    Q_OBJECT
public:
    explicit frmVelourEditTransform(QWidget *owner = nullptr);
    ~frmVelourEditTransform() override;

    // The effects. True when the user confirmed with OK. BackColour is an OLE
    // colour, the background of the dialog.
    static bool Normalise(int32_t &Level, bool &RemoveDCBias, int32_t BackColour);
    static bool RMSNormalise(int32_t &Level, int32_t BackColour);
    static bool Amplify(int32_t &Level, int32_t BackColour);
    static bool MixPaste(int16_t &OriginalLevel, int16_t &NewAudioLevel, int32_t BackColour);
    // A negative Attack or Release is 0 at once, whatever the user then does.
    static bool DeleteSilence(int32_t &Threshold, int32_t &Attack, int32_t &Release, int32_t BackColour);
    // NewLength is limited to 0.1 .. 4 x CurrentLength at once.
    static bool Stretch(float CurrentLength, float &NewLength, bool &PreservePitch, int32_t BackColour);
    // A negative Reaction is 0 at once. Compress False expands.
    static bool Compand(int32_t &Threshold, int32_t &Percent, int32_t &Reaction, bool Compress, int32_t BackColour);
    // The third value is neither read nor written.
    static bool Vibrato(int32_t &Depth, int32_t &Frequency, int32_t &Unused, int32_t BackColour);
    static bool PitchShift(int32_t &Rate, int32_t BackColour);
    static bool Flanger(int32_t &Mix, int32_t &RepeatLevel, int32_t &DelayRate, int32_t &SweepDepth,
                        int32_t &SweepRate, bool Chorus, int32_t BackColour);
    static bool Delay(int32_t &Mix, int32_t &RepeatLevel, int32_t &DelayTime, int32_t BackColour);

    // Readies the window for one frame: only it shows, and the tab control,
    // the buttons and the window take their sizes from it.
    void PrepareFrame(QFrame *frame, const QString &tabCaption, int32_t BackColour);

    void cmdOK_Click();
    void cmdCancel_Click();
    void Form_LostFocus();

    // Time-stretch presets.
    void LoadStretchPresets();
    void listStretchPresets_Click();
    void cmdStretchAddPreset_Click();
    void cmdStretchDeletePreset_Click();
    void chkTimeStretchPreservePitch_Click();

    QLineEdit *box(const QString &name) const { return m_boxes.value(name); }
    QSlider *slider(const QString &name) const { return m_sliders.value(name); }
    QFrame *frame(const QString &name) const { return m_frames.value(name); }
    QList<QFrame *> frames() const { return m_frames.values(); }

    bool bCancelled = false;
    std::vector<StretchPreset> mStretchPresets;

    QTabWidget *tbsTransform = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QFrame *fraNormalise = nullptr;
    QFrame *fraRMSNormalise = nullptr;
    QFrame *fraAmplify = nullptr;
    QFrame *fraMixPaste = nullptr;
    QFrame *fraDeleteSilence = nullptr;
    QFrame *fraTimeStretch = nullptr;
    QFrame *fraCompand = nullptr;
    QFrame *fraVibrato = nullptr;
    QFrame *fraPitch = nullptr;
    QFrame *fraFlanger = nullptr;
    QFrame *fraDelay = nullptr;
    QCheckBox *chkNormaliseBias = nullptr;
    QLabel *lblAmplifyDescriptionDesc = nullptr;
    QLabel *lblMixPasteDescriptionDesc = nullptr;
    QLabel *lblCompandPercentDesc = nullptr;
    QLabel *lblCompandThresholdDesc = nullptr;
    QLabel *lblStretchCurrentLengthDesc = nullptr;
    QLabel *lblStretchCurrentLength = nullptr;
    QCheckBox *chkTimeStretchPreservePitch = nullptr;
    QLabel *lblTimeStretchNoteDesc = nullptr;
    QLabel *lblTimeStretchCaution = nullptr;
    QLabel *lblTimeStretchPresets = nullptr;
    QListWidget *listStretchPresets = nullptr;
    QToolButton *cmdStretchAddPreset = nullptr;
    QToolButton *cmdStretchDeletePreset = nullptr;

    // The caution's colour now (red when the change is too large to keep
    // the pitch well).
    QColor cautionColour() const;

    // A whole number into a box as its text, and a box's whole-number value.
    void setWhole(const QString &boxName, int32_t value);
    int32_t whole(const QString &boxName) const;

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildFrames();
    void buildFieldRows(QFrame *frame, int top);
    void buildTimeStretch();
    void saveStretchPresets();
    void fillPresetList();
    void setCautionColour(const QColor &colour);
    void setBackground(int32_t oleColour);
    void setBackground(const QColor &colour);
    int px(int twips) const;
    void placeTwips(QWidget *control, int left, int top, int width, int height) const;
    // Shows the dialog modally over the main window; true when confirmed.
    bool showAndConfirm();

    QHash<QString, QLineEdit *> m_boxes;
    QHash<QString, QSlider *> m_sliders;
    QHash<QString, QFrame *> m_frames;
    QHash<QFrame *, QSize> m_frameSizes; // twips
    EffectFieldRules *m_rules = nullptr;
};

} // namespace desk
