// The command and studio hardware code of each timing point: commands stored
// in the item as they are typed or picked, hardware lines typed as digits,
// a type box that follows its line, and the cover over the commands a wall
// without individual list files does not run.
#include "VelourEditRun.h"

#include "carts/Hardware3_FN.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazGeneral.h"
#include "playout/AudioDevice.h"
#include "vb/OleColour.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace velouredittest;

namespace {

class VelourEditTimingCommandsTest : public VelourEditRun {
protected:
    void SetUp() override
    {
        playout::AudioDevice::setNullOnly(true, true);
        VelourEditRun::SetUp();
        if (HasFatalFailure())
            return;
        // Lines 1 to 12 on the first card; a few playout commands.
        Hardware3_FN::HardwareCards()[0].NumberLines = 12;
        desk::programObjects().DuzoRazGeneral->setCommandNames(
            {QString(), QStringLiteral("ID1"), QStringLiteral("JINGLE"), QStringLiteral("NEWS")});
    }
    void TearDown() override
    {
        Hardware3_FN::ResetHardwareCards();
        if (const auto &general = desk::programObjects().DuzoRazGeneral)
            general->setCommandNames({});
        VelourEditRun::TearDown();
        playout::AudioDevice::setNullOnly(false);
    }
    // The window cleared and showing an item that `arrange` sets up.
    desk::frmVelourEdit *shown(const std::function<void(audiostore::HDItem &)> &arrange = {})
    {
        desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
        if (!editor)
            return nullptr;
        editor->ClearDetails(6);
        auto item = std::make_shared<audiostore::HDItem>();
        item->setTitle(QStringLiteral("Harbour fire"));
        item->setLength(200);
        item->setAudioEnd(200);
        item->setExtro(200);
        if (arrange)
            arrange(*item);
        editor->mclsAudioInformation = item;
        editor->DisplayDetails(1);
        editor->ClearEdits();
        return editor;
    }
    static QColor base(const QComboBox *combo) { return combo->palette().color(QPalette::Base); }
};

// The system colours as the running application gives them.
QColor windowColour()
{
    return ql::oleColourToQColor(int32_t(0x80000005));
}
QColor buttonFaceColour()
{
    return ql::oleColourToQColor(int32_t(0x8000000F));
}

} // namespace

TEST_F(VelourEditTimingCommandsTest, ACommandIsStoredAsItIsTypedOrPicked)
{
    desk::frmVelourEdit *editor = shown([](audiostore::HDItem &item) {
        for (const auto &action : {item.AtStartAction(), item.IntroStartAction(), item.IntroEndAction(),
                                   item.HookStartAction(), item.HookEndAction(), item.ExtroAction()})
            action->setCommand(QStringLiteral("OLD"));
    });
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->bEdited);
    const auto &item = *editor->mclsAudioInformation;
    using Point = audiostore::ActionPoint;
    struct Case {
        size_t combo; // CommandCombos() order
        Point point;
        const char *typed; // nullptr: the list's "<No Command>" picked
        const char *stored;
    };
    const Case cases[] = {
        {0, Point::AtStart, nullptr, ""},
        {1, Point::IntroStart, "a<b", ""},
        {2, Point::IntroEnd, " ID1 ", "ID1"},
        {3, Point::HookStart, "JINGLE", "JINGLE"},
        {4, Point::HookEnd, "NEWS", "NEWS"},
        // Longer than a store takes: kept here, refused by the save.
        {5, Point::Extro, "THIRTEENCHARS", "THIRTEENCHARS"},
    };
    for (const Case &c : cases) {
        QComboBox *combo = editor->CommandCombos()[c.combo];
        SCOPED_TRACE(combo->objectName().toStdString());
        if (c.typed) {
            combo->setFocus();
            combo->lineEdit()->clear();
            QTest::keyClicks(combo, QString::fromLatin1(c.typed));
        } else {
            combo->setCurrentIndex(1);
            combo->setCurrentIndex(0);
            EXPECT_EQ(combo->currentText(), QStringLiteral("<No Command>"));
        }
        EXPECT_EQ(item.Action(c.point)->Command(), QString::fromLatin1(c.stored));
    }
    EXPECT_TRUE(editor->bEdited);
    EXPECT_EQ(item.IntroMidAction()->Command(), QString());
    EXPECT_TRUE(editor->SaveRefusal().startsWith(QStringLiteral("You cannot select a 'Extro Command'")))
        << editor->SaveRefusal().toStdString();
}

