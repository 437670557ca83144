// The cart routines that reach the players: whether a playing player may be
// stopped, and quick cueing and playing of a cart's play list.

#include "carts/AudioManipulation_FN.h"
#include "SystemDirectory.h"

#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "audio/AudioFixtures.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "playout/AudioDevice.h"
#include "playout/PlayoutCodes.h"
#include "playout/PlayoutPlayers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class AudioManipulationPlayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        m_directory = testsupport::openDirectoryAsSystem(database::DatabaseAddress{m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        auto user = m_directory->CreateUser("ann");
        ASSERT_TRUE(user);
        ASSERT_TRUE(m_directory->SaveUser(*user));
        ASSERT_TRUE(m_directory->SetPassword(*user, "pw"));
        desk::programObjects().AudioSettings = m_settings;
    }
    void TearDown() override
    {
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker({});
        playout::AudioDevice::setNullOnly(false);
        desk::programObjects().Directory.reset();
        desk::programObjects().AudioSettings.reset();
        desk::programObjects().DuzoRazAudio.reset();
    }
    void startPlayers(int count)
    {
        playout::AudioDevice::setNullOnly(true, true);
        AudioPlayer_FN::setPlayersMaker([count] {
            playout::PlayoutPlayers::Options options;
            options.count = int16_t(count);
            return std::make_shared<playout::PlayoutPlayers>(options);
        });
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
        desk::programObjects().DuzoRazAudio = std::make_shared<audiostore::DuzoRazAudio>();
    }

    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
    std::shared_ptr<audiostore::RunAudioSettings> m_settings = std::make_shared<audiostore::RunAudioSettings>();
};

TEST_F(AudioManipulationPlayers, StopPolicyFollowsTheSettingAndTheUsersLock)
{
    desk::programObjects().AudioSettings.reset();
    EXPECT_FALSE(AudioManipulation_FN::GetPlayerStopPolicy());
    desk::programObjects().AudioSettings = m_settings;
    struct Case {
        int32_t value;
        bool directory;
        bool loggedIn;
        bool lock;
        bool allowed;
    };
    for (const Case &c : {Case{0, false, false, false, true}, Case{1, false, false, false, false},
                          Case{2, false, false, false, false}, Case{255, false, false, false, true},
                          Case{255, true, false, false, true}, Case{255, true, true, false, true},
                          Case{255, true, true, true, false}, Case{0, true, true, true, true}}) {
        m_settings->setPlayerStopPolicy(c.value);
        desk::programObjects().Directory = c.directory ? m_directory : nullptr;
        if (c.loggedIn) {
            ASSERT_EQ(m_directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane"),
                      directory::LoginResult::LoggedIn);
            m_directory->CurrentUser()->AudioWallPreferences().SetPreference(QStringLiteral("PlayerStopLock"), c.lock);
        } else {
            m_directory->LogoutUser();
        }
        EXPECT_EQ(AudioManipulation_FN::GetPlayerStopPolicy(), c.allowed)
            << c.value << " " << c.directory << c.loggedIn << c.lock;
    }
}

TEST_F(AudioManipulationPlayers, QuickPlayTakesClosedPlayersUntilNoneIsLeft)
{
    startPlayers(2);
    audiostore::HDItem item;
    item.setReference(QStringLiteral("123"));
    item.setFileName(m_folder.filePath(QStringLiteral("t.wav")));
    ASSERT_TRUE(audiotest::writeWav(item.FileName(), audiotest::Tone{}));
    auto players = AudioPlayer_FN::Players();
    EXPECT_EQ(AudioManipulation_FN::QuickPlayHDItem(item, 0), 1);
    EXPECT_EQ(AudioManipulation_FN::QuickPlayHDItem(item, 0), 2);
    EXPECT_EQ(players->Item(1)->State(), playout::kStatePlaying);
    EXPECT_EQ(players->Item(2)->State(), playout::kStatePlaying);
    EXPECT_TRUE(players->Item(2)->HoldsCart(QStringLiteral("123")));
    EXPECT_EQ(AudioManipulation_FN::QuickPlayHDItem(item, 0), 0); // no closed player
    // Player 2 named: it is stopped and takes the cart again, cued.
    EXPECT_EQ(AudioManipulation_FN::QuickCueHDItemsListFromHDItem(item, 2), 2);
    EXPECT_EQ(players->Item(2)->State(), playout::kStateCued);
    EXPECT_EQ(AudioManipulation_FN::QuickPlayHDItem(item, 3), 0); // no such player
}

TEST_F(AudioManipulationPlayers, AListThatCannotBeCuedLeavesThePlayerClosed)
{
    startPlayers(1);
    audiostore::HDItem silent; // a cart without audio
    silent.setReference(QStringLiteral("55"));
    EXPECT_EQ(AudioManipulation_FN::QuickPlayHDItem(silent, 0), 0);
    EXPECT_EQ(AudioPlayer_FN::Players()->Item(1)->State(), playout::kStateClosed);
}
