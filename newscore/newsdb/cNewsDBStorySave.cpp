// The story save of the news database object (see StorySaver.h).

#include "newscore/newsdb/cNewsDB.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/storage/StorySaver.h"

#include "trace/Trace.h"

namespace newscore {

bool cNewsDB::SaveStory(const std::shared_ptr<cNewsStory> &clsStory)
{
    bool wasEdited = false;
    if (!StorySaver(*this).Save(clsStory, &wasEdited))
        return false;
    qlGeneral::WriteTrace(QStringLiteral("Raising StorySaved Event"), -1);
    emit StorySaved(clsStory->Reference(), clsStory, wasEdited);
    qlGeneral::WriteTrace(QStringLiteral("Finish cNewsDB:SaveStory"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiOutdent);
    return true;
}

} // namespace newscore
