// The serial I/O card over a pseudo-terminal: the unit learns its inputs,
// gets its output byte when it changes and a request for its inputs every
// cycle, and its replies, however they arrive, become line states.

#include "HardwareManagerRun.h"
#include "SerialPair.h"

#include <QSerialPort>
#include <QTest>

using namespace Hardware3_FN;

namespace {

// Plays the serial unit at the far end of a pseudo-terminal and checks both directions of the
// exchange. SetUp describes an eight-line card on port 1, the port under which the SerialPair
// registers itself. load() then opens it, and tests either run cycles and read what the manager
// sent, or send replies and watch the callback. In each byte, line n is bit n-1, with inputs and
// outputs sharing the one numbering.
class SerialCard : public hardwaretest::HardwareManagerRun {
protected:
    void SetUp() override
    {
        // The base has to run first, because it resets the card table and would wipe the card
        // described below.
        HardwareManagerRun::SetUp();
        ASSERT_TRUE(unit.valid());
        // Lines 1 and 3 are inputs, 2 and 4 to 8 outputs.
        setCard(1, hctSerialIO, 8, hltOutput);
        card(1).DeviceNumber = 1;
        line(1, 1).LineType = hltInput;
        line(1, 3).LineType = hltInput;
    }
    // Loads the card with the timer stopped, so only the test runs cycles.
    void load(bool checking = true)
    {
        manager().LoadSettings(checking);
        manager().hwTimer->stop();
        // Throws away what opening the port sent, so tests see only the traffic of their own
        // cycles.
        unit.received();
    }

    hardwaretest::SerialPair unit{1};
};

} // namespace

TEST_F(SerialCard, OpeningNamesTheInputLines)
{
    manager().LoadSettings(true);
    EXPECT_EQ(unit.received(), "!C5\r");
    EXPECT_EQ(row("c1")->text(2), "(Serial interface card: Port 1)");
    EXPECT_TRUE(manager().hwTimer->isActive());
}

TEST_F(SerialCard, SendsTheOutputByteOnlyWhenItChangesAndAsksForInputsEveryCycle)
{
    line(1, 4).ActiveLow = true;
    load();
    SetHardware(2, hlsOn);
    SetHardware(4, hlsOn);
    manager().UpdateHardware(3);
    EXPECT_EQ(unit.received(), "!W2\r!R\r");
    manager().UpdateHardware(3);
    EXPECT_EQ(unit.received(), "!R\r");
    SetHardware(5, hlsOn);
    manager().UpdateHardware(3);
    EXPECT_EQ(unit.received(), "!W18\r!R\r");
}

TEST_F(SerialCard, FirstCycleAfterLoadingSendsAllOutputsOff)
{
    // No byte has been sent yet, so even 0 counts as a change and puts the unit into a known
    // state.
    load();
    manager().UpdateHardware(3);
    EXPECT_EQ(unit.received(), "!W0\r!R\r");
}

TEST_F(SerialCard, RepliesBecomeLineStatesHoweverTheyArrive)
{
    const struct {
        std::vector<QByteArray> pieces;
        QStringList calls;
    } cases[] = {
        {{"!I1", "2\r"}, {"Process 1 3"}},
        {{"xy!i3\r"}, {"Process 1 1"}},
        {{"!I1\r!I4\r"}, {"Process 1 1", "Process 1 1", "Process 1 3"}},
        {{"!A7\r", "ZZZ"}, {}},
    };
    for (const auto &c : cases) {
        load();
        callback.calls.clear();
        for (const QByteArray &piece : c.pieces)
            ASSERT_TRUE(unit.send(piece));
        QTest::qWaitFor([&] { return callback.calls.size() >= c.calls.size(); }, 2000);
        EXPECT_EQ(callback.calls, c.calls) << c.pieces.front().constData();
        EXPECT_EQ(manager().SerialBuffer(1), "") << c.pieces.front().constData();
    }
}

TEST_F(SerialCard, OutputLineSetByAProgramIsAnnouncedAtTheNextReply)
{
    load();
    Hardware3_FN::RegisterHardwareCallback(nullptr);
    SetHardware(2, hlsOn);
    Hardware3_FN::RegisterHardwareCallback(&callback);
    ASSERT_TRUE(unit.send("!I0\r"));
    QTest::qWaitFor([&] { return !callback.calls.isEmpty(); }, 2000);
    EXPECT_EQ(callback.calls, QStringList{"Process 1 2"});
}

TEST_F(SerialCard, PortsOutsideOneToSixteenAreListedButNeverOpened)
{
    for (int32_t port : {0, 17}) {
        card(1).DeviceNumber = port;
        manager().LoadSettings(true);
        EXPECT_EQ(row("c1")->text(2), QStringLiteral("(Serial interface card: Port %1)").arg(port));
        EXPECT_NE(row("l1"), nullptr);
        EXPECT_FALSE(manager().hwTimer->isActive());
        // The port object may not exist at all, so the pointer is tested before it is asked.
        EXPECT_TRUE(!manager().commSerialPort[1] || !manager().commSerialPort[1]->isOpen());
        manager().UpdateHardware(3);
        EXPECT_EQ(unit.received(), "");
    }
}

TEST_F(SerialCard, UnconsumedTextIsHeldToTheLast4096Characters)
{
    // With checking off nothing takes text out of the buffer, so only the limit keeps it from
    // growing.
    load(false);
    ASSERT_TRUE(unit.send("!I" + QByteArray(10000, 'X')));
    EXPECT_LE(manager().SerialBuffer(1).size(), 4096);
    // Checking on again: a new reply is taken.
    manager().setCheckingEnabled(true);
    // The leftover X characters still stand in front of this reply, so it must be found in the
    // middle of the buffer.
    ASSERT_TRUE(unit.send("!I1\r"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return line(1, 1).State; }, 2000));
}
