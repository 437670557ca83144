#include "ColleagueSaves.h"

#include "trace/Trace.h"

#include "services/Interaction.h"

namespace desk {

SaveOutcome SaveAskingAboutColleagues(const QString &item,
                                      const std::function<bool(newscore::SaveConflict &)> &checked,
                                      const std::function<bool()> &overwrite, const ColleagueAnswers &more)
{
    using Kind = newscore::SaveConflict::Kind;
    newscore::SaveConflict conflict;
    if (checked(conflict))
        return SaveOutcome::Saved;
    if (conflict.kind == Kind::None)
        return SaveOutcome::Failed;
    const auto copy = [&] { return more.saveAsCopy() ? SaveOutcome::Saved : SaveOutcome::Failed; };
    if (conflict.kind == Kind::Locked) {
        qlGeneral::WriteTrace(QStringLiteral("Not saving over a %1 locked by %2").arg(item, conflict.savedBy));
        if (!more.saveAsCopy) {
            services::msgBox(newscore::SaveConflicts::LockedSentence(conflict, item) +
                                 QStringLiteral(", so your version was not saved."),
                             services::vbOKOnly | services::vbExclamation);
            return SaveOutcome::Declined;
        }
        return services::msgBox(newscore::SaveConflicts::Question(conflict, item),
                                services::vbYesNo | services::vbExclamation) == services::vbYes
                   ? copy()
                   : SaveOutcome::Declined;
    }
    qlGeneral::WriteTrace(QStringLiteral("Asking before overwriting a %1 saved or deleted by %2")
                              .arg(item, conflict.savedBy));
    if (services::msgBox(newscore::SaveConflicts::Question(conflict, item),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) == services::vbYes)
        return overwrite() ? SaveOutcome::Saved : SaveOutcome::Failed;
    if (conflict.kind != Kind::Newer || !more.saveAsCopy || !more.keepTheirs)
        return SaveOutcome::Declined;
    const int answer = services::msgBox(
        QStringLiteral("Save your version as a copy, \"%1\", beside theirs?\n\nYes saves your version as a new %2; "
                       "No shows their version here instead of yours; Cancel leaves this window as it is.")
            .arg(more.copyTitle, item),
        services::vbYesNoCancel | services::vbQuestion);
    if (answer == services::vbYes)
        return copy();
    if (answer == services::vbNo)
        more.keepTheirs();
    return SaveOutcome::Declined;
}

} // namespace desk
