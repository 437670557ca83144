// The send-to location members of the news database object.

#include "cNewsDB.h"

#include "newscore/items/cSendTo.h"
#include "newscore/storage/SendToStore.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

// Without a connection or database info the store is not asked, and the caller gets an empty list
// that does not say which of the two was missing.
cNewsDB::SendToLocations cNewsDB::GetSendToLocations(enNewsItemType ItemType)
{
    if (!m_connection || !m_databaseInfo)
        return {};
    return SendToStore::List(*m_connection, ItemType);
}

// Gives a null pointer when there is no connection or no database info, so the result has to be
// checked before use.
std::shared_ptr<cSendTo> cNewsDB::GetSendToLocation(int32_t Reference)
{
    if (!m_connection || !m_databaseInfo)
        return nullptr;
    return SendToStore::ByReference(*m_connection, Reference);
}

std::shared_ptr<cSendTo> cNewsDB::GetSendToLocationByDescription(const QString &SendToDescription)
{
    if (!m_connection || !m_databaseInfo)
        return nullptr;
    return SendToStore::ByDescription(*m_connection, SendToDescription);
}

// The checks run in the order connection, database info, permission. Each refusal leaves its own
// reason in the trace and returns false before the store is called, so the stored locations stay
// as they were.
bool cNewsDB::SaveSendToLocations(const SendToLocations &Locations)
{
    qlGeneral::TraceScope scope("cNewsDB", "SaveSendToLocations");
    if (!m_connection) {
        scope.exit(QStringLiteral("No ADO Connection"));
        return false;
    }
    if (!m_databaseInfo) {
        scope.exit(QStringLiteral("No DBInfo"));
        return false;
    }
    if (!mayWrite(GuardedWrite::DatabaseSettings)) {
        scope.exit(QStringLiteral("No permission"));
        return false;
    }
    // An empty optional means success. A filled one names the step that failed and carries its
    // error.
    const std::optional<SendToStore::SaveFailure> failure = SendToStore::ReplaceAll(*m_connection, Locations);
    // The transaction is over (rolled back) before the person is told.
    if (failure) {
        // The report is made for a failure at whatever step, while only the Delete and Row steps
        // add a reason to the trace.
        qlGeneral::ReportProblem(failure->action(), failure->error, m_silentMode);
        if (failure->step == SendToStore::SaveFailure::Delete)
            scope.exit(QStringLiteral("Failed to delete existing SendTo"));
        else if (failure->step == SendToStore::SaveFailure::Row)
            scope.exit(QStringLiteral("Failed to save a SendTo location"));
        return false;
    }
    return true;
}

} // namespace newscore
