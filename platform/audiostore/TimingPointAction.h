#pragma once
// What happens when a cart reaches one of its timing points: a playout
// command and a studio hardware line. An item hands out the same object on
// every read, changed in place, and saves it with the cart (cfgActions).
//
// Both naming families of the callers are answered: Command / CommandName,
// HardwareLineNumber / HardwareLine, HardwareType. TimingCommand is the same
// class under the other family's name.

#include <QString>
#include <cstdint>

namespace audiostore {

// Studio hardware lines are numbered 1 to 300 (three cards of 100); 0 is none.
inline constexpr int32_t kMaxHardwareLine = 300;

// What is done to the hardware line.
enum HardwareAction : int32_t {
    haClear = 0,
    haSet = 1,
    haFlash = 2,
    haPulse = 3,
};

// The timing points that carry an action, in the order the store keeps them.
enum class ActionPoint : int {
    AtStart, // the audio start (LinkedCommand / AtStartAction)
    IntroStart,
    IntroMid,
    IntroEnd,
    HookStart,
    HookEnd,
    Extro,
    Count
};
inline constexpr int kTimingPointCount = static_cast<int>(ActionPoint::Count);

class TimingPointAction {
public:
    // The playout command run at the point; empty for none.
    QString Command() const { return m_command; }
    void setCommand(const QString &command) { m_command = command; }
    QString CommandName() const { return m_command; }
    void setCommandName(const QString &command) { m_command = command; }

    // The studio line, 1 to 300; 0 for none.
    int32_t HardwareLineNumber() const { return m_line; }
    void setHardwareLineNumber(int32_t line) { m_line = line; }
    int32_t HardwareLine() const { return m_line; }
    void setHardwareLine(int32_t line) { m_line = line; }

    // HardwareAction: 0 clear, 1 set, 2 flash, 3 pulse.
    int32_t HardwareType() const { return m_type; }
    void setHardwareType(int32_t type) { m_type = type; }

    bool isEmpty() const { return m_command.isEmpty() && m_line == 0 && m_type == 0; }
    void clear() { *this = TimingPointAction(); }
    bool operator==(const TimingPointAction &other) const = default;

private:
    QString m_command;
    int32_t m_line = 0;
    int32_t m_type = haClear;
};

using TimingCommand = TimingPointAction;

} // namespace audiostore
