/*
 * Tests the preset list of the stretch dialog, from the stored text through the list shown to the
 * text written back. The fixture logs a user on, because presets are kept in that user's
 * preferences, and its helper opens the dialog, runs a script on it and cancels. Adding or
 * deleting a preset is stored at once, so the tests read the setting after the cancel. The last
 * test covers the colour of the caution shown for large changes of length.
 */
#include "TransformDriver.h"

#include "WindowDriver.h"
#include "widgets/windows/frmGoodInputBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace transformtest {
namespace {

using desk::StretchPreset;

constexpr int32_t kFace = static_cast<int32_t>(0x8000000F);
const QColor kRed(255, 0, 0);

class StretchPresetsTest : public TransformTest {
protected:
    // The base set-up comes first and the log-on after it; reading or writing the setting goes
    // through the current user.
    void SetUp() override
    {
        TransformTest::SetUp();
        logOn();
    }

    QString stored() const
    {
        // The fallback "none" tells a setting never written from one written as empty, which is
        // what deleting the last preset leaves.
        return directory->CurrentUser()->Preferences().GetValue(desk::kStretchPresetsSetting, "none").toString();
    }
    void store(const QString &text)
    {
        directory->CurrentUser()->Preferences().SetValue(desk::kStretchPresetsSetting, text, QString());
    }

