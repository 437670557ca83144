#pragma once
// A device with no sound card behind it. Paced, it calls its callback on a
// thread of its own, one period at a time at the pace of the steady clock,
// and throws the output away. Stepped (tests), nothing runs until the owner
// steps it by a number of frames: the callback then runs on the stepping
// thread, the output of that step is kept to be read, and the input comes
// from a generator (silence unless one is set).

#include "AudioDevice.h"

#include <functional>
#include <thread>
#include <vector>

namespace playout {

class NullAudioDevice final : public AudioDevice {
public:
    enum Mode { Paced, Stepped };
    // Fills `frames` interleaved stereo frames of input.
    using InputGenerator = std::function<void(int16_t *samples, int frames)>;

    // `pace`: paced, how many times as fast as the clock it runs (1 keeps
    // real time; tests of a device that does not); 0: it runs and never
    // calls its callback, an input that delivers nothing (tests of a dead
    // input).
    NullAudioDevice(const QString &name, Direction direction, Mode mode, double pace = 1.0);
    ~NullAudioDevice() override;

    bool start(AudioCallback *callback) override;
    void stop() override;
    bool isNull() const override { return true; }
    bool keepsOwnPace() const override { return m_mode == Paced; }
    bool lost() const override { return m_lost.load(); }
    // Makes the device go away as an unplugged card does: the callback is
    // no longer called (tests).
    void vanish() { m_lost = true; }
    Mode mode() const { return m_mode; }

    // Stepped: runs the callback over `frames` frames, in periods of at
    // most kPeriodFrames. Nothing happens before start or after stop.
    void step(int frames);
    // The output of the last step, interleaved stereo.
    const std::vector<int16_t> &lastOutput() const { return m_lastOutput; }
    // Set before start (or between steps).
    void setInputGenerator(InputGenerator generator) { m_generator = std::move(generator); }
    // Frames handed to the callback since start.
    int64_t framesRun() const { return m_framesRun.load(); }

private:
    void runPeriod(int frames, int16_t *output);
    void pacedLoop();

    Mode m_mode;
    double m_pace = 1.0;
    AudioCallback *m_callback = nullptr;
    InputGenerator m_generator;
    std::vector<int16_t> m_input;
    std::vector<int16_t> m_lastOutput;
    std::vector<int16_t> m_periodOutput;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_lost{false};
    std::atomic<int64_t> m_framesRun{0};
    std::thread m_thread;
};

} // namespace playout
