// The news database object's opening and closing of a database, its
// structure validation, the sample story of an empty database and the
// notices to the host.

#include "cNewsDB.h"

#include "newscore/EngineError.h"
#include "newscore/categories/DefaultCategories.h"
#include "newscore/database/DatabaseFolder.h"
#include "newscore/database/DatabaseLastAccessed.h"
#include "newscore/database/DescriptionRecord.h"
#include "newscore/database/NewsDatabaseCatalogue.h"
#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/storage/ListConnections.h"
#include "newscore/storage/StoryAttachments.h"

#include "audiostore/StoreTemporaries.h"

#include "config/RegistryUtility.h"
#include "database/Connection.h"

#include "services/Clock.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace newscore {

namespace {

using qlGeneral::WriteTrace;

// The application code of the news database in the host's event history.
constexpr int32_t kNewsApplicationCode = 16;
const QString kOpenedAction = QStringLiteral("News Database Opened");
const QString kClosedAction = QStringLiteral("News Database Closed");

// A database older than this, validated by the open, gets the archive categories.
constexpr float kArchiveFromVersion = 4.0f;
constexpr float kArchiveBeforeVersion = 4.004f;
constexpr int32_t kArchiveBackColour = 0xFFFFFF;
constexpr int32_t kArchiveForeColour = int32_t(0x80000008u); // the window text colour

const QString kSampleTitle = QStringLiteral("Orvella News by Quenlow");
const QString kSampleBody = QStringLiteral(
    "<P><FONT face=\"Tahoma\">This is a sample story. It shows some of the features of Orvella News, and you may "
    "delete it whenever you like.</FONT></P>"
    "<P><FONT face=\"Tahoma\">New in this version of Orvella News:</FONT></P>"
    "<UL><LI><FONT face=\"Tahoma\">Stories, audio and bulletins in one shared news database</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">The embedded database for one workstation, PostgreSQL for a whole newsroom</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">Story categories and priorities in colour</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">Highlight words marked in story text</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">Audio carts attached to stories</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">Bulletins built and timed by drag and drop</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">Wire feeds, Twitter and RSS captured into categories</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">Stories published to web sites</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">Attachments kept with each story</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">Expired stories removed by housekeeping</FONT></LI>"
    "<LI><FONT face=\"Tahoma\">An edit history of every story</FONT></LI></UL>"
    "<P><FONT face=\"Tahoma\">Orvella News is available from Quenlow and its resellers.</FONT></P>");
const QString kSampleNotes = QStringLiteral("Quenlow - www.quenlow.com - support@quenlow.com");

// A SQLite file on a network file system is not safe for several
// workstations: told once per folder and run.
void warnOfNetworkFolder(const QString &location)
{
    static QMutex lock;
    static QSet<QString> warned;
    const QString folder = QFileInfo(location).absoluteFilePath();
    {
        QMutexLocker locked(&lock);
        if (warned.contains(folder))
            return;
    }
    if (!DatabaseFolder::IsOnNetworkFileSystem(folder))
        return;
    {
        QMutexLocker locked(&lock);
        warned.insert(folder);
    }
    WriteTrace(QStringLiteral("The database folder is on a network file system: ") + folder);
    services::msgBox(QStringLiteral("The news database folder '%1' is on a network file system.\n\n"
                                    "The embedded database is not safe there when several workstations use it. "
                                    "For shared use, keep the news database on a PostgreSQL server.")
                         .arg(folder),
                     services::vbExclamation);
}

} // namespace

int32_t cNewsDB::OpenNewsDatabase(const QString &DBLocation, const QString &DBConnect, const QString &DBName,
                                  enNewsAppType ApplicationType)
{
    return openDatabase(DBLocation, DBConnect, DBName, ApplicationType, false);
}

