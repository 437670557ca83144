#pragma once
// The parameter fields of the effect dialog: every box with its label, unit,
// limit, first text and the range it is brought into when left, and the
// slider beside twelve of them. One mechanism keeps each slider and its box
// in step (a busy mark in each control's "Tag" property stops the echo),
// selects a box's text on entry, filters typed keys to digits and applies
// the ranges when a box is left.

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QLineEdit;
class QSlider;

namespace desk {

// The numeric value of a text: the number it begins with, 0 when none.
double numericValue(const QString &text);
// Its whole-number value: the numeric value to the nearest 32-bit whole
// number, halves to even; beyond the range, the nearer end of it.
int32_t wholeValue(const QString &text);
// Plain decimal digits, "-" only when negative.
QString wholeText(int32_t value);
// At most seven significant digits, no trailing zeros, always a "." point.
QString decimalText(float value);

// What a box does when it is left.
enum class LeaveRule { None, Range, ZeroUnlessPositive };

struct EffectField {
    const char *box;
    const char *frame;
    const char *label;
    const char *unit;
    const char *slider; // nullptr when the box stands alone
    int sliderMin, sliderMax;
    int maxLength;
    const char *initialText;
    bool selectsOnEntry;
    LeaveRule leave;
    int low, high; // the range of LeaveRule::Range
};

// The twenty-three fields, frame by frame.
const std::vector<EffectField> &effectFields();
const EffectField *effectField(const QString &box);

// Applies the field rules to the boxes and sliders it is given.
class EffectFieldRules : public QObject {
    Q_OBJECT
public:
    explicit EffectFieldRules(QObject *parent = nullptr);

    // The box (and its slider, or null) follow the field's rules from now on.
    void attach(QLineEdit *box, QSlider *slider, const EffectField &field);

    // The busy mark of a control: "" at creation, "1" while its partner
    // writes into it, "0" after.
    static QString tag(const QObject *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pair {
        QLineEdit *box;
        QSlider *slider;
        const EffectField *field;
    };
    const Pair *pairOf(const QObject *control) const;
    void sliderChanged(const Pair &pair);
    void boxChanged(const Pair &pair);
    void boxLeft(const Pair &pair);
    bool keyAllowed(const Pair &pair, const QString &typed) const;

    std::vector<Pair> m_pairs;
};

} // namespace desk
