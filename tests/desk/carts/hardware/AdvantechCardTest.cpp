// The Advantech boards on the in-memory backend: the driver card and the
// DAQNavi device, their port numbering, inputs, rewrites and failures.

#include "HardwareManagerRun.h"

#include "hardware/DigitalIoCodes.h"

using namespace Hardware3_FN;
using hardware::FakeDigitalBoard;
using hardware::FakeDigitalIo;

namespace {

// Runs the hardware manager against a fake digital board and checks what it reads, writes and
// reports. board() sets up card 1 and returns the fake board 0, on which a test plants bytes or
// failure codes before LoadSettings opens the card. The test then drives cycles by hand with
// UpdateHardware(3) and looks at the board's recorded writes, the host callback's calls and the
// message boxes. Inputs take the first lines of the card and outputs follow them, so an output's
// line number depends on the input count.
class AdvantechCard : public hardwaretest::HardwareManagerRun {
protected:
    // Card 1 of `kind` on board 0: `inputs` input lines, then `outputs` output lines.
    FakeDigitalBoard &board(int32_t kind, int inputs, int outputs, int16_t boardId = 0)
    {
        setCard(1, kind, inputs + outputs, hltOutput);
        for (int n = 1; n <= inputs; ++n)
            line(1, n).LineType = hltInput;
        card(1).NumberInputs = int16_t(inputs);
        card(1).NumberOutputs = int16_t(outputs);
        card(1).BoardID = boardId;
        return FakeDigitalIo::Board(0);
    }
    static QStringList matching(const QStringList &prompts, const char *text)
    {
        return prompts.filter(QString::fromLatin1(text));
    }
};

} // namespace

TEST_F(AdvantechCard, MissingDriverIsReportedAndTheCardStaysListedWithoutATimer)
{
    // The failure code must be planted before LoadSettings, since it is loading that opens the
    // card and shows the box.
    board(hctAdvantechDriver, 0, 8).selectCodes[hardware::kDioAccessWrite] = hardware::kDioDriverNotFound;
    manager().LoadSettings(true);
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("trying to load the Advantech Driver to 'open' the hardware card 1 to use"));
    EXPECT_TRUE(shown[0].contains("Driver not found."));
    EXPECT_EQ(row("c1")->text(2), "(Advantech Card)");
    EXPECT_NE(row("l8"), nullptr);
    EXPECT_FALSE(manager().hwTimer->isActive());
}

TEST_F(AdvantechCard, OutputPortNumberOnTheBoardFollowsItsIdentifier)
{
    const struct {
        int32_t kind;
        int16_t boardId;
        int port;
    } cases[] = {{hctAdvantechDriver, 39, 2}, {hctAdvantechDriver, 153, 0}, {hctDAQNavi, 153, 2},
                 {hctDAQNavi, 1, 0}};
    for (const auto &c : cases) {
        FakeDigitalIo::Reset();
        FakeDigitalBoard &b = board(c.kind, 16, 8, c.boardId);
        manager().LoadSettings(true);
        SetHardware(17, hlsOn);
        manager().UpdateHardware(3);
        EXPECT_EQ(b.writes, (QList<QPair<int, int>>{{c.port, 1}})) << c.kind << " " << c.boardId;
    }
}

TEST_F(AdvantechCard, DriverCardReadsInputsAndRewritesAByteChangedOnTheBoard)
{
    FakeDigitalBoard &b = board(hctAdvantechDriver, 8, 8);
    b.outputs[0] = 0b10;
    manager().LoadSettings(true);
    // The outputs start from what the board drives.
    EXPECT_TRUE(line(1, 10).State);
    b.inputs[0] = 0b101;
    manager().UpdateHardware(3);
    EXPECT_EQ(callback.calls, (QStringList{"Process 1 1", "Process 1 3"}));
    EXPECT_EQ(b.writes, (QList<QPair<int, int>>{{0, 0b10}}));
    // Nothing differs between this cycle and the last, so the count of writes stays at one.
    manager().UpdateHardware(3);
    EXPECT_EQ(b.writes.size(), 1);
    // Clearing the board's byte behind the manager's back makes the next cycle write 0b10 again,
    // though no line has changed.
    b.outputs[0] = 0;
    manager().UpdateHardware(3);
    EXPECT_EQ(b.writes.size(), 2);
    EXPECT_EQ(b.outputs[0], 0b10);
}

TEST_F(AdvantechCard, DaqNaviOutputSideNotSelectedWarnsOnceUntilTheByteChanges)
{
    board(hctDAQNavi, 0, 8).selectCodes[hardware::kDioAccessWrite] = hardware::kDioDeviceNotExist;
    manager().LoadSettings(true);
    EXPECT_EQ(matching(boxes(), "setting the Advantech DAQ Selected Device to read the output status").size(), 1);
    // Unlike the missing driver above, a failed select on this card still leaves the timer
    // running, so cycles go on.
    EXPECT_TRUE(manager().hwTimer->isActive());
    manager().UpdateHardware(3);
    const QStringList first = boxes();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0], "There was a problem updating the outputs on the Advantech DAQNavi card 1, and the error "
                        "message was:\n\nUndefined error.");
    manager().UpdateHardware(3);
    EXPECT_TRUE(boxes().isEmpty());
    SetHardware(3, hlsOn);
    manager().UpdateHardware(3);
    EXPECT_EQ(boxes().size(), 1);
}

TEST_F(AdvantechCard, NoInputsMeansNoReadsAndOutputsFromLineOne)
{
    FakeDigitalBoard &b = board(hctDAQNavi, 0, 8);
    manager().LoadSettings(true);
    // Loading may read the board as well, so the count starts from zero here and covers the cycle
    // alone.
    b.reads = 0;
    SetHardware(1, hlsOn);
    manager().UpdateHardware(3);
    EXPECT_EQ(b.reads, 0);
    EXPECT_EQ(b.writes, (QList<QPair<int, int>>{{0, 1}}));
}

TEST_F(AdvantechCard, WriteFailingCycleAfterCycleIsReportedOnceUntilItWorksAgain)
{
    FakeDigitalBoard &b = board(hctAdvantechDriver, 0, 8);
    manager().LoadSettings(true);
    b.writeCode = hardware::kDioIoTimeout;
    SetHardware(1, hlsOn);
    for (int cycle = 0; cycle < 10; ++cycle)
        manager().UpdateHardware(3);
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("updating the outputs on the Advantech Card for Hardware Card 1"));
    EXPECT_TRUE(shown[0].contains("Device I/O timeout."));
    b.writeCode = hardware::kDioSuccess;
    // One working write ends the reported failure, so the next failure counts as new.
    manager().UpdateHardware(3);
    b.writeCode = hardware::kDioIoTimeout;
    // The line must change here: the byte written a moment ago already matches, and an unchanged
    // byte would leave nothing to write and so nothing to fail.
    SetHardware(1, hlsOff);
    manager().UpdateHardware(3);
    EXPECT_EQ(boxes().size(), 1);
}
