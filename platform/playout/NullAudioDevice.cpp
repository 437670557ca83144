#include "NullAudioDevice.h"

#include <algorithm>
#include <chrono>

namespace playout {

NullAudioDevice::NullAudioDevice(const QString &name, Direction direction, Mode mode, double pace)
    : AudioDevice(name, direction), m_mode(mode), m_pace(pace >= 0 ? pace : 1.0), m_input(size_t(kMostPeriodFrames) * kEngineChannels, 0),
      m_periodOutput(size_t(kMostPeriodFrames) * kEngineChannels, 0)
{
}

NullAudioDevice::~NullAudioDevice()
{
    stop();
}

bool NullAudioDevice::start(AudioCallback *callback)
{
    stop();
    m_callback = callback;
    m_framesRun = 0;
    m_running = true;
    if (m_mode == Paced)
        m_thread = std::thread([this] { pacedLoop(); });
    return true;
}

void NullAudioDevice::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

void NullAudioDevice::runPeriod(int frames, int16_t *output)
{
    const bool input = direction() == Input;
    if (input) {
        if (m_generator)
            m_generator(m_input.data(), frames);
        else
            std::fill_n(m_input.begin(), size_t(frames) * kEngineChannels, int16_t(0));
    }
    runCallback(m_callback, input ? m_input.data() : nullptr, input ? nullptr : output, frames);
    m_framesRun += frames;
}

void NullAudioDevice::step(int frames)
{
    if (m_mode != Stepped || !m_running.load() || !m_callback || m_lost.load())
        return;
    m_lastOutput.assign(size_t(std::max(frames, 0)) * kEngineChannels, 0);
    for (int done = 0; done < frames;) {
        const int count = std::min(kPeriodFrames, frames - done);
        runPeriod(count, m_lastOutput.data() + size_t(done) * kEngineChannels);
        done += count;
    }
}

void NullAudioDevice::pacedLoop()
{
    using clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::nanoseconds(int64_t(double(kPeriodFrames) * 1000000000.0 / kEngineRate / (m_pace > 0 ? m_pace : 1.0)));
    auto next = clock::now();
    while (m_running.load()) {
        if (!m_lost.load() && m_pace > 0)
            runPeriod(kPeriodFrames, m_periodOutput.data());
        next += period;
        // After a stall the clock is not chased: the device plays on from now.
        if (clock::now() > next + 10 * period)
            next = clock::now();
        std::this_thread::sleep_until(next);
    }
}

} // namespace playout
