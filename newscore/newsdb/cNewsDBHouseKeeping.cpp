// The news database object's housekeeping run and health check.

#include "cNewsDB.h"

#include "newscore/EngineError.h"
#include "newscore/storage/HouseKeeping.h"

#include "database/Connection.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace newscore {

bool cNewsDB::PerformHouseKeeping()
{
    // A handler of the run's events that starts another run is refused.
    if (!m_connection || m_houseKeeping)
        return false;
    m_houseKeeping = true;
    // Whatever ends the run, a later one may start.
    const auto finished = qScopeGuard([this] { m_houseKeeping = false; });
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
    // A connection lost under a session opens itself again at its next use,
    // and runs the probe once more: that too counts as a lost connection.
    const int reopensBefore = m_connection->reopenCount();
    bool lost = false;
    {
        database::Query probe = m_connection->query(QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                                        .arg(database::Connection::quote(schema::Stories::Reference),
                                                             database::Connection::quote(schema::Stories::Table)));
        lost = (!probe.isOk() && m_connection->connectionLost()) || m_connection->reopenCount() != reopensBefore;
    }
    if (!lost)
        return true;

    const QString engineText = m_connection->lastEngineError();
    const QString problem = QStringLiteral("Error checking Database Health - ") +
                            (engineText.isEmpty() ? m_connection->lastError() : engineText);
    qlGeneral::WriteTrace(problem);
    AppendToLog(problem);
    // The close inside the re-open empties the DatabaseInfo: its values first.
    const QString location = m_databaseInfo->DatabaseLocation();
    if (m_connection->isLost()) {
        // The server cannot be reached now: a re-open would only close the
        // database. It stays open, and its connection tries again at its
        // next use and at the next check.
        qlGeneral::WriteTrace(QStringLiteral("Failed to re-open database"));
        appendToLogOf(location, QStringLiteral("Failed to re-open database"));
        return false;
    }
    const QString connectText = m_databaseInfo->ConnectText();
    const QString name = m_databaseInfo->DatabaseName();
    int32_t result = -1;
    try {
        result = openDatabase(location, connectText, name, m_applicationType, true);
    } catch (const EngineError &error) {
        qlGeneral::WriteTrace(QStringLiteral("Re-open failed - ") + error.Description());
    }
    const QString outcome =
        result == 0 ? QStringLiteral("Successfully re-opened database") : QStringLiteral("Failed to re-open database");
    qlGeneral::WriteTrace(outcome);
    // A failed re-open leaves no database open: its log still gets the line.
    appendToLogOf(location, outcome);
    return result == 0;
}

} // namespace newscore
