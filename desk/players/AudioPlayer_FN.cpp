#include "AudioPlayer_FN.h"

#include "run/ProgramObjects.h"
#include "trace/Trace.h"

#include "audiostore/RunAudioSettings.h"

#include <QCoreApplication>

namespace AudioPlayer_FN {

namespace {

struct Engine {
    std::shared_ptr<players::Players> players;
    QList<int16_t> initialVolumes{0};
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

bool InitialiseAudio(int16_t &)
{
    trace(QStringLiteral("Start InitialiseAudio"), qlGeneral::kTraceStepLevel, qlGeneral::tiIndent);
    trace(QStringLiteral("Creating Main 'Players' Object"));
    auto players = std::make_shared<players::Players>();
    trace(QStringLiteral("Setting AutoInitListPlayers to True"));
    trace(QStringLiteral("Setting in Audio Settings Object"));
    players->setAudioSettings(desk::programObjects().AudioSettings);
    const int16_t count = players->Count();
    trace(QStringLiteral("Total number players %1").arg(count));
    engine().initialVolumes = QList<int16_t>(qMax<int>(1, count), 0);
    engine().players = std::move(players);
    trace(QStringLiteral("Finish InitialiseAudio"), qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
    return true;
}

bool TerminateAudio()
{
    trace(QStringLiteral("Start AudioPlayer_FN:TerminateAudio"), qlGeneral::kTraceEntryLevel, qlGeneral::tiIndent);
    if (std::shared_ptr<players::Players> players = engine().players) {
        players->ShutDown();
        QCoreApplication::processEvents();
        engine().players.reset();
    }
    trace(QStringLiteral("Finish AudioPlayer_FN:TerminateAudio"), qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
    return true;
}

std::shared_ptr<players::Players> Players()
{
    return engine().players;
}

QList<int16_t> InitialPlayerVolumes()
{
    return engine().initialVolumes;
}

} // namespace AudioPlayer_FN
