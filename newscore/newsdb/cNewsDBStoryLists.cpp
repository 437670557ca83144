// The story list and story attachment members of the news database object.

#include "cNewsDB.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/storage/StorageContext.h"
#include "newscore/storage/StoryAttachments.h"
#include "newscore/storage/StoryLists.h"

namespace newscore {

namespace {

// Without database info the folder is a null string. The callers below pass it on unchecked, so
// the attachment store receives an empty folder name in that case.
QString attachmentFolder(const std::shared_ptr<newscore::DatabaseInfo> &info)
{
    return info ? StoryAttachments::Folder(info->DatabaseLocation()) : QString();
}

} // namespace

std::optional<database::Query> cNewsDB::GetStoriesDisplayRS(const QString &SQLWhere, const QString &SQLOrder,
                                                            const QString &OuterSQLWhere, const QVariantList &values)
{
    return StoryLists(storageContext()).DisplayRows(SQLWhere, SQLOrder, OuterSQLWhere, values);
}

std::optional<database::Query> cNewsDB::GetStoryDisplayRS(int32_t Reference)
{
    return StoryLists(storageContext()).DisplayRow(Reference);
}

// Runs the display query for one story and turns its row into a story with FullInfo off. When the
// query gives no result object the answer is a null pointer, and ReadStoryRecord() is not called.
std::shared_ptr<cNewsStory> cNewsDB::GetStoryDisplay(int32_t Reference)
{
    const std::optional<database::Query> row = GetStoryDisplayRS(Reference);
    return row ? ReadStoryRecord(*row, false) : nullptr;
}

// The permission check comes before the folder is worked out, so a refusal leaves both the story
// and strAttachFilename untouched.
bool cNewsDB::AddAttachmentToStory(cNewsStory *clsStory, const QString &SourceFilename, QString &strAttachFilename)
{
    if (!mayWrite(GuardedWrite::StoryAttachments))
        return false;
    return StoryAttachments::Add(m_connection.get(), attachmentFolder(m_databaseInfo), clsStory, SourceFilename,
                                 strAttachFilename);
}

// For callers that do not need the attachment's file name: it is received in a local and dropped.
// The permission check is left to the longer overload.
bool cNewsDB::AddAttachmentToStory(cNewsStory *clsStory, const QString &SourceFilename)
{
    QString chosen;
    return AddAttachmentToStory(clsStory, SourceFilename, chosen);
}

bool cNewsDB::RemoveAttachmentFromStory(cNewsStory *clsStory, const QString &Filename)
{
    if (!mayWrite(GuardedWrite::StoryAttachments))
        return false;
    return StoryAttachments::Remove(m_connection.get(), attachmentFolder(m_databaseInfo), clsStory, Filename);
}

// Unlike adding and removing, this passes no folder to the store. It still needs the same write
// permission as those two.
bool cNewsDB::MoveStoryAttachment(cNewsStory *clsStory, const QString &Filename, bool MoveUp)
{
    if (!mayWrite(GuardedWrite::StoryAttachments))
        return false;
    return StoryAttachments::Move(m_connection.get(), clsStory, Filename, MoveUp);
}

} // namespace newscore
