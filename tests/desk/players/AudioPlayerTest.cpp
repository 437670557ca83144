// The players engine of a workstation with no players configured: made over
// the run's audio settings, with a one-entry volume table, and released at
// the end with its trace lines.

#include "players/AudioPlayer_FN.h"

#include "run/ProgramObjects.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiostore/RunAudioSettings.h"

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
                             "Start InitialiseAudio", "Total number players 0", "Finish InitialiseAudio",
                             "Start AudioPlayer_FN:TerminateAudio", "Finish AudioPlayer_FN:TerminateAudio"}) {
        const int found = text.indexOf(QString::fromLatin1(line), at);
        EXPECT_GE(found, 0) << line << " after " << at << " in\n" << text.toStdString();
        if (found >= 0)
            at = found + 1;
    }
    ql::globalUtility().setTraceLevel(0);
}
