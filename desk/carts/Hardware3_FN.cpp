#include "Hardware3_FN.h"

#include "trace/Trace.h"

#include <QHash>

namespace Hardware3_FN {

namespace {

struct Table {
    std::array<HardwareCard, kCards> cards{};
    IHardware3Callback *callback = nullptr;
};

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
    if (slot.CardType != hctNotInUse) {
        HardwareLine &target = slot.Lines[size_t(line - 1)];
        switch (State) {
        case hlsOff:
            target.State = false;
            target.Flash = false;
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
            target.PulseEnd = std::chrono::steady_clock::now() + kPulseLength;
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
            for (size_t p = 0; p < wanted.size(); ++p)
                if (wanted[p] != kAnyParameter && wanted[p] != candidate.Params[p])
                    matches = false;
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
    static const QHash<uint32_t, const char *> texts{
        {0x00000000u, "Success."},
        {0xA0000000u, "Warning: Intr not available."},
        {0xA0000001u, "Warning: Parameter out of range."},
        {0xA0000002u, "Warning: Property value out of range."},
        {0xA0000003u, "Warning: Property value not supported."},
        {0xA0000004u, "Warning: Property value conflict."},
        {0xA0000005u, "Warning: Vrg of group not the same."},
        {0xE0000000u, "Handle not valid."},
        {0xE0000001u, "Parameter out of range."},
        {0xE0000002u, "Parameter not supported."},
        {0xE0000003u, "Parameter format unexpected."},
        {0xE0000004u, "Insufficient memory."},
        {0xE0000005u, "Buffer is Null."},
        {0xE0000006u, "Buffer is too small."},
        {0xE0000007u, "Data length exceeds limit."},
        {0xE0000008u, "Function not supported."},
        {0xE0000009u, "Event not supported."},
        {0xE000000Au, "Property not supported."},
        {0xE000000Bu, "Property is read-only."},
        {0xE000000Cu, "Property value conflict."},
        {0xE000000Du, "Property value out of range."},
        {0xE000000Eu, "Property value not supported."},
        {0xE000000Fu, "Privilege not held."},
        {0xE0000010u, "Privilege not available."},
        {0xE0000011u, "Driver not found."},
        {0xE0000012u, "Driver version mismatch."},
        {0xE0000013u, "Driver count exceeds limit."},
        {0xE0000014u, "Device is not open."},
        {0xE0000015u, "Device does not exist."},
        {0xE0000016u, "Device unrecognized."},
        {0xE0000017u, "Config data lost."},
        {0xE0000018u, "Function not initialised."},
        {0xE0000019u, "Function busy."},
        {0xE000001Au, "Intr not available."},
        {0xE000001Bu, "DMA not available."},
        {0xE000001Cu, "Device I/O timeout."},
        {0xE000001Du, "Signature does not match."},
        {0xE000FFFFu, "Undefined error."},
    };
    const auto found = texts.constFind(uint32_t(Code));
    return found == texts.cend() ? QString() : QString::fromLatin1(*found);
}

} // namespace Hardware3_FN
