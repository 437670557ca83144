// The program's start-up makes the players engine over the run's audio
// settings: as many cart players as the settings name, on the null device
// when the machine has no sound card.

#include "players/AudioPlayer_FN.h"
#include "players/PlayoutEngine.h"

#include "run/ProgramObjects.h"

#include "audiostore/RunAudioSettings.h"
#include "playout/AudioDevice.h"
#include "playout/PlayoutPlayers.h"

#include <gtest/gtest.h>

TEST(PlayoutEngine, TheStartUpMakesTheSettingsPlayersOnTheirDevices)
{
    playout::AudioDevice::setNullOnly(true);
    auto settings = std::make_shared<audiostore::RunAudioSettings>();
    settings->setNumberPlayers(3);
    desk::programObjects().AudioSettings = settings;
    AudioPlayer_FN::UsePlayoutEngine();
    int16_t value = 1;
    ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    const auto players = std::dynamic_pointer_cast<playout::PlayoutPlayers>(AudioPlayer_FN::Players());
    ASSERT_TRUE(players);
    // Every player has its list player, whatever the host asks.
    players->setAutoInitListPlayers(false);
    EXPECT_TRUE(players->AutoInitListPlayers());
    EXPECT_EQ(players->Count(), 3);
    ASSERT_TRUE(players->OutputDevice(3));
    EXPECT_TRUE(players->OutputDevice(3)->isNull());
    EXPECT_EQ(players->Item(2)->PlayerNumber(), 2);
    EXPECT_EQ(AudioPlayer_FN::InitialPlayerVolumes(), (QList<int16_t>{100, 100, 100}));
    EXPECT_TRUE(AudioPlayer_FN::TerminateAudio());
    EXPECT_TRUE(players->IsShutDown());
    AudioPlayer_FN::setPlayersMaker({});
    desk::programObjects().AudioSettings.reset();
    playout::AudioDevice::setNullOnly(false);
}
