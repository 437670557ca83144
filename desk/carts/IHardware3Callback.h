#pragma once
// What a host hears of the studio lines: the change of a line the hardware
// reports, a joystick axis that moved, and every line a program sets (asked
// first, with the chance to change the state or cancel, then told). Each
// member does nothing unless the host overrides it.

#include <cstdint>

class IHardware3Callback {
public:
    virtual ~IHardware3Callback() = default;
    // Axis `LineNumber` (1 to 6) of the joystick card changed its value.
    virtual void ProcessAnalogueLine(int16_t CardNumber, int16_t LineNumber) {}
    // Line `LineNumber` (1 to 100) of the card changed, or was just set.
    virtual void ProcessHardware(int16_t CardNumber, int16_t LineNumber) {}
    // Before a line is set: `NewValue` may be changed, `Cancel` stops the change.
    virtual void PreSetHardware(int16_t CardNumber, int16_t LineNumber, int32_t &NewValue, bool &Cancel) {}
    // After a line was set to `LineValue`.
    virtual void PostSetHardware(int16_t CardNumber, int16_t LineNumber, int32_t LineValue) {}
};
