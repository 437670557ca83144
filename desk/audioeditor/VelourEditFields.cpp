/*
 * Holds the table of effect parameters and the rules that make their boxes and sliders behave.
 * EffectFieldRules::attach pairs a box with its table row and optional slider, then connects their
 * change signals and watches the box's events. A change on either side is written to the other
 * under a busy mark, so the partner's own signal is ignored. The box's range is applied only when
 * focus leaves it, so half-typed numbers are left alone until then.
 */
#include "VelourEditFields.h"

#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QVariant>

namespace desk {

double numericValue(const QString &text)
{
    return ql::vbVal(text);
}

int32_t wholeValue(const QString &text)
{
    return ql::vbRoundToInt(ql::vbVal(text));
}

QString wholeText(int32_t value)
{
    return QString::number(value);
}

QString decimalText(float value)
{
    // Seven digits hide the noise of widening a float: 0.1f is 0.100000001490116 as a double but
    // prints as "0.1".
    return QString::number(static_cast<double>(value), 'g', 7);
}

const std::vector<EffectField> &effectFields()
{
    using L = LeaveRule;
    // The slider's range and the range applied on leaving are separate columns and may differ. For
    // txtAmplifyLevel, typing 500 puts the slider at its end, 300, while the box keeps 500, which
    // lies within its own 1 to 2000. Pairs hold pointers into this vector, so it must stay
    // unchanged once built.
    static const std::vector<EffectField> fields = {
        {"txtAmplifyLevel", "fraAmplify", "Amplification Level:", "%", "sldAmplify", 0, 300, 4, "", true, L::Range, 1, 2000},
        {"txtMixPasteOriginal", "fraMixPaste", "Original Audio Level:", "%", "sldMixPasteOriginal", 0, 300, 4, "", true, L::Range, 1, 100},
        {"txtMixPasteNewAudio", "fraMixPaste", "Pasted Audio Level:", "%", "sldMixPasteNewAudio", 0, 300, 4, "", true, L::None, 0, 0},
        {"txtFlangeMix", "fraFlanger", "Effect Level:", "%", "sldFlangeMix", 1, 100, 3, "", true, L::Range, 1, 100},
        {"txtFlangeRepeatLevel", "fraFlanger", "Effect Repeat Level:", "%", "sldFlangeRepeatLevel", 0, 100, 3, "", true, L::Range, 1, 100},
        {"txtFlangeDelayRate", "fraFlanger", "Effect Delay Rate:", "ms", "sldFlangeDelayRate", 1, 100, 3, "", true, L::Range, 1, 100},
        {"txtFlangeSweepDepth", "fraFlanger", "Sweep Depth:", "%", "sldFlangeSweepDepth", 0, 100, 3, "", true, L::Range, 1, 100},
        {"txtFlangeSweepRate", "fraFlanger", "Effect Sweep Rate:", "%", "sldFlangeSweepRate", 0, 100, 3, "", true, L::Range, 1, 100},
        {"txtDelayMix", "fraDelay", "Delay Level:", "%", "sldDelayMix", 0, 100, 3, "", true, L::Range, 1, 100},
        {"txtDelayRepeatLevel", "fraDelay", "Delay Repeat Level:", "%", "sldDelayRepeatLevel", 0, 100, 3, "", true, L::Range, 1, 100},
        {"txtDelayTimems", "fraDelay", "Delay Time :", "milliseconds", nullptr, 0, 0, 6, "", false, L::None, 0, 0},
        {"txtVibratoDepth", "fraVibrato", "Strength:", "%", "sldVibratoDepth", 1, 100, 4, "", true, L::Range, 1, 100},
        {"txtVibratoFrequency", "fraVibrato", "Frequency:", "hz", nullptr, 0, 0, 5, "", true, L::Range, 1, 99999},
        {"txtPitchRate", "fraPitch", "Rate:", "%", "sldPitchRate", 1, 200, 4, "", true, L::Range, 1, 200},
        {"txtStretchNewLength", "fraTimeStretch", "New length of the audio:", "", nullptr, 0, 0, 10, "", true, L::None, 0, 0},
        {"txtSilenceThreshold", "fraDeleteSilence", "Silence is defined as where the Audio Level is below (negative):", "%", nullptr, 0, 0, 3, "60", true, L::Range, 0, 100},
        {"txtSilenceAttack", "fraDeleteSilence", "Duration that the Audio Level must be below this level before it is deleted:", "milliseconds", nullptr, 0, 0, 6, "", true, L::ZeroUnlessPositive, 0, 0},
        {"txtSilenceRelease", "fraDeleteSilence", "Duration that the Audio Level must be above this level to be kept:", "milliseconds", nullptr, 0, 0, 6, "", true, L::ZeroUnlessPositive, 0, 0},
        {"txtNormaliseLevel", "fraNormalise", "'Peak' Normalise to Volume Level:", "%", nullptr, 0, 0, 3, "", true, L::Range, 1, 100},
        {"txtRMSNormaliseLevel", "fraRMSNormalise", "'RMS' Normalise to Volume Level:", "%", nullptr, 0, 0, 3, "", true, L::Range, 1, 100},
        {"txtCompandPercent", "fraCompand", "Compress Audio by:", "%", nullptr, 0, 0, 3, "12", true, L::Range, 1, 100},
        {"txtCompandThreshold", "fraCompand", "Compression Threshold:", "%", nullptr, 0, 0, 3, "", true, L::Range, 1, 100},
        {"txtCompandReaction", "fraCompand", "Reaction Time:", "milliseconds", nullptr, 0, 0, 4, "", true, L::None, 0, 0},
    };
    return fields;
}

// Matches the box name exactly, including letter case; nullptr when no row has it.
const EffectField *effectField(const QString &box)
{
    for (const EffectField &field : effectFields())
        if (box == QLatin1String(field.box))
            return &field;
    return nullptr;
}

namespace {

const char kTag[] = "Tag";

// A control that was never marked has no property, which reads as empty text and so as 0, meaning
// idle.
bool idle(const QObject *control)
{
    return numericValue(control->property(kTag).toString()) == 0;
}

void mark(QObject *control, const char *value)
{
    control->setProperty(kTag, QString::fromLatin1(value));
}

} // namespace

EffectFieldRules::EffectFieldRules(QObject *parent)
    : QObject(parent)
{
}

QString EffectFieldRules::tag(const QObject *control)
{
    return control->property(kTag).toString();
}

// The given field is kept by address and must outlive this object; the rows of effectFields() do.
// The order matters as well: first text and slider range are set before the signals are connected,
// so setting up one control does not write into the other. A slider with minimum 1 moves from 0 to
// 1 here, and its box still keeps its first text.
void EffectFieldRules::attach(QLineEdit *box, QSlider *slider, const EffectField &field)
{
    box->setMaxLength(field.maxLength);
    box->setText(QString::fromLatin1(field.initialText));
    box->installEventFilter(this);
    m_pairs.push_back({box, slider, &field});
    // The connections capture an index, not a pointer, because a later attach may move the
    // vector's elements.
    const std::size_t index = m_pairs.size() - 1;
    // A box without a slider still gets the entry, key and leave rules through the event filter.
    if (!slider)
        return;
    slider->setRange(field.sliderMin, field.sliderMax);
    slider->setPageStep(10);
    slider->setSingleStep(1);
    slider->setTickInterval(25);
    slider->setTickPosition(QSlider::TicksBothSides);
    // The box follows the thumb while it is dragged as well as when it lands.
    connect(slider, &QSlider::valueChanged, this, [this, index] { sliderChanged(m_pairs[index]); });
    connect(slider, &QSlider::sliderMoved, this, [this, index] { sliderChanged(m_pairs[index]); });
    connect(box, &QLineEdit::textChanged, this, [this, index] { boxChanged(m_pairs[index]); });
}

// Compares boxes only, so a slider yields nullptr. The pointer holds until the next attach.
const EffectFieldRules::Pair *EffectFieldRules::pairOf(const QObject *control) const
{
    for (const Pair &pair : m_pairs)
        if (pair.box == control)
            return &pair;
    return nullptr;
}

// With the slider moved to 40, the box is marked busy and set to "40". That raises textChanged,
// boxChanged finds the box's mark and returns, and the mark is then cleared. Without it the box
// would write back to the slider in the middle of the change.
void EffectFieldRules::sliderChanged(const Pair &pair)
{
    if (!idle(pair.slider))
        return;
    mark(pair.box, "1");
    // While dragging, the value the thumb shows is the slider's position.
    pair.box->setText(wholeText(pair.slider->isSliderDown() ? pair.slider->sliderPosition() : pair.slider->value()));
    mark(pair.box, "0");
}

// The mirror of sliderChanged, with the mark on the slider. This matters when the text is out of
// the slider's range: the slider's clamped value must not be written back over the typed text. An
// empty box counts as 0, so a slider from 1 to 100 goes to 1 while the box stays empty.
void EffectFieldRules::boxChanged(const Pair &pair)
{
    if (!idle(pair.box))
        return;
    mark(pair.slider, "1");
    // The range is read at every change, so one set from code counts; the box
    // keeps what was typed even when the slider cannot show it.
    pair.slider->setValue(ql::globalUtility().Clamp(wholeValue(pair.box->text()), pair.slider->minimum(),
                                                    pair.slider->maximum()));
    mark(pair.slider, "0");
}

void EffectFieldRules::boxLeft(const Pair &pair)
{
    switch (pair.field->leave) {
    case LeaveRule::None:
        return;
    case LeaveRule::Range:
        // For a range of 1 to 100, an empty box becomes "1" and "250" becomes "100". The new text
        // raises textChanged, so an attached slider follows.
        pair.box->setText(
            wholeText(ql::globalUtility().Clamp(wholeValue(pair.box->text()), pair.field->low, pair.field->high)));
        return;
    case LeaveRule::ZeroUnlessPositive:
        // Empty, zero and negative entries all become "0"; a positive one stays exactly as typed.
        if (!(numericValue(pair.box->text()) > 0))
            pair.box->setText(QStringLiteral("0"));
        return;
    }
}

bool EffectFieldRules::keyAllowed(const Pair &pair, const QString &typed) const
{
    if (typed.size() != 1)
        return true; // navigation and editing keys type nothing
    const QChar c = typed.at(0);
    // Only this box takes a decimal point; the others go straight to the digit filter, where a
    // result of 0 drops the key.
    if (c == QLatin1Char('.') && QLatin1String(pair.field->box) == QLatin1String("txtStretchNewLength"))
        return true;
    return ql::globalUtility().FilterKeyAscii(c.unicode(), ql::ccDigit) != 0;
}

bool EffectFieldRules::eventFilter(QObject *watched, QEvent *event)
{
    const Pair *pair = pairOf(watched);
    if (!pair)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // After the box's own focus handling, which may select or place the
        // cursor by the way it was entered.
        QLineEdit *box = pair->box;
        // The flag is copied and the box used as the timer's context. The callback therefore needs
        // no pair, which a later attach could move, and it is cancelled if the box is destroyed
        // first.
        const bool select = pair->field->selectsOnEntry;
        QTimer::singleShot(0, box, [box, select] {
            if (select)
                ql::userInterfaceUtility().SelectAllText(box);
            else
                box->deselect();
        });
        break;
    }
    case QEvent::FocusOut:
        // The rule runs before the box handles the event itself, so the text is already in range
        // by then.
        boxLeft(*pair);
        break;
    case QEvent::KeyPress:
        // Returning true swallows the key, so the box never sees it.
        if (!keyAllowed(*pair, static_cast<QKeyEvent *>(event)->text()))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace desk
