// The recorder control over a test recorder: what it shows for each state
// and without a recorder, the time recorded, and the record button handed
// to the host.
#include "recorder/uRecorder.h"

#include "../../../desk/players/TestPlayers.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TimedRecorder : public playerstest::TestRecorder {
public:
    float RecordedLength() const override { return recorded; }
    float recorded = 0;
};

TEST(uRecorder, ShowsTheRecordersStateAndTimeAndClosedWithoutOne)
{
    controls::uRecorder control;
    EXPECT_EQ(control.State(), 18);
    EXPECT_EQ(control.lblState->text(), "Closed");
    EXPECT_EQ(control.lblTime->text(), "00:00:00");

    TimedRecorder recorder;
    recorder.recorded = 3725.9f;
    control.setRecorder(&recorder);
    const struct {
        int32_t state;
        const char *text;
        const char *time;
        const char *button;
    } cases[] = {
        {18, "Closed", "00:00:00", "Record"},
        {5, "Waiting for level", "01:02:05", "Stop Recording"},
        {11, "Recording", "01:02:05", "Stop Recording"},
        {9, "Recording", "01:02:05", "Stop Recording"},
        {18, "Closed", "00:00:00", "Record"},
    };
    for (const auto &c : cases) {
        recorder.state = c.state;
        control.Refresh();
        EXPECT_EQ(control.State(), c.state);
        EXPECT_EQ(control.lblState->text(), c.text) << c.state;
        EXPECT_EQ(control.lblTime->text(), c.time) << c.state;
        EXPECT_EQ(control.cmdRecord->toolTip(), c.button) << c.state;
    }

    // Let go, it is closed again whatever the recorder does.
    recorder.state = 11;
    control.setRecorder(nullptr);
    EXPECT_EQ(control.lblState->text(), "Closed");
}

TEST(uRecorder, TheRecordButtonIsLeftToTheHost)
{
    controls::uRecorder control;
    playerstest::TestRecorder recorder;
    control.setRecorder(&recorder);
    int presses = 0;
    QObject::connect(&control, &controls::uRecorder::RecordClick, [&presses] { ++presses; });
    control.cmdRecord->click();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(recorder.stops.isEmpty());
    EXPECT_EQ(recorder.pauses, 0);
}

} // namespace
