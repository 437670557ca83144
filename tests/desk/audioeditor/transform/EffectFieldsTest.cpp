/*
 * Drives the edit boxes and sliders of the effects dialog as a user would and checks what each
 * shows afterwards. A table of fields, each with scripted steps, covers typing, pasting, keys,
 * dragging and leaving a box; every field gets a fresh form, while its steps build on one another.
 * Further tests walk the program's own field table for the starting state, check selection on
 * entry, and run the pitch method through its modal dialog. The last one checks that numbers are
 * read and written alike under a locale with a decimal comma.
 */
#include "TransformDriver.h"

#include <QSlider>

namespace transformtest {
namespace {

using desk::EffectFieldRules;

// The literal has its top bit set and is therefore unsigned, so the cast makes the change to a
// negative int32_t explicit.
constexpr int32_t kFace = static_cast<int32_t>(0x8000000F);

// One step on a field: what is done to the box (or its slider) and what the
// box and slider show after it (slider -1: not looked at).
enum class Act { Type, Paste, Leave, Drag, Key };

struct Step {
    Act act;
    const char *text; // typed or pasted text, the key, or the slider's position
    const char *boxAfter;
    int sliderAfter;
};

// The steps run in order on one form, so each starts from the box and slider the one before left
// behind.
struct FieldCase {
    const char *box;
    std::vector<Step> steps;
};

TEST(EffectFieldsTest, SlidersAndBoxesKeepInStepAndBoxesTakeTheirRangesWhenLeft)
{
    // A slider stops at its own end while the box keeps what was typed until it is left: 2500 in
    // txtAmplifyLevel shows 300 on the slider and becomes 2000 on leaving. Halves round to the
    // even number, so 2.5 gives 2 and 3.5 gives 4. Refused keys are dropped, turning a typed "4.5"
    // into "45", but pasted text gets past that and is only cut to the box's length.
    const FieldCase cases[] = {
        {"txtAmplifyLevel",
         {{Act::Drag, "150", "150", 150},
          {Act::Type, "500", "500", 300},
          {Act::Leave, "", "500", 300},
          {Act::Type, "2500", "2500", 300},
          {Act::Leave, "", "2000", 300}}},
        {"txtDelayMix", {{Act::Type, "40", "40", 40}, {Act::Type, "", "", 0}, {Act::Leave, "", "1", 1}}},
        {"txtDelayMix", {{Act::Type, "40", "40", 40}, {Act::Drag, "0", "0", 0}}},
        {"txtMixPasteOriginal", {{Act::Type, "250", "250", 250}, {Act::Leave, "", "100", 100}}},
        {"txtMixPasteNewAudio", {{Act::Type, "250", "250", 250}, {Act::Leave, "", "250", 250}}},
        {"txtFlangeMix",
         {{Act::Paste, "2.5", "2.5", 2}, {Act::Paste, "3.5", "3.5", 4}, {Act::Paste, "2.5", "2.5", 2},
          {Act::Leave, "", "2", 2}}},
        {"txtFlangeRepeatLevel", {{Act::Paste, "9e99", "9e9", 100}, {Act::Leave, "", "100", 100}}},
        {"txtSilenceThreshold", {{Act::Leave, "", "60", -1}, {Act::Type, "", "", -1}, {Act::Leave, "", "0", -1}}},
        {"txtSilenceAttack",
         {{Act::Type, "", "", -1},
          {Act::Leave, "", "0", -1},
          {Act::Type, "15", "15", -1},
          {Act::Leave, "", "15", -1},
          {Act::Paste, "0.5", "0.5", -1},
          {Act::Leave, "", "0.5", -1},
          {Act::Paste, "-5", "-5", -1},
          {Act::Leave, "", "0", -1}}},
        {"txtVibratoFrequency",
         {{Act::Type, "1234567", "12345", -1}, {Act::Type, "0", "0", -1}, {Act::Leave, "", "1", -1},
          {Act::Type, "99999", "99999", -1}, {Act::Leave, "", "99999", -1}}},
        {"txtStretchNewLength", {{Act::Type, "12.5", "12.5", -1}, {Act::Key, "-", "12.5", -1}}},
        {"txtNormaliseLevel", {{Act::Type, "4.5", "45", -1}, {Act::Key, "a", "45", -1}, {Act::Paste, "1234", "123", -1}}},
        {"txtDelayTimems", {{Act::Type, "20000", "20000", -1}, {Act::Leave, "", "20000", -1}, {Act::Type, "0", "0", -1},
                            {Act::Leave, "", "0", -1}}},
        {"txtCompandReaction", {{Act::Type, "0", "0", -1}, {Act::Leave, "", "0", -1}}},
        {"txtCompandPercent", {{Act::Leave, "", "12", -1}}},
    };
    for (const FieldCase &c : cases) {
        // A new form for each field, because some cases begin by leaving an untouched box and
        // expect its initial text, such as "12" in txtCompandPercent.
        frmVelourEditTransform form;
        QLineEdit *box = form.box(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        const desk::EffectField *field = desk::effectField(box->objectName());
        // Fields without a slider give null here, so only fields that have one may use a Drag
        // step.
        QSlider *slider = field->slider ? form.slider(QString::fromLatin1(field->slider)) : nullptr;
        int step = 0;
        for (const Step &s : c.steps) {
            const QString text = QString::fromLatin1(s.text);
            switch (s.act) {
            case Act::Type:
                type(box, text);
                break;
            case Act::Paste:
                paste(box, text);
                break;
            case Act::Leave:
                // Entering first gives the leave a complete visit to the box; the range is applied
                // on leaving, not while typing.
                enter(box);
                leave(box);
                break;
            case Act::Key:
                // Moves the cursor to the end without selecting, so an accepted key would be
                // appended to the text and would not replace it.
                box->end(false);
                QTest::keyClicks(box, text);
                break;
            case Act::Drag:
                // Held down while it moves, to show that the box follows during the drag and not
                // just on release.
                slider->setSliderDown(true);
                slider->setSliderPosition(text.toInt());
                EXPECT_EQ(box->text(), text) << c.box << " while dragging";
                slider->setSliderDown(false);
                break;
            }
            EXPECT_EQ(box->text(), QString::fromLatin1(s.boxAfter)) << c.box << " step " << step;
            if (s.sliderAfter >= 0)
                EXPECT_EQ(slider->value(), s.sliderAfter) << c.box << " step " << step;
            if (slider) {
                // After each step neither control of a pair may still carry the tag "1", whichever
                // of the two was changed.
                EXPECT_NE(EffectFieldRules::tag(box), QStringLiteral("1")) << c.box;
                EXPECT_NE(EffectFieldRules::tag(slider), QStringLiteral("1")) << c.box;
            }
            ++step;
        }
    }
}

// Walks the program's field table, so a new field is checked without touching the loop.
TEST(EffectFieldsTest, FieldsStartFromTheirDesignState)
{
    frmVelourEditTransform form;
    int boxes = 0, pairs = 0;
    for (const desk::EffectField &field : desk::effectFields()) {
        QLineEdit *box = form.box(QString::fromLatin1(field.box));
        ASSERT_TRUE(box) << field.box;
        ++boxes;
        EXPECT_EQ(box->text(), QString::fromLatin1(field.initialText)) << field.box;
        EXPECT_EQ(box->maxLength(), field.maxLength) << field.box;
        EXPECT_TRUE(EffectFieldRules::tag(box).isEmpty()) << field.box;
        if (field.slider) {
            ++pairs;
            const QSlider *slider = form.slider(QString::fromLatin1(field.slider));
            EXPECT_EQ(slider->pageStep(), 10);
            EXPECT_EQ(slider->singleStep(), 1);
            EXPECT_EQ(slider->tickInterval(), 25);
            EXPECT_TRUE(EffectFieldRules::tag(slider).isEmpty()) << field.slider;
        }
    }
    // The totals are fixed so that an entry dropped from the table is noticed; adding a field or a
    // slider means changing them here.
    EXPECT_EQ(boxes, 23);
    EXPECT_EQ(pairs, 12);
}

TEST(EffectFieldsTest, EnteringABoxSelectsItsTextButForTheDelayTime)
{
    frmVelourEditTransform form;
    for (const char *name : {"txtAmplifyLevel", "txtCompandReaction", "txtDelayTimems"}) {
        QLineEdit *box = form.box(QString::fromLatin1(name));
        box->setText(QStringLiteral("42"));
        // Clears any selection first, so that one found afterwards can only come from entering the
        // box.
        box->deselect();
        enter(box);
        EXPECT_EQ(box->hasSelectedText(), QByteArray(name) != "txtDelayTimems") << name;
    }
}

// Typing 0 puts the slider at 1 straight away, while the box is corrected when it is left. OK then
// hands the 1 back through the rate argument, which went in as 150.
TEST(EffectFieldsTest, AfterThePitchMethodSetsItsRangeZeroPutsTheSliderAtOne)
{
    testsupport::freshAnswerer();
    QString boxAfter;
    int sliderAfter = -1;
    // Must exist before PitchShift is called, since the script is what works the dialog and closes
    // it with OK.
    ScriptedModal modal([&](frmVelourEditTransform &form) {
        QLineEdit *box = form.box(QStringLiteral("txtPitchRate"));
        type(box, QStringLiteral("0"));
        sliderAfter = form.slider(QStringLiteral("sldPitchRate"))->value();
        leave(box);
        boxAfter = box->text();
        form.cmdOK->click();
    });
    int32_t rate = 150;
    EXPECT_TRUE(frmVelourEditTransform::PitchShift(rate, kFace));
    EXPECT_EQ(sliderAfter, 1);
    EXPECT_EQ(boxAfter, QStringLiteral("1"));
    EXPECT_EQ(rate, 1);
}

TEST(EffectFieldsTest, NumbersAreReadAndWrittenTheSameWayInEveryLocale)
{
    // A default-constructed QLocale copies the current default, which is put back at the end so
    // later tests are not run in German.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char *text;
        int32_t whole;
    };
    // Reading takes the leading number and ignores what follows, gives 0 where there is none, and
    // stops at the int32_t limits. The lowest value is written as a subtraction because 2147483648
    // does not fit an int.
    for (const Case &c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"-2.5", -2}, Case{" 12abc", 12}, Case{"", 0},
                          Case{"x1", 0}, Case{"9e99", 2147483647}, Case{"-9e99", -2147483647 - 1}})
        EXPECT_EQ(desk::wholeValue(QString::fromLatin1(c.text)), c.whole) << c.text;
    EXPECT_EQ(desk::decimalText(12.5f), QStringLiteral("12.5"));
    EXPECT_EQ(desk::decimalText(40.0f), QStringLiteral("40"));
    EXPECT_EQ(desk::decimalText(0.1f), QStringLiteral("0.1"));
    // Seven significant digits are kept, so 123.456789 is written as 123.4568.
    EXPECT_EQ(desk::decimalText(123.456789f), QStringLiteral("123.4568"));
    QLocale::setDefault(previous);
}

} // namespace
} // namespace transformtest
