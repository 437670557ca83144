// The commands with parameters: the remembered values an effect's dialog
// opens with and what it keeps, the values the surface is given, and
// silence and noise of a typed length.
#include "VelourEditCommandRun.h"

#include "../../common/widgets/WindowDriver.h"
#include "transform/TransformDriver.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "run/ProgramObjects.h"
#include "widgets/windows/frmGoodInputBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace velouredittest;
using desk::frmVelourEditTransform;

namespace {

// Fixture for the commands that ask for values first. Dialogs and input boxes are modal, so their
// answers are arranged before command() is called; the recorded steps and the user's preferences
// are checked after it returns.
class VelourEditEffectsTest : public VelourEditCommandRun {
protected:
    // Asked anew on each call, because logging on again makes another user object.
    std::shared_ptr<directory::DirectoryUser> user() const { return desk::loggedOnUser(); }
    // Takes the user as an argument so that preferences can still be read from an object held
    // since before a logout. A result of "none" means the value was never stored.
    QString stored(const std::shared_ptr<directory::DirectoryUser> &who, const char *name) const
    {
        return who->Preferences().GetValue(QString::fromLatin1(name), QStringLiteral("none")).toString();
    }
    // Answers the input box with the text once it shows; the proposal it
    // showed lands in `proposal`.
    static void answerInput(const QString &typed, QString *proposal = nullptr)
    {
        // The typed text is copied into the callback, but `proposal` is kept as a bare pointer, so
        // its target must live until the box has been answered.
        testwindows::whenShown<ql::frmGoodInputBox>([typed, proposal](ql::frmGoodInputBox *box) {
            // Read before the next line overwrites the box, since the proposal is whatever text it
            // opened with.
            if (proposal)
                *proposal = box->Text1->text();
            box->Text1->setText(typed);
            box->cmdOK->click();
        });
    }
};

// Types the texts into the named boxes, then OK.
transformtest::Script typeThenOK(std::vector<std::pair<const char *, const char *>> typed)
{
    // The list is captured by value because the script runs later, when the dialog shows. It holds
    // bare character pointers, which suits the string literals passed here. An empty list just
    // confirms the values the dialog opened with.
    return [typed](frmVelourEditTransform &form) {
        for (const auto &[box, text] : typed)
            transformtest::type(form.box(QString::fromLatin1(box)), QString::fromLatin1(text));
        form.cmdOK->click();
    };
}

const transformtest::Script pressCancel = [](frmVelourEditTransform &form) { form.cmdCancel->click(); };

} // namespace

