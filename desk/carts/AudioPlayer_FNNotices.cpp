// What a person hears when the workstation cannot play or record at all.
#include "players/AudioPlayer_FN.h"

#include "services/Interaction.h"
#include "trace/Trace.h"

namespace AudioPlayer_FN {

void ReportNoPlayers()
{
    qlGeneral::WriteTrace(QStringLiteral("No player is set up on this workstation"), qlGeneral::kTraceStepLevel);
    services::msgBox(QStringLiteral("No player is set up on this workstation, so nothing can be played.\n\n"
                                    "Set the number of players under Settings, Audio Settings, then start the "
                                    "program again."),
                     services::vbExclamation);
}

void ReportNoInputDevice()
{
    qlGeneral::WriteTrace(QStringLiteral("No input device was found to record from"), qlGeneral::kTraceStepLevel);
    services::msgBox(QStringLiteral("No input device was found, so nothing can be recorded.\n\n"
                                    "Connect a microphone or sound card and choose it as the recording device under "
                                    "Settings, Audio Settings, then start the program again."),
                     services::vbExclamation);
}

} // namespace AudioPlayer_FN
