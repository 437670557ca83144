#include "StoryPriority.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include "database/Connection.h"

#include "errors/ErrorReporting.h"

namespace newscore::StoryPriority {

bool Change(cNewsDB &newsDB, int32_t reference, int16_t newPriority)
{
    namespace S = schema::Stories;
    using database::Connection;
    const std::shared_ptr<Connection> connection = newsDB.ADOConnection();
    if (!connection || reference <= 0)
        return false;
    // A story holds only the priorities 0 to 9: one stored outside them would
    // read back as 0 and be saved as 0 the next time.
    if (!cNewsStory::IsValidPriority(newPriority))
        return false;
    const cNewsDB::TreePtr priorities = newsDB.StoryPriorities();
    const cNewsDB::TreePtr entry = priorities ? priorities->FindItem(newPriority) : nullptr;
    if (!entry || entry == priorities)
        return false;
    int changed = 0;
    if (!connection->exec(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                .arg(Connection::quote(S::Table), Connection::quote(S::Priority), Connection::quote(S::Reference)),
            {int(newPriority), reference}, &changed)) {
        qlGeneral::ReportProblem(QStringLiteral("changing the Priority of Story Reference %1").arg(reference),
                                 connection->lastError(), newsDB.SilentMode());
        return false;
    }
    // No row has that Reference: nothing was saved, so nothing is announced.
    if (changed <= 0)
        return false;
    emit newsDB.StorySaved(reference, nullptr, true);
    return true;
}

} // namespace newscore::StoryPriority
