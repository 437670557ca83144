#pragma once
// What holds a recording within its limits whatever its input device does:
// the device's pace checked against the clock, and the free space of the
// disk the recording goes to. Every recorder of the program judges by these.
//
// PaceCheck: a device that keeps its own pace (a sound card, a paced null
// device) but has delivered well above real time since the recording began
// has no microphone or sound card behind it (ALSA's null device delivers
// silence as fast as it is asked): the recording must stop, and the person
// be told why. A device its owner steps (tests) is never judged.
//
// InputCheck: a device that keeps its own pace but has delivered no frame
// for three seconds (an input that died or was unplugged, a driver that
// hangs) gives no sound, and a recording of it would be an empty cart with
// a standing clock. When the station asks for it (off unless set), a
// recording whose input has been digital silence from its first frame for
// the time set stops too: a muted or unconnected input records nothing but
// zeros.

#include "AudioDevice.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>

namespace playout {

class PaceCheck {
public:
    // Judging starts now, with the frames the device had delivered so far.
    void start(int64_t framesDelivered);
    // The reason to stop, for the person to read, when the device has
    // delivered well above real time since start(); "" otherwise.
    QString fault(const AudioDevice &device, int64_t framesDelivered) const;

private:
    std::chrono::steady_clock::time_point m_start;
    int64_t m_frames = 0;
};

class InputCheck {
public:
    // Judging starts now, with the frames the device had delivered so far;
    // `silenceSeconds` above 0 also judges digital silence.
    void start(int64_t framesDelivered, double silenceSeconds = DigitalSilenceLimit());
    // The reason to stop, for the person to read, when the device has
    // delivered no frame for three seconds, or nothing but digital silence
    // since start() for the time set; "" otherwise. `soundHeard`: a sample
    // other than zero has come since start().
    QString fault(const AudioDevice &device, int64_t framesDelivered, bool soundHeard);

    // How long a recording may hear nothing but digital silence from its
    // first frame before it stops, in seconds; 0 (the default): it never
    // stops for that. The program sets it from its settings.
    static void setDigitalSilenceLimit(double seconds);
    static double DigitalSilenceLimit();

private:
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastFrame;
    int64_t m_frames = 0;
    double m_silence = 0;
};

// When to ask the disk again: after every second of input, so a recording
// does not ask the file system at every block.
class SpaceCheck {
public:
    // The first block after start() asks.
    void start() { m_next = 0; }
    // Whether the disk is to be asked now, `framesDelivered` into the
    // recording; the next time is then a second of input later.
    bool due(int64_t framesDelivered);

private:
    int64_t m_next = 0;
};

// The free bytes of the volume holding a folder, -1 when unknown (tests
// give a nearly full disk; without a probe the file system answers).
using FreeSpaceProbe = std::function<int64_t(const QString &folder)>;
// Whether the volume holding the folder has less room left than a minute of
// uncompressed input, whatever the recording's format.
bool NearlyFull(const QString &folder, const FreeSpaceProbe &probe = {});

} // namespace playout
