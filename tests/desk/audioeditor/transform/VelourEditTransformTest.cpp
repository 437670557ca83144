/*
 * Opens each effect through its static call and checks what the user sees and what the caller gets
 * back. A ScriptedModal must be alive before the call, because its script stands in for the user
 * while the dialog is up; the call then returns whether it was confirmed and writes through its
 * reference arguments. Scripts are small functions that can be chained, and the fixture's answerer
 * collects the warnings they provoke. The table-driven tests run one dialog per row with fresh
 * arguments. The last test needs no script, since it builds the form itself and measures the
 * layout.
 */
#include "TransformDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>

#include "widgets/windows/WindowPlacement.h"

namespace transformtest {
namespace {

// The literal is above the int32_t maximum and therefore unsigned, so the cast makes the change to
// a negative value explicit.
constexpr int32_t kFace = static_cast<int32_t>(0x8000000F);
const QString kOneToHundred = QStringLiteral("You must enter a number from 1 to 100");

QLineEdit *box(frmVelourEditTransform &form, const char *name)
{
    return form.box(QString::fromLatin1(name));
}

// Types into a box and presses Enter while it keeps the focus.
Script typeAndEnter(const char *name, const char *text)
{
    // Captures by value because the script runs after this function has returned; the pointers
    // stay valid as the callers pass string literals or table entries. The box is looked up inside
    // the script, since the form only exists once the effect call opens it.
    return [=](frmVelourEditTransform &form) {
        type(box(form, name), QString::fromLatin1(text));
        pressEnter(form, box(form, name));
    };
}

// Runs the second script only if the first left the dialog open. A refused value keeps it open, so
// a following pressCancel ends the dialog; an accepted value has already closed it, and the
// confirmed result stands.
Script then(Script first, Script second)
{
    return [=](frmVelourEditTransform &form) {
        first(form);
        if (form.isVisible())
            second(form);
    };
}

const Script pressOK = [](frmVelourEditTransform &form) { form.cmdOK->click(); };
const Script pressCancel = [](frmVelourEditTransform &form) { form.cmdCancel->click(); };
// The key goes to the form itself, not to a box, so it does not depend on which box has the focus.
const Script pressEscape = [](frmVelourEditTransform &form) { QTest::keyClick(&form, Qt::Key_Escape); };
const Script closeBox = [](frmVelourEditTransform &form) { form.close(); };

using VelourEditTransformTest = TransformTest;

// The level is limited only in the box: a caller's 250 is shown as 100, yet is still 250 after
// Cancel or Escape. Empty, 0 and 101 are refused with the same warning, while 100 is accepted, so
// the upper bound is inclusive.
TEST_F(VelourEditTransformTest, NormaliseShowsTheLimitedLevelAndChecksItOnEnter)
{
    struct Case {
        int32_t level;
        bool bias;
        Script script;
        const char *shown;
        bool confirmed;
        int32_t levelAfter;
        bool biasAfter;
        QStringList warned;
    };
    const Case cases[] = {
        {250, true, pressCancel, "100", false, 250, true, {}},
        {250, false, pressEscape, "100", false, 250, false, {}},
        {40, false, closeBox, "40", false, 40, false, {}},
        {40, false, then(typeAndEnter("txtNormaliseLevel", ""), pressCancel), "40", false, 40, false, {kOneToHundred}},
        {40, false, then(typeAndEnter("txtNormaliseLevel", "0"), pressCancel), "40", false, 40, false, {kOneToHundred}},
        {40, false, then(typeAndEnter("txtNormaliseLevel", "101"), pressCancel), "40", false, 40, false, {kOneToHundred}},
        {40, true, typeAndEnter("txtNormaliseLevel", "100"), "40", true, 100, true, {}},
        {40, false,
         [](frmVelourEditTransform &form) {
             // The changed check box reaches the caller only through OK: bias goes in as false and
             // comes back true, with the level still 40.
             form.chkNormaliseBias->setChecked(true);
             pressOK(form);
         },
         "40", true, 40, true, {}},
    };
    for (const Case &c : cases) {
        // The answerer keeps prompts from row to row, so without this a row would also see the
        // warnings of the rows before it.
        answerer->clear();
        QString shown;
        // Declared inside the loop so that its destructor puts the previous shower back before the
        // next row installs its own.
        ScriptedModal modal([&](frmVelourEditTransform &form) {
            // Read before the row's script runs, so this is the text the dialog opened with and
            // not what was typed.
            shown = box(form, "txtNormaliseLevel")->text();
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Audio Transformation"));
            EXPECT_EQ(form.tbsTransform->tabText(0), QStringLiteral("Normalise"));
            c.script(form);
        });
        int32_t level = c.level;
        bool bias = c.bias;
        EXPECT_EQ(frmVelourEditTransform::Normalise(level, bias, kFace), c.confirmed) << c.level;
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(level, c.levelAfter);
        EXPECT_EQ(bias, c.biasAfter);
        EXPECT_EQ(warnings(), c.warned);
    }
    for (const auto &shown : answerer->shown(QStringLiteral("msgbox")))
        EXPECT_EQ(shown.style, services::vbExclamation);
}

// The original length is 10, so the limit is 40. The requested 50 is cut to 40 in the caller's
// variable too, which is why even the cancelled rows expect 40. Typing 45 is refused, and typing
// exactly 40 is accepted.
TEST_F(VelourEditTransformTest, StretchLimitsTheNewLengthAtOnceAndRefusesTooLongOrEmptyLengths)
{
    struct Case {
        Script script;
        bool confirmed;
        float lengthAfter;
        QStringList warned;
    };
    const QString fourTimes = QStringLiteral("You cannot stretch the audio to more than 4 times its original length");
    const Case cases[] = {
        {pressCancel, false, 40, {}},
        {then(typeAndEnter("txtStretchNewLength", "45"), pressCancel), false, 40, {fourTimes}},
        {then(typeAndEnter("txtStretchNewLength", "0"), pressCancel), false, 40,
         {QStringLiteral("You must enter a new length for the audio")}},
        {typeAndEnter("txtStretchNewLength", "40"), true, 40, {}},
        {typeAndEnter("txtStretchNewLength", "12.5"), true, 12.5f, {}},
    };
    for (const Case &c : cases) {
        answerer->clear();
        QString shown, current;
        ScriptedModal modal([&](frmVelourEditTransform &form) {
            shown = box(form, "txtStretchNewLength")->text();
            current = form.lblStretchCurrentLength->text();
            c.script(form);
        });
        float length = 50;
        bool pitch = false;
        EXPECT_EQ(frmVelourEditTransform::Stretch(10, length, pitch, kFace), c.confirmed);
        EXPECT_EQ(shown, QStringLiteral("40"));
        EXPECT_EQ(current, QStringLiteral("10"));
        EXPECT_FLOAT_EQ(length, c.lengthAfter);
        EXPECT_EQ(warnings(), c.warned);
    }
}

// With 301 in both boxes only the original level is reported, so checking stops at the first bad
// value. The new audio takes both 0 and 300, the ends of its range.
TEST_F(VelourEditTransformTest, MixPasteChecksTheOriginalLevelBeforeTheNewOne)
{
    struct Case {
        const char *original, *newAudio;
        bool confirmed;
        QStringList warned;
    };
    const Case cases[] = {
        {"100", "0", true, {}},
        {"100", "300", true, {}},
        {"100", "301", false, {QStringLiteral("You must enter a number for the new audio from 0 to 300")}},
        {"301", "301", false, {QStringLiteral("You must enter a number for the original audio from 0 to 300")}},
    };
    for (const Case &c : cases) {
        answerer->clear();
        ScriptedModal modal([&](frmVelourEditTransform &form) {
            // Typed first and without Enter, so both values are in place when Enter in the other
            // box starts the check.
            type(box(form, "txtMixPasteNewAudio"), QString::fromLatin1(c.newAudio));
            then(typeAndEnter("txtMixPasteOriginal", c.original), pressCancel)(form);
        });
        int16_t original = 50, pasted = 60;
        EXPECT_EQ(frmVelourEditTransform::MixPaste(original, pasted, kFace), c.confirmed) << c.original << c.newAudio;
        EXPECT_EQ(warnings(), c.warned);
        if (c.confirmed) {
            EXPECT_EQ(original, int16_t(QByteArray(c.original).toInt()));
            EXPECT_EQ(pasted, int16_t(QByteArray(c.newAudio).toInt()));
        }
    }
}

TEST_F(VelourEditTransformTest, EachEffectShowsItsFrameWithLimitedValuesAndCaptions)
{
    struct Case {
        const char *name;
        // Sets the shared variables and then makes the call, so no row depends on what an earlier
        // one left in them.
        std::function<bool()> call;
        const char *tab;
        std::vector<std::pair<const char *, const char *>> shown; // box or label, text
    };
    int32_t a = 0, b = 0, c3 = 0, d = 0, e = 0;
    const Case cases[] = {
        {"pitch 0",
         [&] {
             a = 0;
             return frmVelourEditTransform::PitchShift(a, kFace);
         },
         "Pitch", {{"txtPitchRate", "1"}}},
        {"vibrato 100000",
         [&] {
             // Both are over the top: 500 is shown as 100 and 100000 as 99999.
             a = 500, b = 100000, c3 = 0;
             return frmVelourEditTransform::Vibrato(a, b, c3, kFace);
         },
         "Vibrato", {{"txtVibratoDepth", "100"}, {"txtVibratoFrequency", "99999"}}},
        {"delay 0",
         [&] {
             a = -3, b = 50, c3 = 0;
             return frmVelourEditTransform::Delay(a, b, c3, kFace);
         },
         "Delay", {{"txtDelayMix", "0"}, {"txtDelayRepeatLevel", "50"}, {"txtDelayTimems", "1"}}},
        {"delay 20000",
         [&] {
             a = 10, b = 50, c3 = 20000;
             return frmVelourEditTransform::Delay(a, b, c3, kFace);
         },
         "Delay", {{"txtDelayTimems", "10000"}}},
        {"expand",
         [&] {
             // The false argument selects the expand captions and true the compress ones. Here the
             // threshold 150 is shown as 100 and the percentage 0 as 1, while the reaction 20 is
             // in range and stays.
             a = 150, b = 0, c3 = 20;
             return frmVelourEditTransform::Compand(a, b, c3, false, kFace);
         },
         "Expand Audio",
         {{"lblCompandPercentDesc", "Expand audio by:"},
          {"lblCompandThresholdDesc", "Expansion threshold:"},
          {"txtCompandThreshold", "100"},
          {"txtCompandPercent", "1"},
          {"txtCompandReaction", "20"}}},
        {"compress",
         [&] {
             a = 10, b = 20, c3 = 30;
             return frmVelourEditTransform::Compand(a, b, c3, true, kFace);
         },
         "Compress Audio",
         {{"lblCompandPercentDesc", "Compress audio by:"}, {"lblCompandThresholdDesc", "Compression threshold:"}}},
        {"chorus",
         [&] {
             // The lower limits differ by box: mix 0 becomes 1, but repeat level -1 becomes 0. The
             // true argument gives the Chorus caption on the frame that Flanger also uses.
             a = 0, b = -1, c3 = 0, d = 200, e = 50;
             return frmVelourEditTransform::Flanger(a, b, c3, d, e, true, kFace);
         },
         "Chorus",
         {{"txtFlangeMix", "1"},
          {"txtFlangeRepeatLevel", "0"},
          {"txtFlangeDelayRate", "1"},
          {"txtFlangeSweepDepth", "100"},
          {"txtFlangeSweepRate", "50"}}},
        {"flanger",
         [&] {
             a = b = c3 = d = e = 50;
             return frmVelourEditTransform::Flanger(a, b, c3, d, e, false, kFace);
         },
         "Flanger", {}},
        {"amplify",
         [&] {
             a = 500;
             return frmVelourEditTransform::Amplify(a, kFace);
         },
         "Change the Volume",
         {{"txtAmplifyLevel", "300"},
          {"lblAmplifyDescriptionDesc",
           "100% = Leave the Volume unchanged\n<100% = Reduce the Volume\n>100% = Increase the Volume"}}},
        {"rms",
         [&] {
             // Shown as 1, but the caller's variable is still 0 after Cancel; the check after the
             // loop reads this value.
             a = 0;
             return frmVelourEditTransform::RMSNormalise(a, kFace);
         },
         "RMS Normalise", {{"txtRMSNormaliseLevel", "1"}}},
    };
    for (const Case &c : cases) {
        QString tab;
        std::vector<QString> texts;
        // Starts false so that a call which never opened the dialog fails the row.
        bool onlyOneFrame = false;
        ScriptedModal modal([&](frmVelourEditTransform &form) {
            tab = form.tbsTransform->tabText(0);
            int visibleFrames = 0;
            // isHidden looks at the frame's own state, so a parent that is not on screen does not
            // change the count.
            for (QFrame *frame : form.frames())
                visibleFrames += frame->isHidden() ? 0 : 1;
            onlyOneFrame = visibleFrames == 1;
            for (const auto &[name, text] : c.shown) {
                // Labels are not among the form's boxes, so a null result here means the name
                // belongs to a label.
                if (QLineEdit *field = form.box(QString::fromLatin1(name)))
                    texts.push_back(field->text());
                else
                    texts.push_back(form.findChild<QLabel *>(QString::fromLatin1(name))->text());
            }
            pressCancel(form);
        });
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(tab, QString::fromLatin1(c.tab)) << c.name;
        EXPECT_TRUE(onlyOneFrame) << c.name;
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(texts.size(), c.shown.size()) << c.name;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], QString::fromUtf8(c.shown[i].second)) << c.name << " " << c.shown[i].first;
    }
    // Cancel leaves every value as the caller had it.
    EXPECT_EQ(a, 0);
}

