#include "NewsDatabaseStructure.h"

#include "NewsSchema.h"
#include "NewsTables.h"

#include "database/Connection.h"
#include "database/SchemaBuilder.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

namespace {

// Rows that name one file of one story twice (left by workstations that
// attached it at once) would stop the unique index: the later rows go. Every
// such row names the same copy, so no file is lost.
void dropDuplicateAttachmentRows(database::Connection &connection)
{
    namespace A = schema::StoryAttachments;
    using database::Connection;
    const QString reference = Connection::quote(A::Reference), story = Connection::quote(A::StoryReference),
                  name = Connection::quote(A::ImageFilename), table = Connection::quote(A::Table);
    int removed = 0;
    if (connection.exec(QStringLiteral("DELETE FROM %1 WHERE %3 IS NOT NULL AND %4 NOT IN (SELECT MIN(%4) FROM %1 "
                                       "WHERE %3 IS NOT NULL GROUP BY %2, %3)")
                            .arg(table, story, name, reference),
                        {}, &removed) &&
        removed > 0)
        qlGeneral::WriteTrace(QStringLiteral("Database structure: removed %1 repeated attachment rows").arg(removed));
}

} // namespace

int32_t ValidateDatabaseStructure(database::Connection *connection, database::SchemaReport *report, bool silent)
{
    database::SchemaReport run;
    if (connection && connection->isOpen() && !connection->inTransaction()) {
        QStringList tables;
        if (connection->dialect().listTables(*connection, &tables) &&
            tables.contains(schema::StoryAttachments::Table.toString(), Qt::CaseInsensitive))
            dropDuplicateAttachmentRows(*connection);
    }
    const bool isJet = connection && connection->isOpen() && !connection->dialect().isServerRole();
    const int32_t status =
        database::UpdateDatabaseStructure(connection, NewsTableDefinitions(isJet), QStringLiteral("Database"), &run);
    for (const QString &added : std::as_const(run.added))
        qlGeneral::WriteTrace(QStringLiteral("Database structure: added ") + added);
    // Only now, with the lock released, may anyone wait on the person.
    if (status != 0 && !run.failure.action.isEmpty())
        qlGeneral::ReportProblem(run.failure.action, run.failure.description, silent);
    if (report)
        *report = run;
    return status;
}

} // namespace newscore
