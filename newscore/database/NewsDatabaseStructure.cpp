#include "NewsDatabaseStructure.h"

#include "NewsTables.h"

#include "database/Connection.h"
#include "database/SchemaBuilder.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

int32_t ValidateDatabaseStructure(database::Connection *connection, database::SchemaReport *report, bool silent)
{
    database::SchemaReport run;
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