// Negative times are set to 0 in the caller's own variables before the user answers, so Cancel
// does not bring them back. The threshold of 150 is not corrected that way and returns unchanged.
TEST_F(VelourEditTransformTest, CorrectionsMadeAtOnceReachTheCallerEvenOnCancel)
{
    ScriptedModal modal(pressCancel);
    int32_t threshold = 150, attack = -5, release = -1;
    EXPECT_FALSE(frmVelourEditTransform::DeleteSilence(threshold, attack, release, kFace));
    EXPECT_EQ(threshold, 150);
    EXPECT_EQ(attack, 0);
    EXPECT_EQ(release, 0);
    int32_t compandThreshold = 10, percent = 10, reaction = -20;
    EXPECT_FALSE(frmVelourEditTransform::Compand(compandThreshold, percent, reaction, true, kFace));
    EXPECT_EQ(reaction, 0);
}

// Halves go to the even neighbour: 2.5 comes back as 2 and 3.5 as 4. Truncating would give 3 for
// the second, and rounding up would give 3 for the first.
TEST_F(VelourEditTransformTest, ConfirmedValuesAreReadBackAsWholeNumbers)
{
    ScriptedModal modal([](frmVelourEditTransform &form) {
        type(box(form, "txtSilenceThreshold"), QStringLiteral("45"));
        // Inserted as text, without key presses, so the decimal point does not go through the
        // box's key handling.
        paste(box(form, "txtSilenceAttack"), QStringLiteral("2.5"));
        paste(box(form, "txtSilenceRelease"), QStringLiteral("3.5"));
        pressOK(form);
    });
    int32_t threshold = 60, attack = 10, release = 10;
    EXPECT_TRUE(frmVelourEditTransform::DeleteSilence(threshold, attack, release, kFace));
    EXPECT_EQ(threshold, 45);
    EXPECT_EQ(attack, 2);
    EXPECT_EQ(release, 4);
}

