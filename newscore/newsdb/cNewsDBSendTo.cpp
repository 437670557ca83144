// The send-to location members of the news database object.

#include "cNewsDB.h"

#include "newscore/items/cSendTo.h"
#include "newscore/storage/SendToStore.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

namespace {

void trace(const QString &text, qlGeneral::TraceIndent indent)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel, indent);
}

} // namespace

cNewsDB::SendToLocations cNewsDB::GetSendToLocations(enNewsItemType ItemType)
{
    if (!m_connection || !m_databaseInfo)
        return {};
    return SendToStore::List(*m_connection, ItemType);
}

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

bool cNewsDB::SaveSendToLocations(const SendToLocations &Locations)
{
    trace(QStringLiteral("Start cNewsDB:SaveSendToLocations"), qlGeneral::tiIndent);
    if (!m_connection) {
        trace(QStringLiteral("Exit cNewsDB:SaveSendToLocations - No ADO Connection"), qlGeneral::tiOutdent);
        return false;
    }
    if (!m_databaseInfo) {
        trace(QStringLiteral("Exit cNewsDB:SaveSendToLocations - No DBInfo"), qlGeneral::tiOutdent);
        return false;
    }
    const std::optional<SendToStore::SaveFailure> failure = SendToStore::ReplaceAll(*m_connection, Locations);
    // The transaction is over (rolled back) before the person is told.
    if (failure) {
        qlGeneral::ReportProblem(failure->action(), failure->error, m_silentMode);
        if (failure->step == SendToStore::SaveFailure::Delete)
            trace(QStringLiteral("Exit cNewsDB:SaveSendToLocations - Failed to delete existing SendTo"),
                  qlGeneral::tiOutdent);
        else if (failure->step == SendToStore::SaveFailure::Row)
            trace(QStringLiteral("Exit cNewsDB:SaveSendToLocations - Failed to save a SendTo location"),
                  qlGeneral::tiOutdent);
        else
            trace(QStringLiteral("Finish cNewsDB:SaveSendToLocations"), qlGeneral::tiOutdent);
        return false;
    }
    trace(QStringLiteral("Finish cNewsDB:SaveSendToLocations"), qlGeneral::tiOutdent);
    return true;
}

} // namespace newscore
