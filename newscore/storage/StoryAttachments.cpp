#include "StoryAttachments.h"

#include "newscore/EngineError.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsStory.h"

#include "database/Connection.h"

namespace newscore::StoryAttachments {

namespace A = schema::StoryAttachments;
using database::Connection;

bool ReadNames(Connection *connection, cNewsStory *story)
{
    if (!connection || !story || story->Reference() <= 0)
        return false;
    database::Query rows = connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, %5")
                                                 .arg(Connection::quote(A::ImageFilename), Connection::quote(A::Table),
                                                      Connection::quote(A::StoryReference),
                                                      Connection::quote(A::Position), Connection::quote(A::Reference)),
                                             {story->Reference()});
    if (!rows.isOk())
        throw EngineError(connection->lastErrorNumber(), rows.error());
    while (rows.next())
        story->AddAttachmentName(rows.value(0).toString());
    return true;
}

} // namespace newscore::StoryAttachments
