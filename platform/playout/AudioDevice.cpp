#include "AudioDevice.h"

#include "NullAudioDevice.h"
#include "PortAudioDevice.h"
#include "RealTimeGuard.h"

#include <chrono>

namespace playout {

namespace {

std::atomic<bool> g_nullOnly{false};
std::atomic<bool> g_stepped{false};
std::atomic<double> g_nullPace{1.0};
std::atomic<bool> g_nullStandsIn{false};

} // namespace

void AudioDevice::setNullOnly(bool nullOnly, bool stepped)
{
    g_nullOnly = nullOnly;
    g_stepped = stepped;
}

bool AudioDevice::nullOnly()
{
    return g_nullOnly.load();
}

void AudioDevice::setNullPace(double factor)
{
    g_nullPace = factor >= 0 ? factor : 1.0;
}

void AudioDevice::setNullStandsIn(bool standsIn)
{
    g_nullStandsIn = standsIn;
}

std::unique_ptr<AudioDevice> AudioDevice::open(const QString &name, Direction direction, const Tracer &trace)
{
    const QString which = direction == Output ? QStringLiteral("output") : QStringLiteral("input");
    const QString shown = name.isEmpty() ? QStringLiteral("(default)") : name;
    bool standsIn = g_nullStandsIn.load();
    if (!g_nullOnly.load()) {
        QString why;
        if (std::unique_ptr<AudioDevice> device = PortAudioDevice::open(name, direction, why)) {
            trace(QStringLiteral("Opened %1 device %2").arg(which, shown), 5);
            return device;
        }
        trace(QStringLiteral("The %1 device %2 is not available (%3): using the null device").arg(which, shown, why),
              1);
        standsIn = true;
    }
    auto device = std::make_unique<NullAudioDevice>(
        name, direction, g_stepped.load() ? NullAudioDevice::Stepped : NullAudioDevice::Paced, g_nullPace.load());
    static_cast<AudioDevice &>(*device).m_standsIn = standsIn;
    return device;
}

void AudioDevice::runCallback(AudioCallback *callback, const int16_t *input, int16_t *output, int frames)
{
    realtime::markCallbackThread(true);
    const auto start = std::chrono::steady_clock::now();
    callback->process(input, output, frames);
    const int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    int64_t longest = m_longest.load(std::memory_order_relaxed);
    while (micros > longest && !m_longest.compare_exchange_weak(longest, micros)) {
    }
    realtime::markCallbackThread(false);
}

} // namespace playout