int32_t cNewsDB::openDatabase(const QString &DBLocation, const QString &DBConnect, QString DBName,
                              enNewsAppType ApplicationType, bool quiet)
{
    qlGeneral::TraceScope scope(QStringLiteral("OpenNewsDatabase"),
                                QStringLiteral("Start OpenNewsDatabase ") + DBLocation + QLatin1Char(',') +
                                    NewsDatabaseCatalogue::MaskPasswords(DBConnect) + QLatin1Char(',') + DBName,
                                qlGeneral::kTraceStepLevel);
    if (DBName.endsWith(database::kSqliteFileExtension, Qt::CaseInsensitive))
        DBName.chop(database::kSqliteFileExtension.size());
    m_openFailure.clear();

    WriteTrace(QStringLiteral("Closing any previous Database"));
    if (CloseNewsDatabase() != 0) {
        scope.closeWith(QStringLiteral("Exit: Housekeeping is running"));
        return -1;
    }
    if (DBLocation.isEmpty() || DBName.isEmpty()) {
        ForwardLogAction(0, kOpenedAction, QStringLiteral("No Database specified"), 0);
        scope.closeWith(QStringLiteral("Exit: No DBLocation/Name"));
        return -1;
    }

    WriteTrace(QStringLiteral("Validating Database (General)"));
    WriteTrace(QStringLiteral("Reading Database Information"));
    const database::DatabaseAddress address{DBLocation, DBConnect, DBName};
    NewsDatabaseCatalogue::Entry entry = NewsDatabaseCatalogue::Find(address);
    if (entry.errorNumber != 0) {
        m_openFailure = entry.error;
        scope.closeWith(QStringLiteral("Exit: Couldn't open the connection ") + entry.error);
        return entry.errorNumber;
    }
    if (!entry.info) {
        m_openFailure = QStringLiteral("No news database '%1' was found in the folder '%2'%3.")
                            .arg(DBName, DBLocation,
                                 address.isServer() ? QStringLiteral(" and on its PostgreSQL server") : QString());
        scope.closeWith(QStringLiteral("Exit: No such database"));
        return -1;
    }
    // The kind of program is kept only once the open has succeeded.
    BindOpenDatabase(entry.connection, entry.info, m_applicationType);
    WriteTrace(QStringLiteral("Opening Database"));
    const bool asking = !quiet && !m_silentMode;
    if (!address.isServer() && asking)
        warnOfNetworkFolder(DBLocation);

    // A failed open leaves no database open and its connection closed.
    auto abandon = [this] {
        m_connection->close();
        m_databaseInfo.reset();
        m_isSqlServer = false;
        shareWithSettings();
    };

    const float versionBefore = m_databaseInfo->Version();
    const bool alwaysValidate = ql::registryUtility().ReadNumber(config::RegistryRoot::LocalMachine, config::kMakerKey,
                                                                 QStringLiteral("AlwaysValidateDatabases"), 0) != 0;
    if (versionBefore < kCurrentDatabaseVersion || alwaysValidate) {
        WriteTrace(QStringLiteral("Updating Database Structure"));
        const int32_t status =
            ValidateDatabaseStructure(m_connection.get(), nullptr, !asking, StoryAttachments::Folder(DBLocation));
        if (status != 0) {
            ForwardLogAction(0, kOpenedAction,
                             QStringLiteral("'") + m_databaseInfo->DatabaseFileName() +
                                 QStringLiteral("' - Couldn't validate the Database's Structure"),
                             0);
            scope.closeWith(QStringLiteral("Exit: Couldn't validate Full DB Structure"));
            abandon();
            return status;
        }
        if (versionBefore > kArchiveFromVersion && versionBefore < kArchiveBeforeVersion) {
            // The archives are added, never emptied: what a person keeps below
            // an existing category 900 stays.
            try {
                namespace C = schema::CategoryTables;
                AddDefaultCategory(m_connection.get(), C::StoryCategories, dscArchive, 0,
                                   QStringLiteral("Story Archive"), 0, kArchiveBackColour, kArchiveForeColour, 0,
                                   QStringLiteral("Filing"));
                AddDefaultCategory(m_connection.get(), C::AudioCategories, dacArchive, 0,
                                   QStringLiteral("Audio Archive"), 0, kArchiveBackColour, kArchiveForeColour, 0,
                                   QStringLiteral("Filing"));
            } catch (const EngineError &error) {
                WriteTrace(QStringLiteral("Archive categories not added - ") + error.Description());
            }
        }
    }

    if (m_databaseInfo->StationName().isEmpty() && asking) {
        const std::optional<QString> station =
            services::inputBox(QStringLiteral("What is the name of your Station?\n\n"
                                              "(Your News database will be given this name as well)"),
                               QStringLiteral("Open Station Database"), QStringLiteral("My Radio Station Name"));
        if (station) {
            if (!DescriptionRecord::WriteStationName(*m_connection, *station))
                WriteTrace(QStringLiteral("Station name not stored - ") + m_connection->lastError());
            m_databaseInfo->setStationName(*station);
        }
    }

    try {
        WriteTrace(QStringLiteral("Checking Settings Table"));
        WriteTrace(QStringLiteral("Checking Settings Table"));
        if (m_databaseInfo->Version() < kCurrentDatabaseVersion) {
            WriteTrace(QStringLiteral("Updating Database version number to ") +
                       QString::number(kCurrentDatabaseVersion));
            if (!DescriptionRecord::WriteVersion(*m_connection, kCurrentDatabaseVersion))
                throw EngineError(m_connection->lastErrorNumber(), m_connection->lastError());
            m_databaseInfo->setVersion(kCurrentDatabaseVersion);
        }
        DatabaseFolder::MakeWorkingFolders(DBLocation);
        // The copies of attachments a killed save left behind.
        if (const int left = audiostore::RemoveLeftTemporariesIn(StoryAttachments::Folder(DBLocation)); left > 0)
            WriteTrace(QStringLiteral("Removed %1 left-over attachment copies").arg(left));
        ADO_DatabaseFunctions::UpdateDatabaseLastAccessed(
            m_databaseInfo->DatabaseLocation(), m_databaseInfo->ConnectText(), m_databaseInfo->DatabaseName(),
            services::nowLocal(), m_parentApp ? m_parentApp->SoftwareText() : QString(), !asking, 0);
        m_applicationType = ApplicationType;
        AppendToLog(QStringLiteral("Database opened ") + DBLocation);
        ReadDatabaseSettings();
    } catch (...) {
        scope.closeWith(QStringLiteral("Exit: The database could not be made ready"));
        abandon();
        throw;
    }

    ForwardLogAction(0, kOpenedAction, QStringLiteral("'") + DBLocation + QLatin1Char('/') + DBName + QLatin1Char('\''),
                     1);
    if (!quiet) {
        WriteTrace(QStringLiteral("Adding Default Stories"));
        AddSampleStory();
    }
    scope.closeWith(QStringLiteral("Finished OpenNewsDatabase"));
    return 0;
}

