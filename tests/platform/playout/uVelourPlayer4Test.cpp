// The streaming player on a stepped null device: its states and signals in
// order, positions by the sample clock, the end of a file, and files that
// cannot be played.

#include "playout/NullAudioDevice.h"
#include "playout/uVelourPlayer4.h"

#include "audio/AudioFixtures.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using playout::uVelourPlayer4;

namespace {

// Signals and state numbers go into one list, so a test can check their order against each other.
// Position changes are only counted, as they come many times a second.
class uVelourPlayer4Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        playout::AudioDevice::setNullOnly(true, true);
        QObject::connect(&player, &uVelourPlayer4::Loaded, [this] { events << "loaded"; });
        QObject::connect(&player, &uVelourPlayer4::Unloaded, [this] { events << "closed"; });
        QObject::connect(&player, &uVelourPlayer4::PlayEnded, [this] { events << "end"; });
        QObject::connect(&player, &uVelourPlayer4::StateChanged,
                         [this](int32_t state) { events << QString::number(state); });
        QObject::connect(&player, &uVelourPlayer4::PositionChanged, [this](float) { ++positions; });
    }
    // The setting is static and would outlast this test, so it is taken back here.
    void TearDown() override { playout::AudioDevice::setNullOnly(false); }

    QString tone(const QString &name, double seconds)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        audiotest::Tone t;
        t.frames = int64_t(seconds * 44100);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(audiotest::writeWav(path, t));
        return path;
    }
    // Runs the device by `frames` in periods, handling the notices after each.
    void step(int64_t frames, int64_t chunk = playout::kEngineRate / 4)
    {
        // Handling the notices may close the file, as it does where `PlayEnded` is connected to
        // `CloseFile`; the device is then gone and the loop must stop, even with frames left.
        while (frames > 0 && player.OutputDevice()) {
            const int64_t count = std::min(frames, chunk);
            player.WaitBuffered(count + playout::kPeriodFrames, 5000);
            static_cast<playout::NullAudioDevice *>(player.OutputDevice())->step(int(count));
            player.ProcessNotifications();
            frames -= count;
        }
    }

    // Declared before the player and so destroyed after it: the player is gone before the
    // directory with its files is removed.
    QTemporaryDir dir;
    uVelourPlayer4 player;
    QStringList events;
    int positions = 0;
};

TEST_F(uVelourPlayer4Test, OpensPlaysStopsAndClosesWithItsStatesAndSignalsInOrder)
{
    EXPECT_EQ(player.State(), 18);
    ASSERT_EQ(player.OpenFile(tone("story.wav", 3)), 0) << player.LastError().toStdString();
    EXPECT_EQ(player.State(), 9);
    EXPECT_NEAR(player.Length(), 3.0, 0.01);
    EXPECT_TRUE(player.Play());
    EXPECT_EQ(player.State(), 5);
    step(44100);
    EXPECT_TRUE(player.Pause());
    EXPECT_EQ(player.State(), 9);
    EXPECT_NEAR(player.Position(), 1.0, 0.02);
    // Unlike `Pause`, which kept the position at 1.0, `Stop` goes back to 0, and the next play
    // counts from there.
    EXPECT_TRUE(player.Stop());
    EXPECT_EQ(player.State(), 11);
    EXPECT_EQ(player.Position(), 0.0f);
    EXPECT_TRUE(player.Play());
    step(22050);
    EXPECT_NEAR(player.Position(), 0.5, 0.02) << "played again from its start";
    player.CloseFile();
    EXPECT_EQ(player.State(), 18);
    EXPECT_EQ(player.OutputDevice(), nullptr);
    // On opening, "loaded" comes before the state; on closing, state 18 comes before "closed".
    EXPECT_EQ(events, QStringList({"loaded", "9", "5", "9", "11", "5", "18", "closed"}));
    EXPECT_FALSE(player.Play()) << "nothing to play once closed";
}

TEST_F(uVelourPlayer4Test, PositionAndTimeLeftFollowTheSampleClock)
{
    ASSERT_EQ(player.OpenFile(tone("clock.wav", 2)), 0);
    ASSERT_TRUE(player.Play());
    // 22050 frames in chunks of 512 are 43 full chunks and a last one of 34, so the notices are
    // read 44 times in this half second.
    step(22050, 512);
    EXPECT_NEAR(player.Position(), 0.5, 0.015);
    EXPECT_NEAR(player.TimeLeft(), 1.5, 0.015);
    // Half a second of two is 25 percent.
    EXPECT_NEAR(player.PlayedPercentage(), 25.0, 1.0);
    step(22050, 512);
    // One change per 50 ms of audio, however often the notices are read.
    EXPECT_GE(positions, 19);
    // One second holds 20 spans of 50 ms, although the notices were read 88 times; the lower bound
    // leaves room for one change not yet reported.
    EXPECT_LE(positions, 20);
    EXPECT_NEAR(player.Position(), 1.0, 0.015);
}

TEST_F(uVelourPlayer4Test, TheEndOfTheFileRaisesEndAndThenClosedWhenTheHostClosesIt)
{
    // The file is closed from inside the player's own signal, so the player must bear losing its
    // file while it is still reporting the end.
    QObject::connect(&player, &uVelourPlayer4::PlayEnded, &player, &uVelourPlayer4::CloseFile);
    ASSERT_EQ(player.OpenFile(tone("two.wav", 2)), 0);
    ASSERT_TRUE(player.Play());
    // The 2048 frames beyond the tone's length make sure the end is reached within the steps.
    step(44100 * 2 + 2048);
    EXPECT_EQ(player.State(), 18);
    EXPECT_EQ(events, QStringList({"loaded", "9", "5", "9", "end", "18", "closed"}));
}

TEST_F(uVelourPlayer4Test, AFileThatCannotPlayAnswersNotZeroAndLeavesThePlayerClosed)
{
    const QString empty = dir.path() + "/empty.wav";
    const QString text = dir.path() + "/text.wav";
    ASSERT_TRUE(audiotest::writeBytes(empty, {}));
    ASSERT_TRUE(audiotest::writeBytes(text, "not a sound at all"));
    // Three different failures: no file, a file without a byte, and one that holds no audio. The
    // same player is used for each, so a failed open must not spoil the next one.
    for (const QString &path : {dir.path() + "/missing.wav", empty, text}) {
        events.clear();
        EXPECT_NE(player.OpenFile(path), 0) << path.toStdString();
        EXPECT_EQ(player.State(), 18);
        EXPECT_FALSE(player.LastError().isEmpty());
        EXPECT_TRUE(events.isEmpty());
    }
}

} // namespace
