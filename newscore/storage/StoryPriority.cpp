#include "StoryPriority.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsStory.h"

#include "database/Connection.h"

#include "errors/ErrorReporting.h"

namespace newscore::StoryPriority {

bool Change(const StorageContext &context, const directory::DirectoryTree::Ptr &priorities, int32_t reference,
            int16_t newPriority)
{
    namespace S = schema::Stories;
    using database::Connection;
    const std::shared_ptr<Connection> connection = context.connection;
    if (!connection || reference <= 0)
        return false;
    // A story holds only the priorities 0 to 9: one stored outside them would
    // read back as 0 and be saved as 0 the next time.
    if (!cNewsStory::IsValidPriority(newPriority))
        return false;
    const directory::DirectoryTree::Ptr entry = priorities ? priorities->FindItem(newPriority) : nullptr;
    if (!entry || entry == priorities)
        return false;
    int changed = 0;
    if (!connection->exec(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                .arg(Connection::quote(S::Table), Connection::quote(S::Priority), Connection::quote(S::Reference)),
            {int(newPriority), reference}, &changed)) {
        qlGeneral::ReportProblem(QStringLiteral("changing the Priority of Story Reference %1").arg(reference),
                                 connection->lastError(), context.silentMode);
        return false;
    }
    // No row has that Reference: nothing was saved, so nothing is announced.
    return changed > 0;
}

} // namespace newscore::StoryPriority
