#include "AudioPlayer_FN.h"

#include "run/ProgramObjects.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiostore/NoPlayers.h"
#include "audiostore/RunAudioSettings.h"

#include <QCoreApplication>

namespace AudioPlayer_FN {

namespace {

struct Engine {
    std::shared_ptr<audiostore::Players> players;
    QList<int16_t> initialVolumes{0};
    PlayersMaker maker;
};

Engine &engine()
{
    static Engine e;
    return e;
}

void trace(const QString &line, int32_t level = -1, int32_t indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(line, level, indent);
}

} // namespace

bool InitialiseAudio(int16_t &Value)
{
    trace(QStringLiteral("Start InitialiseAudio"), qlGeneral::kTraceStepLevel, qlGeneral::tiIndent);
    // The engine traces at the program's level (its maker reads it from the
    // run's audio settings).
    trace(QStringLiteral("Creating VelourSettings Object"));
    trace(QStringLiteral("Setting VelourSettings DebugMode to %1").arg(ql::globalUtility().TraceLevel()));
    trace(QStringLiteral("Creating Main 'Players' Object"));
    std::shared_ptr<audiostore::Players> players =
        engine().maker ? engine().maker() : std::make_shared<audiostore::NoPlayers>();
    trace(QStringLiteral("Setting AutoInitListPlayers to True"));
    // True (-1) leaves the collection's own choice.
    if (Value > 0)
        players->setAutoInitListPlayers(true);
    trace(QStringLiteral("Setting in Audio Settings Object"));
    const std::shared_ptr<audiostore::RunAudioSettings> settings = desk::programObjects().AudioSettings;
    players->setAudioSettings(settings);
    const int16_t count = players->Count();
    trace(QStringLiteral("Total number players %1").arg(count));
    engine().initialVolumes = QList<int16_t>(qMax<int>(1, count), 0);
    for (int16_t n = 1; n <= count; ++n) {
        trace(QStringLiteral("Initialise player %1").arg(n));
        if (audiostore::Player *player = players->Item(n))
            engine().initialVolumes[n - 1] = player->Volume();
    }
    // Every player starts at the profile's players' volume.
    const int16_t volume = settings ? settings->PlayersVolume() : audiostore::AudioSettings::kDefaultPlayersVolume;
    for (int16_t n = 1; n <= count; ++n) {
        trace(QStringLiteral("Set player volume %1 to %2").arg(n).arg(volume));
        if (audiostore::Player *player = players->Item(n))
            player->setVolume(volume);
    }
    engine().players = std::move(players);
    trace(QStringLiteral("Finish InitialiseAudio"), qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
    return true;
}

bool TerminateAudio()
{
    trace(QStringLiteral("Start AudioPlayer_FN:TerminateAudio"), qlGeneral::kTraceEntryLevel, qlGeneral::tiIndent);
    if (std::shared_ptr<audiostore::Players> players = engine().players) {
        const QList<int16_t> volumes = engine().initialVolumes;
        for (int16_t n = 1; n <= players->Count(); ++n) {
            if (audiostore::Player *player = players->Item(n)) {
                if (player->State() != audiostore::kPlayerClosed)
                    player->Close();
                if (n <= volumes.size())
                    player->setVolume(volumes[n - 1]);
            }
        }
        if (audiostore::Recorder *recorder = players->Recorder())
            if (recorder->State() != audiostore::kRecorderIdle)
                recorder->Stop(audiostore::kRecorderStopKeep);
        players->ShutDown();
        QCoreApplication::processEvents();
        engine().players.reset();
    }
    trace(QStringLiteral("Finish AudioPlayer_FN:TerminateAudio"), qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
    return true;
}

std::shared_ptr<audiostore::Players> Players()
{
    return engine().players;
}

QList<int16_t> InitialPlayerVolumes()
{
    return engine().initialVolumes;
}

void setPlayersMaker(PlayersMaker maker)
{
    engine().maker = std::move(maker);
}

} // namespace AudioPlayer_FN
