// The players engine: a workstation with no players configured (made over
// the run's audio settings, with a one-entry volume table, and released at
// the end with its trace lines), an engine with players whose volumes come
// back at the end, and the stand-in for instant carts.

#include "TestPlayers.h"

#include "players/AudioPlayer_FN.h"
#include "carts/InstantCartsFN.h"

#include "run/ProgramObjects.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiostore/RunAudioSettings.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AudioPlayer_FN, AnEngineWithoutPlayersStartsAndStops)
{
    QTemporaryDir traceFolder;
    qlGeneral::ResetTraceState();
    ql::globalUtility().setTraceFolder(traceFolder.path() + "/");
    ql::globalUtility().setTraceLevel(10);
    auto settings = std::make_shared<audiostore::RunAudioSettings>();
    desk::programObjects().AudioSettings = settings;

    EXPECT_FALSE(AudioPlayer_FN::Players());
    EXPECT_TRUE(AudioPlayer_FN::TerminateAudio()); // harmless before the engine exists
    int16_t value = -1;
    ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    const auto players = AudioPlayer_FN::Players();
    ASSERT_TRUE(players);
    EXPECT_EQ(players->Count(), 0);
    EXPECT_FALSE(players->HasRecorder());
    EXPECT_EQ(players->AudioSettings(), settings);
    EXPECT_EQ(AudioPlayer_FN::InitialPlayerVolumes(), QList<int16_t>{0});

    EXPECT_TRUE(AudioPlayer_FN::TerminateAudio());
    EXPECT_FALSE(AudioPlayer_FN::Players());
    EXPECT_TRUE(players->IsShutDown());
    desk::programObjects().AudioSettings.reset();

    QFile trace(qlGeneral::CurrentTraceFile());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    int at = 0;
    for (const char *line : {"Start AudioPlayer_FN:TerminateAudio", "Finish AudioPlayer_FN:TerminateAudio",
                             "Start InitialiseAudio", "Creating VelourSettings Object",
                             "Setting VelourSettings DebugMode to 10", "Total number players 0", "Finish InitialiseAudio",
                             "Start AudioPlayer_FN:TerminateAudio", "Finish AudioPlayer_FN:TerminateAudio"}) {
        const int found = text.indexOf(QString::fromLatin1(line), at);
        EXPECT_GE(found, 0) << line << " after " << at << " in\n" << text.toStdString();
        if (found >= 0)
            at = found + 1;
    }
    ql::globalUtility().setTraceLevel(0);
}

TEST(AudioPlayer_FN, TheEndClosesBusyPlayersStopsTheRecorderAndGivesTheFirstVolumesBack)
{
    auto engine = std::make_shared<playerstest::TestPlayers>(3, true);
    engine->player(1).volume = 70;
    engine->player(2).volume = 80;
    engine->player(3).volume = 90;
    engine->player(2).state = audiostore::kPlayerPlaying;
    engine->player(2).cart = QStringLiteral("123");
    engine->recorder->state = audiostore::kRecorderRecording;
    AudioPlayer_FN::setPlayersMaker([engine] { return engine; });
    int16_t value = -1;
    ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    EXPECT_EQ(AudioPlayer_FN::InitialPlayerVolumes(), (QList<int16_t>{70, 80, 90}));
    // Every player starts at the players' volume (its default without a store).
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(engine->player(n).volume, audiostore::AudioSettings::kDefaultPlayersVolume) << n;
    engine->player(1).volume = 10;

    EXPECT_TRUE(AudioPlayer_FN::TerminateAudio());
    EXPECT_EQ(engine->player(1).volume, 70);
    EXPECT_EQ(engine->player(1).closed, 0); // already closed
    EXPECT_EQ(engine->player(2).closed, 1);
    EXPECT_EQ(engine->player(2).state, audiostore::kPlayerClosed);
    EXPECT_EQ(engine->recorder->stops, QList<int32_t>{2});
    EXPECT_TRUE(engine->IsShutDown());
    AudioPlayer_FN::setPlayersMaker({});
}

TEST(AudioPlayer_FN, WithoutSetsInstantCartsPlayNothing)
{
    bool cueOnly = false;
    int16_t source = audiostore::psKey;
    EXPECT_EQ(InstantCartsFN::PlayInstantCart(5, cueOnly, source), 0);
}
