// The table of studio lines: line numbers across the three cards, what each
// state does to a line of a card in use, the host callback's calls in their
// order, setting the lines of an item, reading lines and the DAQNavi texts.

#include "carts/Hardware3_FN.h"

#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include "ScopedTraceFolder.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>

using namespace Hardware3_FN;

namespace {

// Keeps every call it hears as text; may cancel or change the state asked for.
class RecordingCallback : public IHardware3Callback {
public:
    void PreSetHardware(int16_t card, int16_t line, int32_t &state, bool &cancel) override
    {
        calls << QStringLiteral("Pre %1 %2 %3").arg(card).arg(line).arg(state);
        if (replaceState >= 0)
            state = replaceState;
        cancel = cancelNext;
    }
    void PostSetHardware(int16_t card, int16_t line, int32_t state) override
    {
        calls << QStringLiteral("Post %1 %2 %3").arg(card).arg(line).arg(state);
    }
    void ProcessHardware(int16_t card, int16_t line) override
    {
        calls << QStringLiteral("Process %1 %2").arg(card).arg(line);
    }
    QStringList calls;
    bool cancelNext = false;
    int32_t replaceState = -1;
};

class HardwareLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHardwareCards();
        RegisterHardwareCallback(&callback);
    }
    void TearDown() override
    {
        RegisterHardwareCallback(nullptr);
        ResetHardwareCards();
    }
    static HardwareLine &line(int card, int n) { return HardwareCards()[size_t(card - 1)].Lines[size_t(n - 1)]; }

    RecordingCallback callback;
};

} // namespace

TEST_F(HardwareLines, TheTableStartsUnusedSoNothingCanBeSet)
{
    for (const HardwareCard &card : HardwareCards())
        EXPECT_EQ(card.CardType, hctNotInUse);
    EXPECT_FALSE(SetHardware(1, hlsOn));
    EXPECT_FALSE(GetHardwareLine(1).State);
    // Asked first, but a card not in use is neither changed nor announced.
    EXPECT_EQ(callback.calls, QStringList{QStringLiteral("Pre 1 1 1")});
}

TEST_F(HardwareLines, LineNumbersAndStates)
{
    const testsupport::ScopedTraceFolder traceFolder;
    ql::globalUtility().setTraceLevel(10);
    for (HardwareCard &card : HardwareCards())
        card.CardType = hctSerialIO;
    struct Case {
        int16_t number;
        int32_t state;
        bool answer;
        int card;
        int line;
        bool on;
        bool flash;
        bool pulse;
        QStringList calls;
    };
    const QList<Case> cases{
        {0, hlsOn, false, 0, 0, false, false, false, {}},
        {301, hlsOn, false, 0, 0, false, false, false, {}},
        {-5, hlsOn, false, 0, 0, false, false, false, {}},
        {100, hlsOn, true, 1, 100, true, false, false, {"Pre 1 100 1", "Post 1 100 1", "Process 1 100"}},
        {101, hlsFlash, true, 2, 1, true, true, false, {"Pre 2 1 2", "Post 2 1 2", "Process 2 1"}},
        {300, hlsPulse, true, 3, 100, true, false, true, {"Pre 3 100 3", "Post 3 100 3", "Process 3 100"}},
        // A state outside 0 to 3 changes nothing, yet counts and is announced.
        {101, 7, true, 2, 1, true, true, false, {"Pre 2 1 7", "Post 2 1 7", "Process 2 1"}},
        {300, hlsOff, true, 3, 100, false, false, false, {"Pre 3 100 0", "Post 3 100 0", "Process 3 100"}},
    };
    for (const Case &c : cases) {
        callback.calls.clear();
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(SetHardware(c.number, c.state), c.answer) << c.number;
        EXPECT_EQ(callback.calls, c.calls) << c.number;
        if (c.card == 0)
            continue;
        const HardwareLine &set = line(c.card, c.line);
        EXPECT_EQ(set.State, c.on) << c.number;
        EXPECT_EQ(set.Flash, c.flash) << c.number;
        EXPECT_EQ(set.PulseEnd.has_value(), c.pulse) << c.number;
        if (c.pulse)
            EXPECT_GE(*set.PulseEnd, before + kPulseLength);
    }
    EXPECT_FALSE(GetHardwareLine(100).Flash);
    EXPECT_TRUE(GetHardwareLine(100).State);

    QFile trace(qlGeneral::CurrentTraceFile());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    ql::globalUtility().setTraceLevel(0);
    EXPECT_EQ(text.count(QStringLiteral("Exit SetHardware : Invalid HardwareNo")), 3);
    EXPECT_EQ(text.count(QStringLiteral("Finish SetHardware")), 5);
    EXPECT_TRUE(text.contains(QStringLiteral("Start SetHardware: -5,1")));
}

