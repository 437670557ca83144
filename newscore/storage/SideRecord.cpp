#include "SideRecord.h"

#include "database/Connection.h"
#include "trace/Trace.h"

namespace newscore {

namespace {
// Side records are written one after the other, each released before the
// next, so one name serves them all.
constexpr database::Identifier kSideRecordSavepoint{"SideRecord"};
} // namespace

bool WriteSideRecord(database::Connection &connection, const char *what, const std::function<bool()> &write)
{
    if (!connection.savepoint(kSideRecordSavepoint))
        return false;
    if (write())
        return connection.releaseSavepoint(kSideRecordSavepoint);
    qlGeneral::WriteTrace(QStringLiteral("Couldn't write the %1 - %2").arg(QLatin1String(what), connection.lastError()),
                          qlGeneral::kTraceStepLevel);
    return connection.rollbackToSavepoint(kSideRecordSavepoint) && connection.releaseSavepoint(kSideRecordSavepoint);
}

} // namespace newscore