// The cases share one user's preferences and run in order: the repeat level of 40 confirmed in
// "chorus keeps its repeat level" is what "chorus opens with it" expects, and the flanger pair
// works the same way. Reordering them or dropping one breaks its partner.
TEST_F(VelourEditEffectsTest, RememberedParametersOpenTheDialogAndAreKeptAfterOK)
{
    ASSERT_TRUE(recorded(12));
    struct Case {
        const char *name;
        // When false the user is logged out before the command, so the dialog opens with built-in
        // values and nothing is remembered: amplify shows 100 and stores nothing, and a stretch
        // proposes the selection's own 10 seconds.
        bool loggedOn;
        std::vector<std::pair<const char *, const char *>> before; // stored first
        const char *key;
        transformtest::Script script;
        // Holds the values after limiting but before any typing: a stored 5000 opens amplify at
        // 2000, a delay mix of -3 opens at 0, and a stretch to 100 seconds is cut to 40, four
        // times the ten selected.
        QString dialog;                                           // the dialog call as made
        // Cancel leaves an out-of-range value stored as it was, while OK writes the limited one: a
        // compress attack of 0 opens as 1 and is kept as 1. An empty list checks nothing.
        std::vector<std::pair<const char *, const char *>> after; // what is stored then
    };
    // clang-format off
    const Case cases[] = {
        {"amplify without a user", false, {}, "amplify", typeThenOK({}), "frmVelourEditTransform::Amplify(100)",
         {{"EditorAmplifyPercentage", "none"}}},
        {"amplify above its range", true, {{"EditorAmplifyPercentage", "5000"}}, "amplify", pressCancel,
         "frmVelourEditTransform::Amplify(2000)", {{"EditorAmplifyPercentage", "5000"}}},
        {"delay mix below its range", true, {{"EditorDelayMix", "-3"}}, "delay", pressCancel,
         "frmVelourEditTransform::Delay(0,60,50)", {{"EditorDelayMix", "-3"}}},
        {"chorus keeps its repeat level", true, {}, "chorus", typeThenOK({{"txtFlangeRepeatLevel", "40"}}),
         "frmVelourEditTransform::Flanger(60,0,20,50,50,true)",
         {{"EditorChorusMix", "60"}, {"EditorChorusRepeatLevel", "40"}, {"EditorChorusRate", "20"}}},
        {"chorus opens with it", true, {}, "chorus", pressCancel,
         "frmVelourEditTransform::Flanger(60,40,20,50,50,true)", {}},
        {"flanger keeps its repeat level", true, {}, "flanger", typeThenOK({{"txtFlangeRepeatLevel", "40"}}),
         "frmVelourEditTransform::Flanger(75,50,5,50,50,false)", {{"EditorFlangerRepeatLevel", "40"}}},
        {"flanger opens with it", true, {}, "flanger", pressCancel,
         "frmVelourEditTransform::Flanger(75,40,5,50,50,false)", {}},
        {"stretch never stored", true, {}, "timestretch", pressCancel, "frmVelourEditTransform::Stretch(10,0.1,false)",
         {}},
        {"stretch beyond four times the selection", true, {{"EditorTimeStretchNewLength", "100"}}, "timestretch",
         pressCancel, "frmVelourEditTransform::Stretch(10,40,false)", {}},
        {"stretch without a user", false, {}, "timestretch", pressCancel,
         "frmVelourEditTransform::Stretch(10,10,false)", {}},
        {"pitch without a stored rate", true, {}, "pitchshift", typeThenOK({{"txtPitchRate", "120"}}),
         "frmVelourEditTransform::PitchShift(150)", {{"EditorPitchShiftNewRate", "120"}}},
        {"compress", true, {{"EditorCompressAttackMs", "0"}}, "compress", typeThenOK({}),
         "frmVelourEditTransform::Compand(60,50,1,true)",
         {{"EditorCompressThreshold", "60"}, {"EditorCompressPercent", "50"}, {"EditorCompressAttackMs", "1"}}},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Logging on again makes a new user object.
        const auto ann = user();
        // Held for the whole case, so preferences can be written before the logout and read after
        // it.
        ASSERT_TRUE(ann) << c.name;
        for (const auto &[name, value] : c.before)
            ann->Preferences().SetValue(QString::fromLatin1(name), QString::fromLatin1(value));
        if (!c.loggedOn)
            desk::programObjects().Directory->LogoutUser();
        // Seconds 1 to 11 give the ten-second selection that the expected stretch values rest on.
        select(1, 11);
        // Must exist before the command, which opens the dialog and comes back once the script has
        // closed it.
        transformtest::ScriptedModal modal(c.script);
        command(QString::fromLatin1(c.key));
        waitForSurface(*window);
        // Guards the front() below; the dialog is expected as the first recorded step, ahead of
        // any call on the surface.
        ASSERT_FALSE(steps.empty()) << c.name;
        EXPECT_EQ(text(steps.front()), c.dialog) << c.name;
        for (const auto &[name, value] : c.after)
            EXPECT_EQ(stored(ann, name), QString::fromLatin1(value)) << c.name << ": " << name;
        if (!c.loggedOn) {
            // The next case takes its user from the logged-on one, so a failed logon has to end
            // the test here.
            ASSERT_EQ(desk::programObjects().Directory->LoginWithPassword(kelvanetest::kAdmin, kelvanetest::kPassword,
                                                                          0, QStringLiteral("Tests")),
                      directory::LoginResult::LoggedIn);
        }
        // Cancelled dialogs leave nothing to undo. After a confirmed one the audio must be back to
        // its 12 seconds, or the next selection would lie on changed audio.
        if (window->ctlEditor->CanUndo())
            window->ctlEditor->Undo();
        waitForSurface(*window);
    }
}

