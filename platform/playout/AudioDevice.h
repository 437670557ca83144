#pragma once
// The one sound output (and input) layer of the program: a stream of
// interleaved 16-bit stereo frames at the engine's rate, handed period by
// period to a callback on the device's own thread. PortAudioDevice drives a
// sound card; NullAudioDevice stands in where there is none and in tests.

#include "PlayoutTrace.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>

namespace playout {

inline constexpr int kEngineRate = 44100;
inline constexpr int kEngineChannels = 2;
inline constexpr int kPeriodFrames = 512;
// The most frames a device hands the callback at once.
inline constexpr int kMostPeriodFrames = 8192;

class AudioCallback {
public:
    virtual ~AudioCallback() = default;
    // `input` (null for an output device) and `output` (null for an input
    // device) hold `frames` interleaved stereo frames. Runs on the device's
    // thread: it must never wait, allocate or touch a file.
    virtual void process(const int16_t *input, int16_t *output, int frames) = 0;
};

class AudioDevice {
public:
    enum Direction { Output, Input };

    virtual ~AudioDevice() = default;
    // Starts calling the callback; false when the device cannot start.
    virtual bool start(AudioCallback *callback) = 0;
    // Stops the calls; when it returns, none runs any more.
    virtual void stop() = 0;
    virtual bool isNull() const = 0;
    // A null device opened because the sound card asked for could not be
    // (rather than by nullOnly()): nothing real is behind it.
    bool standsIn() const { return m_standsIn; }
    // Whether the device's frames come at a pace of its own (a sound card,
    // a paced null device) rather than as its owner steps it (tests): only
    // then does comparing them with the clock say anything.
    virtual bool keepsOwnPace() const { return true; }
    // Whether the device went away while started (a card unplugged): its
    // callback no longer runs. Asked from the user-interface thread.
    virtual bool lost() const { return false; }
    // The name asked for ("" for the default device).
    QString name() const { return m_name; }
    Direction direction() const { return m_direction; }

    // The longest callback so far, in microseconds, and a fresh count.
    int64_t longestCallbackMicros() const { return m_longest.load(); }
    void resetCallbackTimes() { m_longest = 0; }

    // Opens the device of that name ("" the default; the names are those
    // audiofile::WaveDevices lists). A name the sound
    // system does not know, a device that will not open, no sound system at
    // all, or nullOnly(), give the null device; every fallback is traced.
    static std::unique_ptr<AudioDevice> open(const QString &name, Direction direction, const Tracer &trace);
    // Every device opened afterwards is a null device; `stepped` makes them
    // stepped by their owner instead of running on a thread (tests).
    static void setNullOnly(bool nullOnly, bool stepped = false);
    static bool nullOnly();
    // Paced null devices opened afterwards deliver `factor` times as fast
    // as real time (tests of a device that does not keep time); 1 is the
    // clock's own pace; 0 delivers nothing at all (tests of a dead input).
    static void setNullPace(double factor);
    // Null devices opened afterwards stand in for the device asked for, as
    // on a computer without a sound card (tests of what a person is told
    // then).
    static void setNullStandsIn(bool standsIn);

protected:
    AudioDevice(const QString &name, Direction direction) : m_name(name), m_direction(direction) {}
    // Calls the callback, timing it, with the thread marked as a callback.
    void runCallback(AudioCallback *callback, const int16_t *input, int16_t *output, int frames);

private:
    QString m_name;
    Direction m_direction;
    bool m_standsIn = false;
    std::atomic<int64_t> m_longest{0};
};

} // namespace playout