int32_t cNewsDB::CloseNewsDatabase()
{
    // Whoever asks from an event of a housekeeping run is refused: the run
    // still uses the connection.
    if (m_houseKeeping) {
        WriteTrace(QStringLiteral("Close refused: housekeeping is running"));
        return -1;
    }
    if (!m_databaseInfo)
        return 0;
    m_icons.Unload();
    ADO_DatabaseFunctions::UpdateDatabaseLastAccessed(
        m_databaseInfo->DatabaseLocation(), m_databaseInfo->ConnectText(), m_databaseInfo->DatabaseName(),
        services::nowLocal(), m_parentApp ? m_parentApp->SoftwareText() : QString(), false, 0);
    ForwardLogAction(1, kClosedAction,
                     m_databaseInfo->StationName() + QStringLiteral(" (") + m_databaseInfo->DatabaseFileName() +
                         QLatin1Char(')'),
                     1);
    m_databaseInfo->Reset();
    m_databaseInfo.reset();
    shareWithSettings();
    m_isSqlServer = false;
    if (m_listConnections)
        m_listConnections->Clear();
    if (m_connection && m_connection->isOpen())
        m_connection->close();
    WriteTrace(QStringLiteral("Database Closed"), -1);
    return 0;
}

bool cNewsDB::ValidateSCDatabase()
{
    if (!m_connection || !m_databaseInfo)
        return false;
    return ValidateDatabaseStructure(m_connection.get(), nullptr, m_silentMode,
                                     StoryAttachments::Folder(m_databaseInfo->DatabaseLocation())) != 0;
}

void cNewsDB::AddSampleStory()
{
    if (!m_connection)
        return;
    // The database's own first story, whoever opens it.
    const SystemWork own(*this);
    try {
        {
            database::Query any = m_connection->query(QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                                          .arg(database::Connection::quote(schema::Stories::Reference),
                                                               database::Connection::quote(schema::Stories::Table)));
            if (!any.isOk() || any.next())
                return;
        }
        std::shared_ptr<cNewsStory> story = GetNewStory();
        story->setReference(0);
        story->setCategory(static_cast<int16_t>(dscLocal));
        story->setTitle(kSampleTitle);
        story->setBody(kSampleBody);
        story->setNotes(kSampleNotes);
        // Logged only when it is really there.
        if (SaveStory(story))
            AppendToLog(QStringLiteral("Added Default Story"));
    } catch (const EngineError &error) {
        WriteTrace(QStringLiteral("No sample story - ") + error.Description());
    }
}

int16_t cNewsDB::ForwardLogAction(int32_t ActionReference, const QString &Action, const QString &Notes, int32_t Success)
{
    if (!m_callback)
        return 0;
    int32_t code = kNewsApplicationCode;
    int32_t reference = ActionReference;
    QString action = Action;
    QString notes = Notes;
    int32_t success = Success;
    m_callback->LogAction(code, reference, action, notes, success);
    return 0;
}

} // namespace newscore
