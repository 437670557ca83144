#include "ColleagueSaves.h"

#include "trace/Trace.h"

#include "services/Interaction.h"

namespace desk {

SaveOutcome SaveAskingAboutColleagues(const QString &item,
                                      const std::function<bool(newscore::SaveConflict &)> &checked,
                                      const std::function<bool()> &overwrite)
{
    newscore::SaveConflict conflict;
    if (checked(conflict))
        return SaveOutcome::Saved;
    if (conflict.kind == newscore::SaveConflict::Kind::None)
        return SaveOutcome::Failed;
    qlGeneral::WriteTrace(QStringLiteral("Asking before overwriting a %1 saved or deleted by %2")
                              .arg(item, conflict.savedBy));
    if (services::msgBox(newscore::SaveConflicts::Question(conflict, item),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
        return SaveOutcome::Declined;
    return overwrite() ? SaveOutcome::Saved : SaveOutcome::Failed;
}

} // namespace desk
