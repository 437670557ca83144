#include "cNewsDBSettings.h"

#include "trace/Trace.h"

namespace newscore {

bool cNewsDBSettings::DisplaySettings()
{
    qlGeneral::WriteTrace(QStringLiteral("Start cNewsDBSettings:DisplaySettings"), qlGeneral::kTraceEntryLevel);
    // No dialog yet: nothing was changed.
    const bool result = false;
    qlGeneral::WriteTrace(QStringLiteral("Finish cNewsDBSettings:DisplaySettings"), qlGeneral::kTraceEntryLevel);
    return result;
}

bool cNewsDBSettings::LoadSettings()
{
    return m_newsDB != nullptr;
}

} // namespace newscore
