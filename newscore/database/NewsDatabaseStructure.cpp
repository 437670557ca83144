#include "NewsDatabaseStructure.h"

#include "NewsTables.h"

#include "database/Connection.h"
#include "database/SchemaLock.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

int32_t ValidateDatabaseStructure(database::Connection *connection, database::SchemaReport *report)
{
    database::SchemaReport run;
    if (!connection || !connection->isOpen()) {
        if (report)
            *report = run;
        return database::kNoConnection;
    }

    int32_t status = 0;
    {
        database::SchemaLock lock(*connection);
        if (!lock.acquire()) {
            status = connection->lastErrorNumber();
            run.failure = {QStringLiteral("waiting for another workstation to finish updating the Database's "
                                          "structure"),
                           connection->lastError(), status};
        } else {
            const bool isJet = !connection->dialect().isServerRole();
            for (const database::TableDefinition &table : NewsTableDefinitions(isJet)) {
                database::SchemaReport step;
                status = database::UpdateTableStructure(connection, table, &step);
                run.added += step.added;
                if (status != 0) {
                    run.failure = step.failure;
                    break;
                }
            }
            if (!lock.release() && status == 0) {
                status = connection->lastErrorNumber();
                run.failure = {QStringLiteral("saving the updated structure of the Database"), connection->lastError(),
                               status};
            }
        }
    }
    for (const QString &added : std::as_const(run.added))
        qlGeneral::WriteTrace(QStringLiteral("Database structure: added ") + added);
    // Only now, with the lock released, may anyone wait on the person.
    if (status != 0 && !run.failure.action.isEmpty())
        qlGeneral::ReportProblem(run.failure.action, run.failure.description, false);
    if (report)
        *report = run;
    return status;
}

} // namespace newscore
