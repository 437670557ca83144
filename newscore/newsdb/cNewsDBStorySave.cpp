// The story save of the news database object (see StorySaver.h).

#include "newscore/newsdb/cNewsDB.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/storage/StorageContext.h"
#include "newscore/storage/StorySaver.h"

#include "trace/Trace.h"

namespace newscore {

// Passing null for the conflict means the caller gets no details of one.
bool cNewsDB::SaveStory(const std::shared_ptr<cNewsStory> &clsStory)
{
    return saveStory(clsStory, nullptr);
}

// The conflict is cleared first, so that nothing from an earlier save remains in it, even when
// this save is refused for lack of permission.
bool cNewsDB::SaveStoryChecked(const std::shared_ptr<cNewsStory> &clsStory, SaveConflict &conflict)
{
    conflict = SaveConflict();
    return saveStory(clsStory, &conflict);
}

bool cNewsDB::saveStory(const std::shared_ptr<cNewsStory> &clsStory, SaveConflict *conflict)
{
    qlGeneral::TraceScope scope(
        QStringLiteral("cNewsDB:SaveStory"),
        clsStory
            ? QStringLiteral("Start cNewsDB:SaveStory : %1 Story:%2").arg(clsStory->Reference()).arg(clsStory->Title())
            : QStringLiteral("Start cNewsDB:SaveStory : No Story Object"));
    // A reference of 0 or less marks a new story, which needs the NewStory permission as well as
    // SaveStory: reference 0 asks for both, reference 57 only for SaveStory. A null story skips
    // these checks and goes on to Save().
    if (clsStory && (!mayWrite(GuardedWrite::SaveStory) ||
                     (clsStory->Reference() <= 0 && !mayWrite(GuardedWrite::NewStory)))) {
        scope.exit(QStringLiteral("No Edit story Permission"));
        return false;
    }
    bool wasEdited = false;
    StorySaver saver(storageContext(), m_audioCategories);
    saver.checkConflicts(conflict);
    if (!saver.Save(clsStory, &wasEdited, scope))
        return false;
    qlGeneral::WriteTrace(QStringLiteral("Raising StorySaved Event"), -1);
    // Raised only after Save() has succeeded. The story is dereferenced here without a check, so
    // Save() must answer false for a null one.
    emit StorySaved(clsStory->Reference(), clsStory, wasEdited);
    return true;
}

} // namespace newscore