TEST_F(VelourEditTransformTest, PrepareFrameSizesTheWindowAroundTheFrame)
{
    frmVelourEditTransform form;
    // Sizes are added up in twips and converted once, since converting the parts separately could
    // round to a different pixel count.
    const auto px = [&](int twips) { return ql::twips(&form, twips); };
    struct Design {
        const char *frame;
        int w, h;
    };
    const Design designs[] = {
        {"fraNormalise", 3255, 735},  {"fraRMSNormalise", 3255, 495}, {"fraAmplify", 5175, 1455},
        {"fraMixPaste", 5115, 2415},  {"fraDeleteSilence", 6855, 1215}, {"fraTimeStretch", 6015, 1995},
        {"fraCompand", 3495, 1275},   {"fraVibrato", 5115, 1215},     {"fraPitch", 5115, 855},
        {"fraFlanger", 5655, 3735},   {"fraDelay", 5655, 1995},
    };
    // Matches the number of rows above, so a frame added to the form without a row here fails the
    // test.
    ASSERT_EQ(form.frames().size(), 11);
    for (const Design &d : designs) {
        QFrame *frame = form.frame(QString::fromLatin1(d.frame));
        ASSERT_TRUE(frame) << d.frame;
        // The same form is reused for all rows, so each call has to size from the frame's design
        // and not from the window the previous call left.
        form.PrepareFrame(frame, QStringLiteral("x"), kFace);
        const int w = d.w, h = d.h;
        EXPECT_EQ(form.size(), QSize(px(w + 450), px(h + 1185))) << d.frame;
        EXPECT_EQ(form.tbsTransform->size(), QSize(px(w + 210), px(h + 510))) << d.frame;
        EXPECT_EQ(frame->size(), QSize(px(w), px(h))) << d.frame;
        EXPECT_EQ(form.cmdOK->y(), px(h + 720)) << d.frame;
        EXPECT_EQ(form.cmdCancel->y(), px(h + 720)) << d.frame;
        EXPECT_LT(form.cmdOK->geometry().right(), form.cmdCancel->x()) << d.frame;
        EXPECT_FALSE(frame->isHidden()) << d.frame;
        EXPECT_FALSE(form.bCancelled);
    }
    // Back to a small frame after larger ones, with the sums written out: 3255 + 450 = 3705 wide,
    // 735 + 1185 = 1920 high, and buttons at 735 + 720 = 1455.
    form.PrepareFrame(form.fraNormalise, QStringLiteral("Normalise"), kFace);
    EXPECT_EQ(form.size(), QSize(px(3705), px(1920)));
    EXPECT_EQ(form.cmdOK->y(), px(1455));
    EXPECT_EQ(form.cmdCancel->y(), px(1455));
    // The loop showed this frame earlier, so PrepareFrame must also hide the frames it is not
    // preparing.
    EXPECT_TRUE(form.fraTimeStretch->isHidden());
}

} // namespace
} // namespace transformtest
