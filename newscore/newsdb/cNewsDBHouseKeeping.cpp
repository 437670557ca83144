// The news database object's housekeeping run and health check.

#include "cNewsDB.h"

#include "newscore/EngineError.h"
#include "newscore/storage/HouseKeeping.h"

#include "database/Connection.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QCoreApplication>

namespace newscore {

bool cNewsDB::PerformHouseKeeping()
{
    // A handler of the run's events that starts another run is refused.
    if (!m_connection || m_houseKeeping)
        return false;
    m_houseKeeping = true;
    emit HouseKeepingStarted();
    HouseKeeping::Hooks hooks;
    hooks.categoryAction = [this](int16_t category, const QString &action) {
        emit HouseKeepingCategory(nitStory, category, action);
    };
    hooks.yield = [] { QCoreApplication::processEvents(); };
    hooks.deleteStory = [this](int32_t reference) { DeleteStory(reference, true, false); };
    // The run keeps the tree it started with, whatever a handler reloads.
    const TreePtr root = m_storyCategories;
    try {
        HouseKeeping::ExpireCategoryStories(*m_connection, root, hooks);
        SetLastItemFiled(nitStory, ql::dateUtility().CurrentDateTime());
    } catch (const EngineError &error) {
        m_houseKeeping = false;
        qlGeneral::WriteTrace(QStringLiteral("Housekeeping stopped - ") + error.Description());
        return false;
    }
    m_houseKeeping = false;
    emit HouseKeepingFinished();
    return true;
}

bool cNewsDB::CheckDatabaseHealthy()
{
    if (!m_databaseInfo)
        return false;
    if (m_houseKeeping)
        return true;
    if (!m_connection)
        return false;
    // A lost connection opens itself again at its next use and runs a
    // reading once more: the probe comes back healthy when that worked.
    const int reopensBefore = m_connection->reopenCount();
    bool healthy = false;
    QString problem;
    {
        database::Query probe = m_connection->query(QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                                        .arg(database::Connection::quote(schema::Stories::Reference),
                                                             database::Connection::quote(schema::Stories::Table)));
        healthy = probe.isOk() || !m_connection->connectionLost();
        if (!healthy)
            problem = m_connection->lastEngineError().isEmpty() ? m_connection->lastError()
                                                                 : m_connection->lastEngineError();
    }
    if (healthy && m_connection->reopenCount() == reopensBefore)
        return true;

    const QString location = m_databaseInfo->DatabaseLocation();
    if (healthy) {
        AppendToLog(QStringLiteral("Error checking Database Health - the connection was lost"));
    } else {
        const QString line = QStringLiteral("Error checking Database Health - ") + problem;
        qlGeneral::WriteTrace(line);
        AppendToLog(line);
        // The database stays open, its settings and trees with it: only its
        // connection is opened again, now or at a later check.
        healthy = m_connection->reopen();
    }
    const QString outcome =
        healthy ? QStringLiteral("Successfully re-opened database") : QStringLiteral("Failed to re-open database");
    qlGeneral::WriteTrace(outcome);
    appendToLogOf(location, outcome);
    return healthy;
}

} // namespace newscore
