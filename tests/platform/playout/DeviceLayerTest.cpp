// The null device, the lock-free ring and the real-time guards.
#include "playout/AudioDevice.h"
#include "playout/NullAudioDevice.h"
#include "playout/RealTimeGuard.h"
#include "playout/SpscRing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace playout;

namespace {

// Writes a ramp and counts its calls; checks the guards from inside.
struct RampCallback : AudioCallback {
    int calls = 0;
    int64_t next = 0;
    std::vector<int16_t> lastInput;
    bool lockInside = false;
    void process(const int16_t *input, int16_t *output, int frames) override
    {
        ++calls;
        if (input)
            lastInput.assign(input, input + frames * kEngineChannels);
        for (int i = 0; output && i < frames * kEngineChannels; ++i)
            output[i] = int16_t(next++ % 1000);
        if (lockInside) {
            realtime::GuardedMutex mutex;
            std::lock_guard<realtime::GuardedMutex> lock(mutex);
            realtime::fileCall("read");
        }
    }
};

} // namespace

TEST(PlayoutDevice, SteppedNullDeviceRunsPeriodsOnlyWhenStepped)
{
    NullAudioDevice device(QString(), AudioDevice::Output, NullAudioDevice::Stepped);
    RampCallback callback;
    device.step(512); // not started: nothing
    EXPECT_EQ(callback.calls, 0);
    ASSERT_TRUE(device.start(&callback));
    device.step(1300);
    EXPECT_EQ(callback.calls, 3); // 512 + 512 + 276
    EXPECT_EQ(device.framesRun(), 1300);
    ASSERT_EQ(device.lastOutput().size(), size_t(1300 * kEngineChannels));
    for (size_t i = 0; i < device.lastOutput().size(); ++i)
        ASSERT_EQ(device.lastOutput()[i], int16_t(i % 1000)) << i;
    device.stop();
    device.step(512);
    EXPECT_EQ(callback.calls, 3);
}

TEST(PlayoutDevice, InputComesFromTheGeneratorOrSilence)
{
    NullAudioDevice device(QString(), AudioDevice::Input, NullAudioDevice::Stepped);
    RampCallback callback;
    device.start(&callback);
    device.step(100);
    EXPECT_EQ(callback.lastInput, std::vector<int16_t>(200, 0));
    device.setInputGenerator([](int16_t *samples, int frames) { std::fill_n(samples, frames * 2, int16_t(1234)); });
    device.step(100);
    EXPECT_EQ(callback.lastInput, std::vector<int16_t>(200, 1234));
}

TEST(PlayoutDevice, PacedNullDeviceKeepsToTheClock)
{
    NullAudioDevice device(QString(), AudioDevice::Output, NullAudioDevice::Paced);
    RampCallback callback;
    device.start(&callback);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    device.stop();
    // 300 ms are about 13230 frames; a loaded machine may run late, never early.
    EXPECT_GT(device.framesRun(), 2 * kPeriodFrames);
    EXPECT_LE(device.framesRun(), 13230 + 2 * kPeriodFrames);
}

TEST(PlayoutDevice, UnknownDeviceNameFallsBackToTheNullDeviceTraced)
{
    QStringList lines;
    Tracer trace{[&](const QString &line, int) { lines << line; }, 10};
    std::unique_ptr<AudioDevice> device =
        AudioDevice::open(QStringLiteral("No Such Card 7"), AudioDevice::Output, trace);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isNull());
    EXPECT_TRUE(device->standsIn()) << "nothing real is behind it";
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("No Such Card 7"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("null device")));
    // The null device asked for (tests) stands in for nothing.
    AudioDevice::setNullOnly(true, true);
    EXPECT_FALSE(AudioDevice::open(QStringLiteral("No Such Card 7"), AudioDevice::Input, trace)->standsIn());
    AudioDevice::setNullOnly(false);
}

TEST(PlayoutRing, KeepsOrderAcrossTheWrapAndNeverOverfills)
{
    SpscRing<int> ring(5);
    EXPECT_EQ(ring.capacity(), 7u); // rounded up to a power of two, less one
    int out[8] = {};
    for (int round = 0; round < 5; ++round) {
        const int in[] = {round, round + 1, round + 2, round + 3, round + 4, round + 5, round + 6, round + 7};
        EXPECT_EQ(ring.write(in, 8), 7u);
        EXPECT_EQ(ring.writeAvailable(), 0u);
        EXPECT_EQ(ring.read(out, 3), 3u);
        EXPECT_EQ(ring.read(out + 3, 8), 4u);
        for (int i = 0; i < 7; ++i)
            ASSERT_EQ(out[i], round + i);
        EXPECT_FALSE(ring.pop(out[0]));
    }
}

TEST(PlayoutRing, OneProducerOneConsumerLoseNothing)
{
    SpscRing<int64_t> ring(1000);
    constexpr int64_t kCount = 2000000;
    std::thread producer([&] {
        for (int64_t i = 0; i < kCount;)
            if (ring.push(i))
                ++i;
    });
    int64_t expected = 0;
    while (expected < kCount) {
        int64_t value;
        if (ring.pop(value)) {
            ASSERT_EQ(value, expected);
            ++expected;
        }
    }
    producer.join();
}

TEST(PlayoutRealTime, GuardsCountLocksAndFileCallsOnACallbackThreadOnly)
{
    realtime::resetFaults();
    {
        realtime::GuardedMutex mutex;
        std::lock_guard<realtime::GuardedMutex> lock(mutex);
        realtime::fileCall("read");
    }
    EXPECT_EQ(realtime::faults(), 0);

    NullAudioDevice device(QString(), AudioDevice::Output, NullAudioDevice::Stepped);
    RampCallback callback;
    callback.lockInside = true;
    device.start(&callback);
    device.step(kPeriodFrames);
    EXPECT_FALSE(realtime::onCallbackThread()); // the mark ends with the callback
#ifdef NEWSROOM_REALTIME_CHECKS
    EXPECT_EQ(realtime::faults(), 2);
    EXPECT_EQ(realtime::firstFault(), QStringLiteral("lock"));
#endif
    realtime::resetFaults();
}

TEST(PlayoutRealTime, AllMutexesHeldHoldsEveryEngineMutex)
{
    realtime::GuardedMutex a;
    realtime::GuardedMutex b;
    {
        realtime::AllMutexesHeld held;
        bool tookA = true;
        std::thread other([&] { tookA = a.try_lock(); });
        other.join();
        EXPECT_FALSE(tookA);
    }
    EXPECT_TRUE(b.try_lock());
    b.unlock();
}
