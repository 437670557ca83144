// The host's stamp on a player's play-log entry.

#include "players/AudioPlayer_FN.h"

#include "Hardware3_FN.h"
#include "run/ProgramObjects.h"

#include "utility/SystemInfoUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/PlayLogEntry.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

namespace AudioPlayer_FN {

namespace {

// The item's value that the log keeps: its first custom field as a whole
// number (0 when it holds none).
int32_t itemValue(const audiostore::HDItem &item)
{
    return ql::vbRoundToInt(ql::vbVal(item.CustomField(1)));
}

// One bit per studio line, line 1 the lowest bit of the first byte.
QByteArray lineStates()
{
    QByteArray states(audiostore::kPlayLogLineStateBytes, '\0');
    for (int16_t line = 1; line <= Hardware3_FN::kLines; ++line)
        if (Hardware3_FN::GetHardwareLine(line).State)
            states[(line - 1) / 8] = char(uint8_t(states[(line - 1) / 8]) | (1u << ((line - 1) % 8)));
    return states;
}

} // namespace

void FillPlayLogEntry(audiostore::PlayLogEntry *Entry)
{
    if (!Entry)
        return;
    const desk::ProgramObjects &run = desk::programObjects();
    Entry->ComputerName = ql::systemInfoUtility().ComputerName();
    if (run.DuzoRazGeneral)
        Entry->WorkstationNumber = run.DuzoRazGeneral->WorkstationNumber();
    if ((Entry->Flags & audiostore::kPlayLogWithItemValue) && Entry->Item)
        Entry->ItemValue = itemValue(*Entry->Item);
    Entry->UserName = QStringLiteral("<Unknown>");
    if (run.Directory)
        if (const std::shared_ptr<directory::DirectoryUser> user = run.Directory->CurrentUser())
            Entry->UserName = user->Name();
    Entry->LineStates = lineStates();
}

} // namespace AudioPlayer_FN
