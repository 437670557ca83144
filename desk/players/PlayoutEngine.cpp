#include "PlayoutEngine.h"

#include "AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/RunAudioSettings.h"
#include "playout/PlayoutPlayers.h"
#include "playout/RecordingLimits.h"

namespace AudioPlayer_FN {

void UsePlayoutEngine()
{
    setPlayersMaker([]() -> std::shared_ptr<audiostore::Players> {
        const std::shared_ptr<audiostore::RunAudioSettings> settings = desk::programObjects().AudioSettings;
        playout::PlayoutPlayers::Options options;
        options.count = settings ? settings->NumberPlayers() : 0;
        options.outputDevices = settings ? settings->PlayerOutputDevices() : QStringList();
        options.inputDevice = settings ? settings->RecorderInputDevice() : QString();
        // Every recorder of the program (this one, the editors') stops on
        // digital silence when the workstation asks for it.
        playout::InputCheck::setDigitalSilenceLimit(settings ? settings->RecorderSilenceStop() : 0);
        options.markBeingEdited = [](const QString &cart, bool editing) {
            const std::shared_ptr<audiostore::DuzoRazAudio> store = desk::programObjects().DuzoRazAudio;
            return store && store->MarkCartFileBeingEdited(cart, editing);
        };
        options.playList = [](const audiostore::HDItem &item) -> std::shared_ptr<audiostore::HDItemList> {
            const std::shared_ptr<audiostore::DuzoRazAudio> store = desk::programObjects().DuzoRazAudio;
            return store ? store->GetPlayList(item) : nullptr;
        };
        // The engine's debug level is the program's trace level.
        options.trace.level = ql::globalUtility().TraceLevel();
        options.trace.write = [](const QString &line, int level) { qlGeneral::WriteTrace(line, level); };
        return std::make_shared<playout::PlayoutPlayers>(options);
    });
}

} // namespace AudioPlayer_FN