    // Runs the stretch dialog (current length 10, new length 10) with the
    // script, then cancels it.
    void stretch(const Script &script, bool pitch = false)
    {
        // Set up before Stretch opens the dialog. The script's checks run inside it, and the
        // cancel afterwards ends it, so a script must not close the form itself.
        ScriptedModal modal([&](frmVelourEditTransform &form) {
            script(form);
            form.cmdCancel->click();
        });
        // A local copy, so any length the dialog hands back is dropped.
        float length = 10;
        frmVelourEditTransform::Stretch(10, length, pitch, kFace);
    }
};

QStringList titles(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Matches the whole title and returns null when there is none, so callers should name a preset
// known to be listed.
QListWidgetItem *itemTitled(QListWidget *list, const char *title)
{
    const auto found = list->findItems(QString::fromLatin1(title), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Adds a preset with the new length typed and the title answered.
void addPreset(frmVelourEditTransform &form, const QString &length, const QString &title)
{
    type(form.box(QStringLiteral("txtStretchNewLength")), length);
    // Registered before the click, because the click is what brings up the title box. The title is
    // captured by value, as the handler runs later.
    testwindows::whenShown<ql::frmGoodInputBox>([title](ql::frmGoodInputBox *box) {
        box->Text1->setText(title);
        box->cmdOK->click();
    });
    form.cmdStretchAddPreset->click();
}

TEST_F(StretchPresetsTest, StoredTextsAreReadPieceByPiece)
{
    struct Case {
        const char *text;
        QStringList titles;
    };
    // Each piece needs exactly three parts, title, seconds and pitch, or it is skipped: "A,1" and
    // "A,1,0,4" drop out while their neighbours stay. A blank piece ends the reading instead, so
    // "A,1,0||B,2,0" yields only A and a blank first piece yields nothing.
    const Case cases[] = {
        {desk::kDefaultStretchPresets,
         {"10 Seconds", "20 Seconds", "30 Seconds", "40 Seconds", "60 Seconds"}},
        {"A,1,0||B,2,0", {"A"}},
        {"A,1|B,2,1|C,3,0", {"B", "C"}},
        {"A,1,0,4|B,2,1", {"B"}},
        {"", {}},
        {"  |A,1,0", {}},
    };
    for (const Case &c : cases) {
        const std::vector<StretchPreset> presets = desk::readStretchPresets(QString::fromLatin1(c.text));
        QStringList read;
        // Presets start at index 1; element 0 is not one, which is also why a single preset gives
        // a size of 2 below.
        for (std::size_t i = 1; i < presets.size(); ++i)
            read << presets[i].Title;
        EXPECT_EQ(read, c.titles) << c.text;
    }
    const auto blanks = desk::readStretchPresets(QStringLiteral(" Slow down , 12.5 , 1 "));
    ASSERT_EQ(blanks.size(), 2u);
    EXPECT_EQ(blanks[1].Title, QStringLiteral("Slow down"));
    EXPECT_FLOAT_EQ(blanks[1].Seconds, 12.5f);
    EXPECT_TRUE(blanks[1].PreservePitch);
}

TEST_F(StretchPresetsTest, WithoutASettingTheDefaultsAreListedAndChoosingOneFillsTheFrame)
{
    QStringList listed;
    QString length;
    // Each starts as the opposite of what is expected, so a script that never ran would fail the
    // checks.
    bool pitch = true, deleteEnabledBefore = true, deleteEnabledAfter = false;
    // The dialog opens with the pitch kept, so finding the box cleared shows that the "30 Seconds"
    // preset changed it.
    stretch(
        [&](frmVelourEditTransform &form) {
            listed = titles(form.listStretchPresets);
            EXPECT_TRUE(form.listStretchPresets->selectedItems().isEmpty());
            deleteEnabledBefore = form.cmdStretchDeletePreset->isEnabled();
            form.listStretchPresets->setCurrentItem(itemTitled(form.listStretchPresets, "30 Seconds"));
            length = form.box(QStringLiteral("txtStretchNewLength"))->text();
            pitch = form.chkTimeStretchPreservePitch->isChecked();
            deleteEnabledAfter = form.cmdStretchDeletePreset->isEnabled();
        },
        true);
    EXPECT_EQ(listed, QStringList({"10 Seconds", "20 Seconds", "30 Seconds", "40 Seconds", "60 Seconds"}));
    EXPECT_EQ(length, QStringLiteral("30"));
    EXPECT_FALSE(pitch);
    EXPECT_FALSE(deleteEnabledBefore);
    EXPECT_TRUE(deleteEnabledAfter);
    EXPECT_EQ(stored(), QStringLiteral("none")); // choosing stores nothing
}

TEST_F(StretchPresetsTest, AddedPresetsSortWithoutRegardToCaseAndAreStoredLastWithAPoint)
{
    const QLocale previous;
    // German writes 12.5 with a comma, which would split the stored preset into four parts; the
    // stored text must keep the point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList listed;
    stretch([&](frmVelourEditTransform &form) {
        addPreset(form, QStringLiteral("100"), QStringLiteral("100 Seconds"));
        form.chkTimeStretchPreservePitch->setChecked(true);
        addPreset(form, QStringLiteral("12.5"), QStringLiteral("  a Half  "));
        listed = titles(form.listStretchPresets);
    });
    QLocale::setDefault(previous);
    // The list is sorted as text, not by length, which puts "100 Seconds" between "10 Seconds" and
    // "20 Seconds".
    EXPECT_EQ(listed, QStringList({"10 Seconds", "100 Seconds", "20 Seconds", "30 Seconds", "40 Seconds",
                                   "60 Seconds", "a Half"}));
    // The stored order differs from the list: new presets go to the end in the order added, after
    // the defaults, with the title trimmed to "a Half".
    EXPECT_EQ(stored(), QString::fromLatin1(desk::kDefaultStretchPresets) +
                            QStringLiteral("|100 Seconds,100,0|a Half,12.5,1"));
}

TEST_F(StretchPresetsTest, AddingRefusesANonPositiveLengthAndTitlesWithCommasOrPipes)
{
    struct Case {
        const char *length;
        const char *title;
        const char *message;
        int style;
    };
    // A missing length and a title with a separator each bring their own message, whereas a blank
    // title adds nothing and shows no message.
    const Case cases[] = {
        {"0", "Zero", "You must enter a length to add a Preset", services::vbAbortRetryIgnore},
        {"", "Empty", "You must enter a length to add a Preset", services::vbAbortRetryIgnore},
        {"15", "Fifteen, long", "You cannot use commas or pipe ('|') characters in Preset's Titles",
         services::vbExclamation},
        {"15", "Fifteen|long", "You cannot use commas or pipe ('|') characters in Preset's Titles",
         services::vbExclamation},
        {"15", "   ", nullptr, 0},
    };
    for (const Case &c : cases) {
        answerer->clear();
        int count = -1;
        stretch([&](frmVelourEditTransform &form) {
            // Without a positive length the refusal comes before any title is asked for, so no
            // handler is set up for a title box that will not appear.
            if (QByteArray(c.length).toDouble() > 0) {
                addPreset(form, QString::fromLatin1(c.length), QString::fromLatin1(c.title));
            } else {
                type(form.box(QStringLiteral("txtStretchNewLength")), QString::fromLatin1(c.length));
                form.cmdStretchAddPreset->click();
            }
            count = form.listStretchPresets->count();
        });
        // Five is the number of default presets, so nothing was added; the setting must not have
        // been written either.
        EXPECT_EQ(count, 5) << c.title;
        EXPECT_EQ(stored(), QStringLiteral("none")) << c.title;
        const auto shown = answerer->shown(QStringLiteral("msgbox"));
        ASSERT_EQ(shown.size(), c.message ? 1 : 0) << c.title;
        if (c.message) {
            EXPECT_EQ(shown.first().prompt, QString::fromLatin1(c.message));
            EXPECT_EQ(shown.first().style, c.style);
        }
    }
}

// The first deletion starts from the defaults with no setting stored, so it must write out all
// four presets that remain.
TEST_F(StretchPresetsTest, DeletingStoresTheRestInTheirOrder)
{
    QStringList listed;
    bool selectedAfter = true;
    stretch([&](frmVelourEditTransform &form) {
        form.listStretchPresets->setCurrentItem(itemTitled(form.listStretchPresets, "20 Seconds"));
        form.cmdStretchDeletePreset->click();
        listed = titles(form.listStretchPresets);
        selectedAfter = !form.listStretchPresets->selectedItems().isEmpty();
    });
    EXPECT_EQ(listed, QStringList({"10 Seconds", "30 Seconds", "40 Seconds", "60 Seconds"}));
    EXPECT_FALSE(selectedAfter);
    EXPECT_EQ(stored(), QStringLiteral("10 Seconds,10,0|30 Seconds,30,0|40 Seconds,40,0|60 Seconds,60,0"));

    store(QStringLiteral("Only,5,1"));
    stretch([](frmVelourEditTransform &form) {
        form.listStretchPresets->setCurrentRow(0);
        form.cmdStretchDeletePreset->click();
    });
    // Deleting the only preset stores an empty text, not the "none" of an absent setting. The
    // dialog opened next must therefore list nothing and not bring the defaults back.
    EXPECT_EQ(stored(), QString());
    int count = -1;
    stretch([&](frmVelourEditTransform &form) { count = form.listStretchPresets->count(); });
    EXPECT_EQ(count, 0);
}

TEST_F(StretchPresetsTest, TheCautionTurnsRedBeyondFivePercentWhileThePitchIsKept)
{
    struct Case {
        const char *length;
        bool pitch;
        bool red;
    };
    // Measured against the current length of 10, so 9.5 and 10.5 lie exactly on the five percent
    // limit and stay plain, while 9.4 and 10.6 pass it. With the pitch not kept, even 20 leaves
    // the colour alone.
    const Case cases[] = {
        {"9.5", true, false}, {"10.5", true, false}, {"9.4", true, true},
        {"10.6", true, true}, {"10.6", false, false}, {"20", false, false},
    };
    for (const Case &c : cases) {
        bool red = false;
        stretch(
            [&](frmVelourEditTransform &form) {
                type(form.box(QStringLiteral("txtStretchNewLength")), QString::fromLatin1(c.length));
                // Read while the box is still being edited, so the colour has to follow the typing
                // and not wait for the box to be left.
                red = form.cautionColour() == kRed;
            },
            c.pitch);
        EXPECT_EQ(red, c.red) << c.length << " " << c.pitch;
    }
    // Opening with a long change already shows the caution, and clearing the
    // pitch box takes it back.
    bool redAtOpen = false, redAfterClearing = true;
    // Calls Stretch itself because the helper fixes the new length at 10, and this check needs the
    // dialog to open with 30.
    ScriptedModal modal([&](frmVelourEditTransform &form) {
        redAtOpen = form.cautionColour() == kRed;
        form.chkTimeStretchPreservePitch->setChecked(false);
        redAfterClearing = form.cautionColour() == kRed;
        form.cmdCancel->click();
    });
    float length = 30;
    bool pitch = true;
    frmVelourEditTransform::Stretch(10, length, pitch, kFace);
    EXPECT_TRUE(redAtOpen);
    EXPECT_FALSE(redAfterClearing);
}

} // namespace
} // namespace transformtest
