/*
 * Keeps the table of studio lines in memory and applies state changes to it, with the registered
 * callback told before and after. A caller's line number is checked, then split into a card and a
 * line on it. SetHardwareItem() searches the table by item key and parameters and sends each match
 * through SetHardware(), so both routes obey the same callback and card rules. Cards, callback and
 * clock share one static record.
 */
#include "Hardware3_FN.h"

#include "trace/Trace.h"

#include "hardware/DigitalIoCodes.h"

namespace Hardware3_FN {

namespace {

struct Table {
    std::array<HardwareCard, kCards> cards{};
    IHardware3Callback *callback = nullptr;
    HardwareClock clock;
};

// A function-local static is built on first use, so the table exists however early another part
// asks for it.
Table &table()
{
    static Table t;
    return t;
}

void trace(const QString &line, int32_t level, int32_t indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(line, level, indent);
}

bool validLine(int16_t line)
{
    return line >= 1 && line <= kLines;
}

int16_t cardOf(int16_t line)
{
    return int16_t((line - 1) / kLinesPerCard + 1);
}

int16_t lineOnCard(int16_t line)
{
    return int16_t((line - 1) % kLinesPerCard + 1);
}

} // namespace

std::array<HardwareCard, kCards> &HardwareCards()
{
    return table().cards;
}

// Assigns in place, so references from HardwareCards() stay valid and read as blank. The callback
// and the clock are kept.
void ResetHardwareCards()
{
    table().cards = {};
}

void RegisterHardwareCallback(IHardware3Callback *callback)
{
    table().callback = callback;
}

IHardware3Callback *HardwareCallback()
{
    return table().callback;
}

// Each way out writes one outdent to match the indent of the first trace; a new return must do the
// same.
bool SetHardware(int16_t Line, int32_t State)
{
    trace(QStringLiteral("Start SetHardware: %1,%2").arg(Line).arg(State), qlGeneral::kTraceStepLevel,
          qlGeneral::tiIndent);
    if (!validLine(Line)) {
        trace(QStringLiteral("Exit SetHardware : Invalid HardwareNo"), qlGeneral::kTraceStepLevel,
              qlGeneral::tiOutdent);
        return false;
    }
    const int16_t card = cardOf(Line);
    const int16_t line = lineOnCard(Line);
    IHardware3Callback *callback = table().callback;
    if (callback) {
        trace(QStringLiteral("HWCallBack - PreSetHardware"), qlGeneral::kTraceStepLevel);
        bool cancel = false;
        callback->PreSetHardware(card, line, State, cancel);
        if (cancel) {
            trace(QStringLiteral("Exit SetHardware : Cancelled by HWCallback"), qlGeneral::kTraceStepLevel,
                  qlGeneral::tiOutdent);
            return false;
        }
    }
    bool done = false;
    HardwareCard &slot = table().cards[size_t(card - 1)];
    // Read after PreSetHardware, so a change the callback made to the table counts here.
    if (slot.CardType != hctNotInUse) {
        HardwareLine &target = slot.Lines[size_t(line - 1)];
        switch (State) {
        case hlsOff:
            target.State = false;
            target.Flash = false;
            // Off, on and flash drop a pending pulse; otherwise its old end time would outlast the
            // new state.
            target.PulseEnd.reset();
            break;
        case hlsOn:
            target.State = true;
            target.Flash = false;
            target.PulseEnd.reset();
            break;
        case hlsFlash:
            target.State = true;
            target.Flash = true;
            target.PulseEnd.reset();
            break;
        case hlsPulse:
            target.State = true;
            target.Flash = false;
            // Only the end time is recorded here; setting another pulse starts the second anew.
            target.PulseEnd = HardwareNow() + kPulseLength;
            break;
        default:
            break;
        }
        if (callback) {
            trace(QStringLiteral("HWCallBack - PostSetHardware"), qlGeneral::kTraceStepLevel);
            callback->PostSetHardware(card, line, State);
            trace(QStringLiteral("HWCallBack - ProcessHardware"), qlGeneral::kTraceStepLevel);
            callback->ProcessHardware(card, line);
        }
        done = true;
    }
    trace(QStringLiteral("Finish SetHardware"), qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
    return done;
}

void SetHardwareItem(int16_t ItemKey, int32_t State, int16_t Param1, int16_t Param2, int16_t Param3, int16_t Param4,
                     bool OutputsOnly)
{
    const std::array<int16_t, 4> wanted{Param1, Param2, Param3, Param4};
    for (int16_t card = 1; card <= kCards; ++card) {
        if (table().cards[size_t(card - 1)].CardType == hctNotInUse)
            continue;
        for (int16_t line = 1; line <= kLinesPerCard; ++line) {
            // Read afresh: setting a line may have run the host's callback.
            const HardwareLine &candidate = table().cards[size_t(card - 1)].Lines[size_t(line - 1)];
            if (candidate.ItemKey != ItemKey)
                continue;
            trace(QStringLiteral("SetHardwareItem:Found Line (Check Params): %1-%2")
                      .arg(card)
                      .arg(line, 3, 10, QLatin1Char('0')),
                  qlGeneral::kTraceEntryLevel);
            bool matches = true;
            // All four parameters must agree: wanted 2, 255, 255, 255 accepts any line whose first
            // parameter is 2.
            for (size_t p = 0; p < wanted.size(); ++p)
                if (wanted[p] != kAnyParameter && wanted[p] != candidate.Params[p])
                    matches = false;
            // Only hltInput is left out, so a line with type 0 still matches.
            if (OutputsOnly && candidate.LineType == hltInput)
                matches = false;
            if (!matches)
                continue;
            trace(QStringLiteral("Found Line: OK"), qlGeneral::kTraceStepLevel);
            SetHardware(int16_t((card - 1) * kLinesPerCard + line), State);
        }
    }
}

HardwareLine GetHardwareLine(int16_t Line)
{
    if (!validLine(Line))
        return {};
    return table().cards[size_t(cardOf(Line) - 1)].Lines[size_t(lineOnCard(Line) - 1)];
}

QString DAQErrorText(int32_t Code)
{
    return hardware::DioErrorText(Code);
}

void SetHardwareClock(HardwareClock clock)
{
    table().clock = std::move(clock);
}

// Pulse ends are set from this clock, so code comparing against PulseEnd must read the time here
// too.
std::chrono::steady_clock::time_point HardwareNow()
{
    return table().clock ? table().clock() : std::chrono::steady_clock::now();
}

} // namespace Hardware3_FN