TEST_F(VelourEditTimingCommandsTest, AHardwareLineTakesDigitsAndItsTypeFollowsIt)
{
    desk::frmVelourEdit *editor = shown();
    ASSERT_TRUE(editor);
    QComboBox *line = editor->comboHookStartHWLine;
    QComboBox *type = editor->comboHookStartHWType;
    ASSERT_EQ(line->count(), 13);
    EXPECT_FALSE(type->isEnabled());
    struct Case {
        const char *keys;
        const char *text; // the line box's text afterwards
        bool typeEnabled;
    };
    const Case cases[] = {
        {"x", "", false},   // letters are dropped
        {"0", "0", false},  // there is no line 0
        {"5", "5 ", true},  // completed from the list
        {"42", "42", true}, // a line not listed stays as typed
        {"a7b", "7 ", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        line->setFocus();
        line->lineEdit()->clear();
        QTest::keyClicks(line, QString::fromLatin1(c.keys));
        EXPECT_TRUE(line->currentText().startsWith(QString::fromLatin1(c.text))) << line->currentText().toStdString();
        EXPECT_EQ(type->isEnabled(), c.typeEnabled);
        EXPECT_EQ(base(type), c.typeEnabled ? windowColour() : buttonFaceColour());
    }
    line->setCurrentIndex(0);
    EXPECT_EQ(line->currentText(), QStringLiteral("<N/A>"));
    EXPECT_FALSE(type->isEnabled());
    EXPECT_EQ(base(type), buttonFaceColour());

    // A type picked marks the details edited; it is read when the cart is saved.
    line->setCurrentIndex(5);
    editor->ClearEdits();
    type->setCurrentIndex(2);
    EXPECT_TRUE(editor->bEdited);
}

TEST_F(VelourEditTimingCommandsTest, ShowingACartWithALineLeavesItsTypeUsableAndNothingEdited)
{
    desk::frmVelourEdit *editor = shown([](audiostore::HDItem &item) {
        item.ExtroAction()->setHardwareLineNumber(3);
        item.ExtroAction()->setHardwareType(audiostore::haFlash);
        item.IntroEndAction()->setHardwareLineNumber(250); // not on this workstation
    });
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->comboExtroHWLine->currentText().startsWith(QStringLiteral("3 ")));
    EXPECT_EQ(editor->comboExtroHWType->currentText(), QStringLiteral("Flash"));
    EXPECT_EQ(editor->comboIntroEndHWLine->currentText(), QStringLiteral("250"));
    for (QComboBox *type : {editor->comboExtroHWType, editor->comboIntroEndHWType}) {
        EXPECT_TRUE(type->isEnabled()) << type->objectName().toStdString();
        EXPECT_EQ(base(type), windowColour());
    }
    EXPECT_FALSE(editor->comboHookEndHWType->isEnabled());
    EXPECT_FALSE(editor->bEdited);
}

TEST_F(VelourEditTimingCommandsTest, WithoutIndividualListFilesTheCoverHidesTheFiveTimingPointCommands)
{
    store()->DarirarerSettings()->setSingleListFile(true);
    desk::frmVelourEdit *editor = shown();
    ASSERT_TRUE(editor);
    editor->LoadSettings();
    editor->tbsDetails->setCurrentIndex(1);
    editor->tbsOther->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QWidget *cover = editor->fraCommandCover;
    ASSERT_FALSE(cover->isHidden());
    const auto covered = [&](QWidget *control) {
        return cover->geometry().contains(control->geometry()) && cover->parentWidget() == control->parentWidget();
    };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(covered(editor->CommandCombos()[i]), i > 0) << i;
    for (QComboBox *line : editor->comboHWLine)
        EXPECT_FALSE(cover->geometry().intersects(line->geometry()));

    // What is left out in the open still works.
    editor->comboASCommand->lineEdit()->clear();
    QTest::keyClicks(editor->comboASCommand, QStringLiteral("NEWS"));
    EXPECT_EQ(editor->mclsAudioInformation->AtStartAction()->Command(), QStringLiteral("NEWS"));
    editor->comboExtroHWLine->lineEdit()->clear();
    QTest::keyClicks(editor->comboExtroHWLine, QStringLiteral("2"));
    EXPECT_TRUE(editor->comboExtroHWType->isEnabled());
    store()->DarirarerSettings()->setSingleListFile(false);
}
