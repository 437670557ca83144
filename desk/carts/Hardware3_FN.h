#pragma once
// The table of studio lines: three card slots of 100 lines each, so a line
// is one number from 1 to 300 (line n is card (n - 1) / 100 + 1, line
// (n - 1) % 100 + 1 of it). The players switch lines as carts start and stop
// (SetHardwareItem), the players engine and the audio editor read them. A
// card of kind 0 is not in use and ignores every change; the table starts
// with every card at kind 0 and only the machine's hardware configuration
// fills it (LoadHardwareConfiguration), so until then setting a line answers
// false.

#include "IHardware3Callback.h"

#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace Hardware3_FN {

enum enHardwareCardType : int32_t {
    hctNotInUse = 0,
    hctSerialIO = 3,
    hctAdvantechDriver = 4,
    hctJoystick = 5,
    hctDAQNavi = 6,
};

enum enHardwareLineType : int32_t {
    hltInput = 1,
    hltOutput = 2,
};

// States passed to SetHardware.
enum HardwareLineState : int32_t {
    hlsOff = 0,
    hlsOn = 1,
    hlsFlash = 2,
    hlsPulse = 3,
};

inline constexpr int kCards = 3;
inline constexpr int kLinesPerCard = 100;
inline constexpr int kLines = kCards * kLinesPerCard;
// An item parameter of SetHardwareItem that matches any value.
inline constexpr int16_t kAnyParameter = 255;
// How long a pulse keeps its line on.
inline constexpr std::chrono::seconds kPulseLength{1};

struct HardwareLine {
    int32_t LineType = 0;
    // The output is on, or the input active.
    bool State = false;
    // The state at the last change check of the hardware manager.
    bool PreviousState = false;
    // The line's electrical level is inverted.
    bool ActiveLow = false;
    bool Flash = false;
    // When a pending pulse ends; none while no pulse is pending.
    std::optional<std::chrono::steady_clock::time_point> PulseEnd;
    QString Description;
    // The kind of item that drives the line (0: none; the players use 4) and
    // its parameters (for the players: the player number and its signal).
    int32_t ItemKey = 0;
    std::array<int32_t, 4> Params{};
};

struct HardwareCard {
    int32_t CardType = hctNotInUse;
    // COM port, device number or joystick identifier.
    int32_t DeviceNumber = 0;
    int32_t DriverHandle = 0;
    int16_t BoardID = 0;
    // Lines 1 to 100 are [0] to [99].
    std::array<HardwareLine, kLinesPerCard> Lines{};
    // The joystick's six axes.
    std::array<int16_t, 6> AnalogueValues{};
    // Lines 1 to NumberLines are in use.
    int16_t NumberLines = 0;
    int16_t NumberInputs = 0;
    int16_t NumberPOVLines = 0;
    int16_t NumberOutputs = 0;
    std::array<int16_t, 2> Reserved{};
};

// The program-wide table, card 1 first; the hardware manager fills it.
std::array<HardwareCard, kCards> &HardwareCards();
// Empties the table again (every card of kind 0, every line off).
void ResetHardwareCards();

// The one host callback (none unless set); the module does not own it.
void RegisterHardwareCallback(IHardware3Callback *callback);
IHardware3Callback *HardwareCallback();

// Sets line `Line` (1 to 300) to a HardwareLineState. False for a line
// outside 1 to 300, when the callback cancels, or for a card not in use;
// true otherwise, also for a state outside 0 to 3, which changes nothing.
bool SetHardware(int16_t Line, int32_t State);
// Sets every line of the used cards whose item key is `ItemKey` and whose
// parameters equal the four given (kAnyParameter matches any), skipping
// input lines when `OutputsOnly`; in card and line order.
void SetHardwareItem(int16_t ItemKey, int32_t State, int16_t Param1, int16_t Param2, int16_t Param3, int16_t Param4,
                     bool OutputsOnly);
// A copy of line `Line` (1 to 300) whatever its card's kind; an empty
// record for any other number.
HardwareLine GetHardwareLine(int16_t Line);
// The text of an Advantech DAQNavi error code; "" for a code not listed.
QString DAQErrorText(int32_t Code);

// The clock pulses are timed by: the steady clock unless a test replaces it
// (an empty clock restores it).
using HardwareClock = std::function<std::chrono::steady_clock::time_point()>;
void SetHardwareClock(HardwareClock clock);
std::chrono::steady_clock::time_point HardwareNow();

// The DAQNavi routines over the hardware manager's digital I/O elements (the
// manager is made when there is none).
// Tries device `DeviceNumber` for input (Mode 1: selects it, reads port 0,
// releases it) or output (Mode 2: selects and releases it) on the probe
// element 0: 0 when it can be used, -1 when the selection failed (reported
// unless `Silent`), for input the test read's code; any other mode gives 0.
int32_t SelectDAQDevice(int32_t DeviceNumber, int32_t Mode, bool Silent);
// Reads input port `Port` of card `Card`'s input element into `Value`
// (untouched on a failure); the board's code.
int32_t ReadDAQPort(int16_t Card, int32_t Port, uint8_t &Value);
// Writes output port `Port` of card `Card`'s output element: the board's
// code, the undefined error when no board is selected there.
int32_t WriteDAQPort(int16_t Card, int32_t Port, uint8_t Value);

// The machine's hardware configuration. Card c is the section
// "SOFTWARE\Quenlow\Hardware\Card<c>" (CardType, DeviceNumber, BoardID,
// NumberLines, NumberInputs, NumberPOVLines, NumberOutputs), its line n the
// section "...\Card<c>\Line<n>" (LineType, ActiveLow, Description,
// ItemKey, Param1 to Param4). Fills the table afresh, every line off; true
// when any card is in use.
bool LoadHardwareConfiguration();
// The device of COM port `Port` (1 to 16): the value "SerialPort<n>" of
// "SOFTWARE\Quenlow\Hardware", "/dev/ttyS<n-1>" by default.
QString SerialPortDevice(int32_t Port);
// Its line settings "SerialSettings<n>", as "9600,n,8,1" (the default).
QString SerialPortSettings(int32_t Port);

} // namespace Hardware3_FN
