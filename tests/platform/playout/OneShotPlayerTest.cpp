// The one-shot player: a WAV file plays in the background on the null
// device for its own length and stops at once when asked; what holds no
// audio is refused.

#include "playout/OneShotPlayer.h"

#include "audio/AudioFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using playout::OneShotPlayer;

namespace {

class OneShotPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { OneShotPlayer::setNullDeviceOnly(true); }
    void TearDown() override { OneShotPlayer::setNullDeviceOnly(false); }

    QString tone(const QString &name, int64_t frames)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        audiotest::Tone t;
        t.frames = frames;
        EXPECT_TRUE(audiotest::writeWav(path, t));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(OneShotPlayerTest, PlaysForTheSoundsLengthAndStopsWhenAsked)
{
    OneShotPlayer player;
    ASSERT_TRUE(player.Play(tone("short.wav", 4410))) << player.LastError().toStdString(); // 0.1 s
    EXPECT_TRUE(player.PlayedOnNullDevice());
    QElapsedTimer clock;
    clock.start();
    while (player.IsPlaying() && clock.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_GE(clock.elapsed(), 80);

    ASSERT_TRUE(player.Play(tone("long.wav", 44100 * 20)));
    EXPECT_TRUE(player.IsPlaying());
    clock.restart();
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(OneShotPlayerTest, RefusesWhatHoldsNoAudio)
{
    const QString empty = dir.path() + "/empty.abt";
    const QString text = dir.path() + "/text.abt";
    ASSERT_TRUE(audiotest::writeBytes(empty, {}));
    ASSERT_TRUE(audiotest::writeBytes(text, "not a sound at all"));
    for (const QString &path : {empty, text, dir.path() + "/missing.abt"}) {
        OneShotPlayer player;
        EXPECT_FALSE(player.Play(path)) << path.toStdString();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.LastError().isEmpty());
    }
}

} // namespace