// Follows typed values through their conversion into the surface's units, with the progress text
// that goes with each call.
TEST_F(VelourEditEffectsTest, TheSurfaceIsGivenTheConfirmedValues)
{
    ASSERT_TRUE(recorded(12));
    struct Case {
        const char *key;
        transformtest::Script script;
        // Stretching 10 seconds to 12 is a speed of 10 / 12 = 83.3333 percent. The pitch rate is
        // turned round as 201 minus the typed value, so 150 gives 51, 1 gives 200 and 200 gives 1.
        // A threshold of 50 percent is half of 32768, that is 16384.
        QString call; // the surface's call with its progress text
    };
    const Case cases[] = {
        {"timestretch", typeThenOK({{"txtStretchNewLength", "12"}}),
         "EditorTransforms::ChangeSpeed(83.3333) [Time Stretching...]"},
        {"timestretch",
         [](frmVelourEditTransform &form) {
             // With the pitch preserved the same length goes to ChangeTempo instead of
             // ChangeSpeed. The box is ticked first because typeThenOK ends by closing the dialog.
             form.chkTimeStretchPreservePitch->setChecked(true);
             typeThenOK({{"txtStretchNewLength", "12"}})(form);
         },
         "EditorTransforms::ChangeTempo(83.3333) [Time Stretching...]"},
        {"pitchshift", typeThenOK({{"txtPitchRate", "150"}}), "EditorTransforms::ChangePitch(51) [Pitch Shifting...]"},
        {"pitchshift", typeThenOK({{"txtPitchRate", "1"}}), "EditorTransforms::ChangePitch(200) [Pitch Shifting...]"},
        {"pitchshift", typeThenOK({{"txtPitchRate", "200"}}), "EditorTransforms::ChangePitch(1) [Pitch Shifting...]"},
        {"amplify", typeThenOK({{"txtAmplifyLevel", "150"}}), "EditorTransforms::Amplify(150) [Amplifying by 150%...]"},
        {"normalise",
         [](frmVelourEditTransform &form) {
             form.chkNormaliseBias->setChecked(true);
             typeThenOK({{"txtNormaliseLevel", "50"}})(form);
         },
         "EditorTransforms::Normalise(50,true) [Normalising to 50%...]"},
        {"vibrato", typeThenOK({{"txtVibratoDepth", "20"}, {"txtVibratoFrequency", "7"}}),
         "EditorTransforms::Vibrato(20,7,0) [7hz Vibrato...]"},
        {"compress",
         typeThenOK({{"txtCompandThreshold", "50"}, {"txtCompandPercent", "40"}, {"txtCompandReaction", "30"}}),
         "EditorTransforms::Compress(16384,40,30) [Compressing...]"},
        {"expand", typeThenOK({{"txtCompandThreshold", "50"}}),
         "EditorTransforms::Expand(16384,50,100) [Expanding...]"},
        {"delay", typeThenOK({{"txtDelayMix", "30"}, {"txtDelayRepeatLevel", "20"}, {"txtDelayTimems", "80"}}),
         "EditorTransforms::Delay(80,30,20) [Delaying...]"},
        {"flanger", typeThenOK({}), "EditorTransforms::Flanger(5,75,50,50,50,0) [Flanging...]"},
        {"deletesilence", typeThenOK({{"txtSilenceThreshold", "50"}}),
         "EditorTransforms::DeleteSilence(16384,100,25) [Deleting Silence...]"},
    };
    for (const Case &c : cases) {
        select(1, 11);
        transformtest::ScriptedModal modal(c.script);
        command(QString::fromLatin1(c.key));
        // Keeps just the transform calls: the dialog, the focus step and the process options are
        // recorded in the same list. Comparing with a list of one also catches a transform made
        // twice.
        QStringList calls;
        for (const QString &line : texts())
            if (line.startsWith(QLatin1String("EditorTransforms::")) && !line.contains(QLatin1String("ProcessOption")))
                calls << line;
        EXPECT_EQ(calls, QStringList{c.call}) << c.key;
        // The keyboard must return to the surface as the very last step, after the transform.
        EXPECT_EQ(texts().last(), QStringLiteral("FocusEditor")) << c.key;
        EXPECT_TRUE(window->bAudioEdited) << c.key;
        // Each case here is confirmed and changes the audio, so there is an edit to take back
        // before the next selection.
        window->ctlEditor->Undo();
        waitForSurface(*window);
    }
}

