// The audio callback keeps time while everything around it stalls: eight
// players on a null device running in real time, every engine mutex held by
// the test for two seconds, and one player's decoder stuck in a read that
// never returns (its cart file a FIFO nobody writes).
#include "PlayoutFixture.h"

#include "playout/PlayoutCodes.h"
#include "playout/RealTimeGuard.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace playout;
using namespace playouttest;

class PlayerCallbackNeverBlocks : public PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        AudioDevice::setNullOnly(true, false); // paced: the device runs on its own
    }
};

TEST_F(PlayerCallbackNeverBlocks, WhileLocksAreHeldAndADecoderIsStuck)
{
    realtime::resetFaults();
    audiotest::Tone tone;
    tone.frames = 12 * 44100;
    const QString file = toneFile(QStringLiteral("long.wav"), tone);
    const QString fifo = dir.filePath(QStringLiteral("stuck.wav"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    makePlayers(8);
    for (int n = 1; n <= 7; ++n) {
        const audiostore::HDItem item = cart(QString::number(n), file);
        ASSERT_TRUE(player(n).Cue(item));
        ASSERT_TRUE(player(n).waitBuffered(int64_t(2.5 * kEngineRate), 10000)) << n;
    }
    const audiostore::HDItem stuck = cart(QStringLiteral("8"), fifo);
    ASSERT_TRUE(player(8).Cue(stuck));
    players->OutputDevice(1)->resetCallbackTimes();
    for (int n = 1; n <= 8; ++n)
        ASSERT_TRUE(player(n).Play());

    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    {
        realtime::AllMutexesHeld held;
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        players->ProcessNotifications();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    players->ProcessNotifications();

    EXPECT_LT(players->OutputDevice(1)->longestCallbackMicros(), 50000);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(player(n).State(), kStatePlaying) << n;
        EXPECT_EQ(player(n).Underruns(), 0u) << n;
        EXPECT_GT(player(n).Position(), 4.0) << n;
    }
    EXPECT_EQ(player(8).State(), kStatePlaying);
    EXPECT_GE(player(8).Underruns(), 1u);
    EXPECT_EQ(player(8).Position(), 0.0); // silence: its clock stands still
    EXPECT_EQ(realtime::faults(), 0) << realtime::firstFault().toStdString();

    // The engine goes without waiting for ever on the stuck decoder.
    const auto closing = std::chrono::steady_clock::now();
    players.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(4));
    // Then the decoder left behind is let go: a writer that closes at once
    // ends its read.
    const int writer = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
}
