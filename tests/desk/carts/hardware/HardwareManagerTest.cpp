// The hardware manager's window: the list of cards and lines, the polling
// cycle's flash phase, pulses and checking switch, ticking rows, closing and
// keys, and the start-up from the machine's hardware configuration.

#include "HardwareManagerRun.h"

#include "config/RegistryUtility.h"
#include "utility/UtilityObjects.h"

#include <QTest>

using namespace Hardware3_FN;
using hardwaretest::HardwareManagerRun;

// Checks the manager as a user and the start-up code see it, with three empty fixtures that only
// group the tests by subject. Tests fill the card table, call LoadSettings, change lines through
// SetHardware or by ticking rows, and then run a cycle by hand to see rows, board bytes and
// callbacks follow. Row texts change only through a cycle with checking on and a normal window, or
// through RestoreWindow, so most of these tests call showNormal() first. Time matters in two
// separate ways: the clock ends pulses, and the time of day sets the flash.
class HardwareManagerRows : public HardwareManagerRun {};
class HardwareManagerCycle : public HardwareManagerRun {};
class HardwareManagerWindow : public HardwareManagerRun {};

TEST_F(HardwareManagerRows, CardsNotInUseAreGreyRowsAndStartNoTimer)
{
    // Even an empty table gives one row per card, greyed with the palette's disabled text colour.
    manager().LoadSettings(true);
    EXPECT_EQ(rows(), (QStringList{"c1|---|(Card 1)|(Not in use)|---", "c2|---|(Card 2)|(Not in use)|---",
                                   "c3|---|(Card 3)|(Not in use)|---"}));
    EXPECT_EQ(row("c2")->foreground(2).color(), manager().palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_FALSE(manager().hwTimer->isActive());
}

TEST_F(HardwareManagerRows, CardsOfNoHandledKindAreListedWithTheirLines)
{
    // None of the kinds 1, 2 and 7 is one the manager polls, so their lines are listed but the
    // timer stays off.
    setCard(1, 1, 1, hltInput);
    setCard(2, 2, 1, hltOutput);
    setCard(3, 7, 1, 0);
    // An item key other than 0 is what turns the last column to "Yes"; the other two lines keep 0
    // and show "No".
    line(2, 1).ItemKey = 4;
    manager().LoadSettings(true);
    EXPECT_EQ(rows(), (QStringList{"c1|---|(Card 1)|(Unknown Card)|---", "l1|1||Line 1|No",
                                   "c2|---|(Card 2)|(Unknown Card)|---", "l101|101||Line 1|Yes",
                                   "c3|---|(Card 3)|(Unknown Card)|---", "l201|201||Line 1|No"}));
    // The colour follows the line type: red for an input, green for an output.
    EXPECT_EQ(row("l1")->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(row("l101")->foreground(0).color(), QColor(0, 128, 0));
    EXPECT_FALSE(manager().hwTimer->isActive());
    // Never polled, but their rows follow the lines.
    showNormal();
    SetHardware(101, hlsOn);
    manager().UpdateHardware(3);
    EXPECT_EQ(row("l101")->text(1), "On");
    EXPECT_EQ(row("l101")->checkState(0), Qt::Checked);
}

TEST_F(HardwareManagerCycle, FlashPhaseByHundredthsOfTheSecond)
{
    // The pairs sit on the edges of the phases. A second holds four lit stretches, 0 to 12, 25 to
    // 37, 50 to 62 and 75 to 87 hundredths, with dark ones between them.
    const std::pair<int, bool> cases[] = {{0, true},   {12, true},  {25, true},  {37, true},  {50, true},
                                          {62, true},  {75, true},  {87, true},  {13, false}, {24, false},
                                          {38, false}, {49, false}, {63, false}, {74, false}, {88, false},
                                          {99, false}};
    for (const auto &[hundredths, lit] : cases)
        EXPECT_EQ(desk::frmHardwareManager3::FlashPhaseAt(QTime(14, 30, 7).addMSecs(hundredths * 10)), lit)
            << hundredths;
}

TEST_F(HardwareManagerCycle, WithCheckingOffCyclesChangeAndRefreshNothing)
{
    setCard(1, hctDAQNavi, 8);
    card(1).NumberOutputs = 8;
    hardware::FakeDigitalBoard &board = hardware::FakeDigitalIo::Board(0);
    // False loads the cards with checking off, and the cycle below must then do nothing.
    manager().LoadSettings(false);
    showNormal();
    SetHardware(1, hlsPulse);
    now += std::chrono::seconds(2);
    manager().UpdateHardware(3);
    EXPECT_TRUE(board.writes.isEmpty());
    EXPECT_TRUE(line(1, 1).State);
    EXPECT_EQ(row("l1")->text(1), "");
}

TEST_F(HardwareManagerCycle, PulsesEndAfterASecondAndFlashingLinesShowFlash)
{
    setCard(1, hctDAQNavi, 8);
    card(1).NumberOutputs = 8;
    hardware::FakeDigitalBoard &board = hardware::FakeDigitalIo::Board(0);
    manager().LoadSettings(true);
    showNormal();
    SetHardware(1, hlsPulse);
    SetHardware(2, hlsFlash);
    // Half past: the flash is dark.
    desk::frmHardwareManager3::setTimeOfDaySource([] { return QTime(10, 0, 0, 450); });
    manager().UpdateHardware(3);
    EXPECT_EQ(row("l1")->text(1), "Pulse");
    EXPECT_EQ(row("l2")->text(1), "Flash");
    EXPECT_EQ(board.outputs[0], 0b01);

    // One millisecond short of a second the pulse still holds. The time of day is now at a lit
    // phase, so both bits are set.
    now += std::chrono::milliseconds(999);
    desk::frmHardwareManager3::setTimeOfDaySource([] { return QTime(10, 0, 1, 0); });
    manager().UpdateHardware(3);
    EXPECT_EQ(board.outputs[0], 0b11);
    // Drops the calls made so far, so the list below holds only the end of the pulse.
    callback.calls.clear();
    now += std::chrono::milliseconds(1);
    manager().UpdateHardware(3);
    EXPECT_FALSE(line(1, 1).State);
    EXPECT_EQ(callback.calls, QStringList{"Process 1 1"});
    EXPECT_EQ(board.outputs[0], 0b10);
    EXPECT_EQ(row("l1")->text(1), "");
    EXPECT_EQ(row("l2")->text(1), "Flash");
}

TEST_F(HardwareManagerCycle, OnlyANormalWindowIsRefreshedAndRestoringRefreshesIt)
{
    setCard(1, 1, 1);
    manager().LoadSettings(true);
    // A maximised window is left alone just like a minimised one.
    for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        showNormal();
        manager().setWindowState(state);
        SetHardware(1, hlsOn);
        manager().UpdateHardware(3);
        EXPECT_EQ(row("l1")->text(1), "") << state;
        // Switches the line off again so that the second round also starts from a change.
        SetHardware(1, hlsOff);
    }
    SetHardware(1, hlsOn);
    // No cycle runs here, so the new text can only come from the restore itself.
    manager().RestoreWindow();
    EXPECT_EQ(row("l1")->text(1), "On");
}

TEST_F(HardwareManagerRows, TickingALineSwitchesItAndACardRowTickGoes)
{
    setCard(2, 1, 2);
    manager().LoadSettings(true);
    showNormal();
    row("l102")->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(line(2, 2).State);
    EXPECT_FALSE(line(2, 1).State);
    row("l102")->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(line(2, 2).State);
    // A card row has no line behind it to switch, so its tick is taken back at once.
    row("c2")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(row("c2")->checkState(0), Qt::Unchecked);
}

TEST_F(HardwareManagerWindow, LoadsMinimisedOnTopAndCloseBoxAndEscapeMinimise)
{
    // The first call creates the window. Nothing has been loaded yet, which is why checking is
    // still off below.
    manager();
    EXPECT_TRUE(manager().windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(manager().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(manager().windowTitle(), "Quenlow Hardware Manager v3");
    EXPECT_TRUE(manager().ViewEnabled());
    EXPECT_FALSE(manager().CheckingEnabled());

    showNormal();
    manager().close();
    EXPECT_TRUE(manager().windowState() & Qt::WindowMinimized);
    // Closing keeps the same instance alive, so the cards would go on being served.
    EXPECT_EQ(desk::frmHardwareManager3::Existing(), &manager());

    showNormal();
    QTest::keyClick(&manager(), Qt::Key_Escape);
    EXPECT_TRUE(manager().windowState() & Qt::WindowMinimized);
    manager().RestoreWindow();
    EXPECT_FALSE(manager().windowState() & Qt::WindowMinimized);
}

TEST_F(HardwareManagerWindow, StartUpLoadsTheManagerOnlyForAConfiguredCard)
{
    EXPECT_FALSE(desk::StartStudioHardware());
    // Existing() is used because manager() would create the window and spoil the check.
    EXPECT_EQ(desk::frmHardwareManager3::Existing(), nullptr);
    EXPECT_FALSE(SetHardware(1, hlsOn));

    config::RegistryUtility &registry = ql::registryUtility();
    const QString key = config::kMakerKey + QStringLiteral("\\Hardware\\Card2");
    registry.WriteNumber(config::RegistryRoot::LocalMachine, key, "CardType", hctDAQNavi);
    registry.WriteNumber(config::RegistryRoot::LocalMachine, key, "DeviceNumber", 5);
    registry.WriteNumber(config::RegistryRoot::LocalMachine, key, "NumberLines", 8);
    registry.WriteNumber(config::RegistryRoot::LocalMachine, key, "NumberOutputs", 8);
    registry.WriteNumber(config::RegistryRoot::LocalMachine, key + "\\Line3", "LineType", hltOutput);
    registry.WriteString(config::RegistryRoot::LocalMachine, key + "\\Line3", "Description", "Studio 2 red light");
    registry.WriteNumber(config::RegistryRoot::LocalMachine, key + "\\Line3", "ItemKey", 4);
    registry.WriteNumber(config::RegistryRoot::LocalMachine, key + "\\Line3", "Param2", 7);
    hardware::FakeDigitalIo::Board(5);

    EXPECT_TRUE(desk::StartStudioHardware());
    ASSERT_NE(desk::frmHardwareManager3::Existing(), nullptr);
    EXPECT_TRUE(manager().CheckingEnabled());
    EXPECT_TRUE(manager().hwTimer->isActive());
    EXPECT_EQ(row("l103")->text(2), "Studio 2 red light");
    // Parameters are named from 1 in the configuration and stored from 0, so Param2 lands in
    // Params[1].
    EXPECT_EQ(line(2, 3).Params[1], 7);
    // Addresses the line by what it is assigned to, not by number: item key 4 with second
    // parameter 7, the other parameters left open.
    SetHardwareItem(4, hlsOn, kAnyParameter, 7, kAnyParameter, kAnyParameter, true);
    manager().UpdateHardware(3);
    EXPECT_EQ(hardware::FakeDigitalIo::Board(5).outputs[0], 0b100);
}