// Seconds are typed and milliseconds handed on: 0.001 becomes 1 and 1500 becomes 1500000, the two
// ends of the accepted range. Reading stops at a comma, so "2,5" is 2 seconds and gives 2000;
// "none" yields no number and is refused like 1500.5.
TEST_F(VelourEditEffectsTest, SilenceAndNoiseInsertTheTypedDuration)
{
    ASSERT_TRUE(recorded(2));
    struct Case {
        const char *key;
        const char *typed;
        QStringList steps; // after the input box; empty when refused
    };
    const QString refused = QStringLiteral("You must enter a duration from 0.001 to 1500");
    const Case cases[] = {
        {"silence", "2,5", {"EditorTransforms::InsertSilence(2000) [Inserting Silence...]", "FocusEditor"}},
        {"silence", "0.001", {"EditorTransforms::InsertSilence(1) [Inserting Silence...]", "FocusEditor"}},
        {"silence", "1500", {"EditorTransforms::InsertSilence(1500000) [Inserting Silence...]", "FocusEditor"}},
        {"silence", "1500.5", {}},
        {"silence", "none", {}},
        {"noise",
         "0.5",
         {"EditorTransforms::InsertSilence(500) [Inserting...]", "EditorTransforms::FillNoise(0,1) [Noise...]",
          "FocusEditor"}},
    };
    for (const Case &c : cases) {
        // A selection or position left by the previous case would change where the insertion goes.
        window->ctlEditor->Cursor().setHasSelection(false);
        window->ctlEditor->Cursor().setPosition(0);
        const int64_t before = window->ctlEditor->Cursor().AudioLength();
        // Empties the prompts too, so the comparison below sees this case alone.
        run.answerer().clear();
        answerInput(QString::fromLatin1(c.typed));
        command(QString::fromLatin1(c.key));
        // Leaves out the first step, the input box itself, which is recorded for refused input as
        // well.
        const QStringList taken = texts().mid(1);
        EXPECT_EQ(taken, c.steps) << c.key << " " << c.typed;
        EXPECT_EQ(prompts(), c.steps.isEmpty() ? QStringList{refused} : QStringList{}) << c.typed;
        // A refused duration changed nothing, so an undo here would reach for an earlier edit.
        if (c.steps.isEmpty())
            continue;
        // One undo takes the whole insertion out again.
        window->ctlEditor->Undo();
        waitForSurface(*window);
        // For noise this covers two surface calls, the inserted silence and the noise that fills
        // it, taken back as one edit.
        EXPECT_EQ(window->ctlEditor->Cursor().AudioLength(), before) << c.key << " " << c.typed;
    }
}

// German writes decimals with a comma, and a comma ends the number when the text is read back. A
// proposal of "2,5" would therefore shrink to 2 seconds if merely confirmed.
TEST_F(VelourEditEffectsTest, TheProposedDurationIsWrittenWithAPoint)
{
    ASSERT_TRUE(recorded(2));
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // the next line changes it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    user()->Preferences().SetValue(QStringLiteral("EditorInsertSilence"), QStringLiteral("2.5"));
    QString proposal;
    answerInput(QStringLiteral("1.5"), &proposal);
    command(QStringLiteral("silence"));
    // Restored before the first check, so that a failing ASSERT cannot leave the German locale to
    // later tests.
    QLocale::setDefault(previous);
    EXPECT_EQ(proposal, QStringLiteral("2.5"));
    EXPECT_EQ(user()->Preferences().GetValue(QStringLiteral("EditorInsertSilence"), QString()).toString(),
              QStringLiteral("1.5"));
    // Guards the pointer used below; 1.5 seconds arrive as 1500 milliseconds.
    ASSERT_TRUE(step(QStringLiteral("EditorTransforms::InsertSilence")));
    EXPECT_EQ(step(QStringLiteral("EditorTransforms::InsertSilence"))->values, QVariantList{qlonglong(1500)});
}

// In empty audio there is no surrounding sound to keep in view. Silence then zooms to the whole,
// and noise to the selection, which is the inserted part.
TEST_F(VelourEditEffectsTest, InsertingIntoEmptyAudioShowsTheWholeOrTheInsertion)
{
    ASSERT_TRUE(recorded(2));
    struct Case {
        const char *key;
        const char *zoom;
    };
    for (const Case &c : {Case{"silence", "ZoomFull"}, Case{"noise", "ZoomSelection"}}) {
        // Each case starts from new audio of no length at 8000 samples a second in one channel; a
        // result of 0 is success. One typed second must therefore make a length of exactly 8000
        // samples.
        ASSERT_EQ(window->ctlEditor->NewAudio(8000, 1), 0);
        waitForSurface(*window);
        answerInput(QStringLiteral("1"));
        command(QString::fromLatin1(c.key));
        EXPECT_TRUE(step(QString::fromLatin1(c.zoom))) << c.key << ": " << texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(window->ctlEditor->Cursor().AudioLength(), 8000) << c.key;
    }
}
