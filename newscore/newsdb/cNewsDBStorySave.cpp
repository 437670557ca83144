// The story save of the news database object (see StorySaver.h).

#include "newscore/newsdb/cNewsDB.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/storage/StorageContext.h"
#include "newscore/storage/StorySaver.h"

#include "trace/Trace.h"

namespace newscore {

bool cNewsDB::SaveStory(const std::shared_ptr<cNewsStory> &clsStory)
{
    qlGeneral::TraceScope scope(
        QStringLiteral("cNewsDB:SaveStory"),
        clsStory
            ? QStringLiteral("Start cNewsDB:SaveStory : %1 Story:%2").arg(clsStory->Reference()).arg(clsStory->Title())
            : QStringLiteral("Start cNewsDB:SaveStory : No Story Object"));
    bool wasEdited = false;
    if (!StorySaver(storageContext(), m_audioCategories).Save(clsStory, &wasEdited, scope))
        return false;
    qlGeneral::WriteTrace(QStringLiteral("Raising StorySaved Event"), -1);
    emit StorySaved(clsStory->Reference(), clsStory, wasEdited);
    return true;
}

} // namespace newscore