TEST_F(HardwareLines, TheCallbackMayCancelOrChangeTheState)
{
    HardwareCards()[0].CardType = hctAdvantechDriver;
    callback.cancelNext = true;
    EXPECT_FALSE(SetHardware(5, hlsOn));
    EXPECT_FALSE(line(1, 5).State);
    EXPECT_EQ(callback.calls, QStringList{QStringLiteral("Pre 1 5 1")});

    callback.cancelNext = false;
    callback.replaceState = hlsFlash;
    callback.calls.clear();
    EXPECT_TRUE(SetHardware(5, hlsOn));
    EXPECT_TRUE(line(1, 5).Flash);
    EXPECT_EQ(callback.calls,
              (QStringList{QStringLiteral("Pre 1 5 1"), QStringLiteral("Post 1 5 2"), QStringLiteral("Process 1 5")}));
    // Without a callback nothing is called and the line still changes.
    RegisterHardwareCallback(nullptr);
    EXPECT_TRUE(SetHardware(5, hlsOff));
    EXPECT_FALSE(line(1, 5).State);
}

TEST_F(HardwareLines, AnItemSetsItsMatchingLinesOfUsedCards)
{
    HardwareCards()[0].CardType = hctSerialIO;
    HardwareCards()[2].CardType = hctJoystick;
    // Card 2 is not in use: its line of the item is left alone.
    struct Placed {
        int card;
        int line;
        int32_t type;
        std::array<int32_t, 4> params;
    };
    for (const Placed &p : {Placed{1, 3, hltOutput, {1, 5, 0, 0}}, Placed{1, 7, hltInput, {2, 5, 0, 0}},
                            Placed{2, 4, hltOutput, {1, 5, 0, 0}}, Placed{3, 9, hltOutput, {2, 6, 0, 0}}}) {
        HardwareLine &l = line(p.card, p.line);
        l.ItemKey = 4;
        l.LineType = p.type;
        l.Params = p.params;
    }
    line(1, 8).ItemKey = 3; // another item's line

    struct Case {
        std::array<int16_t, 4> params;
        bool outputsOnly;
        QStringList lines; // "card line" of the lines set, in order
    };
    for (const Case &c : {Case{{255, 255, 255, 255}, false, {"1 3", "1 7", "3 9"}},
                          Case{{255, 255, 255, 255}, true, {"1 3", "3 9"}}, Case{{1, 255, 255, 255}, false, {"1 3"}},
                          Case{{2, 5, 255, 255}, false, {"1 7"}}, Case{{2, 5, 255, 255}, true, {}}}) {
        callback.calls.clear();
        SetHardwareItem(4, hlsOn, c.params[0], c.params[1], c.params[2], c.params[3], c.outputsOnly);
        QStringList set;
        for (const QString &call : callback.calls)
            if (call.startsWith(QStringLiteral("Process ")))
                set << call.mid(8);
        EXPECT_EQ(set, c.lines) << c.params[0] << c.params[1] << c.outputsOnly;
    }
    EXPECT_FALSE(line(2, 4).State);
    EXPECT_FALSE(line(1, 8).State);
}

TEST_F(HardwareLines, ReadingLinesAndErrorTexts)
{
    line(3, 50).Description = QStringLiteral("Studio red light");
    line(3, 50).State = true;
    for (const int16_t n : {int16_t(0), int16_t(301)}) {
        const HardwareLine empty = GetHardwareLine(n);
        EXPECT_FALSE(empty.State) << n;
        EXPECT_TRUE(empty.Description.isEmpty()) << n;
        EXPECT_EQ(empty.ItemKey, 0) << n;
    }
    // A copy, whatever the card's kind.
    HardwareLine copy = GetHardwareLine(250);
    EXPECT_EQ(copy.Description, QStringLiteral("Studio red light"));
    EXPECT_TRUE(copy.State);
    copy.State = false;
    EXPECT_TRUE(line(3, 50).State);

    struct Text {
        uint32_t code;
        const char *text;
    };
    for (const Text &t :
         {Text{0, "Success."}, Text{0xE0000015u, "Device does not exist."}, Text{1, ""}, Text{0xE000001Eu, ""},
          Text{0xE000FFFFu, "Undefined error."}, Text{0xA0000005u, "Warning: Vrg of group not the same."}})
        EXPECT_EQ(DAQErrorText(int32_t(t.code)), QString::fromLatin1(t.text)) << std::hex << t.code;
}
