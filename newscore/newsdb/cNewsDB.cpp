/*
 * Holds the shared state of an open news database and passes most work on to helper modules. Those
 * modules get their state in two ways: the settings object through shareWithSettings, which must
 * run again after a change to anything it hands over, and the storage routines through a
 * StorageContext built afresh for a call. BindOpenDatabase or setADOConnection brings in a
 * connection, and ReadDatabaseSettings then loads the trees, the settings and the final wait
 * times. Without a connection the reading members give an empty or zero answer instead of failing.
 */
#include "cNewsDB.h"

#include "newscore/settings/SettingsCatalogue.h"

#include "NewsLog.h"

#include "newscore/EngineDebugMode.h"
#include "newscore/EngineError.h"
#include "newscore/categories/DefaultCategories.h"
#include "newscore/categories/DirectoryFNShared.h"
#include "newscore/database/DatabaseSize.h"
#include "newscore/general/CoreTextRoutines.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/ChangeNotices.h"
#include "newscore/storage/EditHistory.h"
#include "newscore/storage/StorageContext.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"
#include "directory/DirectoryUser.h"

#include "Deliverable.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

namespace newscore {

namespace {

namespace C = schema::CategoryTables;
using directory::DirectoryTree;

DirectoryTree::Ptr emptyTree(const QString &description)
{
    DirectoryTree::Ptr tree = DirectoryTree::create(0, description);
    tree->setSortKey(0);
    return tree;
}

} // namespace

cNewsDB::cNewsDB(QObject *parent)
    : QObject(parent)
{
    // The engine's boxes carry the title of the program that hosts it.
    ql::globalUtility().RegisterApplication(services::applicationTitle());
    m_settings = std::make_unique<cNewsDBSettings>();
    m_settings->setNewsDB(this);
    // Opens that fail in the engine's words tell the program's to the
    // person and the engine's to the trace.
    database::Connection::setDefaultTracer(
        [](const QString &text) { qlGeneral::WriteTrace(text, qlGeneral::kTraceStepLevel); });
    m_icons.Load();
    // Bare roots stand in until the first reload, so the tree accessors do not give null before a
    // database is open.
    m_storyCategories = emptyTree(QStringLiteral("All Categories"));
    m_storyPriorities = emptyTree(QStringLiteral("All Priorities"));
    m_audioCategories = emptyTree(QStringLiteral("All Categories"));
    m_bulletinCategories = emptyTree(QStringLiteral("All Categories"));
    m_destinations = emptyTree(QStringLiteral("All Destinations"));
    m_computerName = ql::systemInfoUtility().ComputerName();
    m_windowsUserName = ql::systemInfoUtility().UserName(QString(), false);
    m_wkx = std::make_unique<cNewsWKX>();
    m_wkx->setNewsDB(this);
    // Comes last because it hands over the publisher's pointer, which exists only from here on.
    shareWithSettings();
}

cNewsDB::~cNewsDB()
{
    m_icons.Unload();
    // Unregistered even when the host forgot to clear the store: the store
    // must not call a destroyed object.
    if (m_playout && m_playoutRegistered)
        m_playout->UnregisterCallback(this);
    // The store is let go only after the callback has been removed through it.
    m_playout.reset();
    // The settings' source holds a plain pointer to the publisher, so it is emptied before the
    // publisher is destroyed. Both helpers also lose their pointer back to this object before they
    // go.
    m_settings->setSource({});
    m_wkx->setNewsDB(nullptr);
    m_wkx.reset();
    m_settings->setNewsDB(nullptr);
    m_settings.reset();
    m_callback.reset();
    m_storyCategories.reset();
    m_audioCategories.reset();
    m_bulletinCategories.reset();
    m_storyPriorities.reset();
    m_destinations.reset();
    m_currentUser.reset();
    m_parentApp.reset();
}

namespace {

// The store's register and unregister calls answer only yes or no, so the reason is worked out
// afterwards from whether the store is open.
int32_t callbackRefusal(const audiostore::DuzoRazAudio &store)
{
    return store.IsOpen() ? cNewsDB::kAudioCallbackRefused : audiostore::srNotOpen;
}

} // namespace

int32_t cNewsDB::setPlayoutSysAudio(const std::shared_ptr<audiostore::DuzoRazAudio> &playout)
{
    // A refusal returns before any member changes, which keeps m_playout and m_playoutRegistered
    // true to what the old store still holds.
    if (m_playout && m_playoutRegistered && !m_playout->UnregisterCallback(this))
        return callbackRefusal(*m_playout);
    // Cleared before the new store is tried: if that store refuses, the flag stays false and
    // neither the next setting nor the destructor tries to unregister from it.
    m_playoutRegistered = false;
    m_playout = playout;
    if (!m_playout)
        return 0;
    if (!m_playout->RegisterCallback(this))
        return callbackRefusal(*m_playout);
    m_playoutRegistered = true;
    return 0;
}

QString cNewsDB::LogLocation() const
{
    if (!m_databaseInfo)
        return {};
    return NewsLog::LogFolder(m_databaseInfo->DatabaseLocation());
}

bool cNewsDB::AppendToLog(const QString &LogEntryText)
{
    if (!m_databaseInfo)
        return false;
    return appendToLogOf(m_databaseInfo->DatabaseLocation(), LogEntryText);
}

// Takes the folder as an argument instead of reading m_databaseInfo, so a line can still be
// written for a database this object has already let go.
bool cNewsDB::appendToLogOf(const QString &location, const QString &text)
{
    if (location.isEmpty())
        return false;
    // One reading of the clock names both the file and the line.
    const QDateTime now = services::nowLocal();
    const QString file = NewsLog::LogFileName(location, ql::systemInfoUtility().ComputerName(), now.date());
    return AppendTextToFile(file, NewsLog::LogLine(now.time(), text));
}

bool cNewsDB::DisplaySettings()
{
    return m_settings->DisplaySettings();
}

// Builds a separate tree and returns it, so the caller's member is replaced only when loading has
// succeeded; an exception leaves the earlier tree in place.
cNewsDB::TreePtr cNewsDB::reloadTree(const QString &name, const C::Names &table, const QList<TreePtr> &defaults)
{
    TreePtr tree = DirectoryTree::create();
    DirectoryFNShared::LoadDirectory(tree, m_connection.get(), name, table);
    // An empty list of defaults, as passed for the destinations, means an empty table is accepted
    // as it is.
    if (tree->ChildCount() == 0 && !defaults.isEmpty()) {
        WriteDefaults(m_connection.get(), table, defaults);
        // The second load makes the tree reflect the rows as stored rather than the default
        // objects that were written.
        DirectoryFNShared::LoadDirectory(tree, m_connection.get(), name, table);
    }
    return tree;
}

void cNewsDB::UpdateCategoryTree()
{
    if (!m_connection)
        return;
    qlGeneral::TraceScope trace("cNewsDB", "UpdateCategoryTree");
    m_storyCategories = reloadTree(QStringLiteral("Story Categories"), C::StoryCategories, DefaultStoryCategories());
    m_storyCategories->setIconReference(QStringLiteral("Page"));
    m_audioCategories = reloadTree(QStringLiteral("Audio Categories"), C::AudioCategories, DefaultAudioCategories());
    m_audioCategories->setIconReference(QStringLiteral("Waveform"));
    m_bulletinCategories =
        reloadTree(QStringLiteral("Bulletin Categories"), C::BulletinCategories, DefaultBulletinCategories());
    m_bulletinCategories->setIconReference(QStringLiteral("ClipboardClock"));
    m_destinations = reloadTree(QStringLiteral("Destinations"), C::Destinations, {});
    // The icons are built from the four new trees together, so this waits until the last of them
    // has been loaded.
    m_icons.BuildCategoryIcons(m_storyCategories, m_audioCategories, m_bulletinCategories, m_destinations);
}

void cNewsDB::UpdatePriorityTree()
{
    if (!m_connection)
        return;
    qlGeneral::TraceScope trace("cNewsDB", "UpdatePriorityTree");
    m_storyPriorities = reloadTree(QStringLiteral("Story Priorities"), C::StoryPriorities, DefaultStoryPriorities());
}

int32_t cNewsDB::DebugMode() const
{
    return newscore::DebugMode();
}

// The level belongs to the whole engine, not to this object: a second cNewsDB would read and
// change the same one.
void cNewsDB::setDebugMode(int32_t level)
{
    newscore::SetDebugMode(level);
}

int16_t cNewsDB::NumberCategoryIcons()
{
    return m_icons.Count();
}

CategoryIconEntry cNewsDB::CategoryIcon(int16_t Index)
{
    return m_icons.Item(Index);
}

CategoryIconEntry cNewsDB::CategoryIconByKey(const QString &Key)
{
    return m_icons.ItemByKey(Key);
}

bool cNewsDB::GetSQLServerDBSize(const QString &Name, int64_t &DataMb, int64_t &LogMb, int64_t &DataGb, int64_t &LogGb)
{
    if (!m_connection)
        return false;
    const std::optional<DatabaseSizeResult> result = ReadDatabaseSize(*m_connection, Name);
    if (!result)
        return false;
    // A query that worked but found no such database still answers true, with the caller's numbers
    // untouched; false is kept for a size that could not be read.
    if (result->found) {
        DataMb = result->size.DataMb;
        LogMb = result->size.LogMb;
        DataGb = result->size.DataGb;
        LogGb = result->size.LogGb;
    }
    return true;
}

bool cNewsDB::ReadDatabaseSettings()
{
    if (!m_settings)
        return false;
    UpdateCategoryTree();
    UpdatePriorityTree();
    qlGeneral::WriteTrace(QStringLiteral("Reading Database Settings"), 5);
    // The settings are loaded even without a connection, when both tree updates above have done
    // nothing.
    m_settings->LoadSettings();
    if (m_connection) {
        // Must follow LoadSettings: these values replace the default waits that prepareConnection
        // gave the connection.
        m_connection->setLockWaitSeconds(m_settings->SaveWaitSeconds());
        m_connection->setAnswerWaitSeconds(m_settings->AnswerWaitSeconds());
    }
    return true;
}

void cNewsDB::setSilentMode(bool silent)
{
    m_silentMode = silent;
    shareWithSettings();
}

void cNewsDB::setADOConnection(const std::shared_ptr<database::Connection> &connection)
{
    // Only the connection changes here; the database information, server flag and application type
    // stay as they were, unlike in BindOpenDatabase.
    m_connection = connection;
    prepareConnection();
    shareWithSettings();
}

void cNewsDB::prepareConnection()
{
    if (!m_connection)
        return;
    // Its re-opens and the engine's words behind the program's go to our
    // trace; no write waits for ever behind a hung workstation.
    m_connection->setSubject(QStringLiteral("news database"));
    m_connection->setTracer([](const QString &text) { qlGeneral::WriteTrace(text, qlGeneral::kTraceStepLevel); });
    // A lock wait of 0 is taken as not yet set. A connection that already has one keeps both its
    // waits, so handing the same connection over again does not undo the values loaded from the
    // settings.
    if (m_connection->lockWaitSeconds() == 0) {
        m_connection->setLockWaitSeconds(SettingsCatalogue::kDefaultSaveWaitSeconds);
        m_connection->setAnswerWaitSeconds(SettingsCatalogue::kDefaultAnswerWaitSeconds);
    }
}

void cNewsDB::shareWithSettings()
{
    m_settings->setSource({m_connection, m_databaseInfo, m_silentMode, m_wkx.get(), m_caller});
}

void cNewsDB::setCurrentUser(const std::shared_ptr<directory::DirectoryUser> &user)
{
    m_currentUser = user;
    // A login must not take the system's rights away from an object that acts as the system; there
    // only the current user changes.
    if (!m_caller.isSystem())
        m_caller = directory::Caller::Person(user);
    shareWithSettings();
}

void cNewsDB::setCaller(const directory::Caller &caller)
{
    m_caller = caller;
    if (!caller.isSystem() && caller.user())
        m_currentUser = caller.user();
    shareWithSettings();
}

bool cNewsDB::Permits(GuardedWrite write) const
{
    return WriteGuard::Permits(m_caller, write);
}

directory::Caller cNewsDB::writeCaller() const
{
    // m_systemWork is a count, not a flag, so nested SystemWork objects keep the system as caller
    // until the last one ends.
    return m_systemWork > 0 || m_houseKeeping ? directory::Caller::System() : m_caller;
}

bool cNewsDB::mayWrite(GuardedWrite write) const
{
    // Without an open database the write fails for that, in its own words.
    if (!m_connection || !m_databaseInfo || m_databaseInfo->DatabaseName().isEmpty())
        return true;
    // Asks with writeCaller, whereas Permits uses m_caller: the object's own work passes as the
    // system even when the person logged on may not make the write.
    return WriteGuard::Check(writeCaller(), write, m_silentMode);
}

// Collects the state as it is at this moment, so a context should be built for each call and not
// kept: later changes of user or connection do not reach it, and its settings pointer is valid
// only while this object lives.
StorageContext cNewsDB::storageContext() const
{
    StorageContext context;
    context.connection = m_connection;
    context.databaseInfo = m_databaseInfo;
    context.settings = m_settings.get();
    context.audioStore = m_playout;
    context.currentUser = m_currentUser;
    context.windowsUserName = m_windowsUserName;
    context.computerName = m_computerName;
    context.silentMode = m_silentMode;
    context.applicationType = m_applicationType;
    context.houseKeeping = m_houseKeeping;
    context.caller = writeCaller();
    context.heldBulletinLocks = m_heldBulletinLocks;
    return context;
}

bool cNewsDB::AddToEditHistory(enNewsItemType ItemType, int32_t ItemReference, double HistoryDate,
                               const QString &LoginName, const QString &Notes)
{
    return EditHistory::Log(storageContext(), ItemType, ItemReference, HistoryDate, LoginName, Notes);
}

std::optional<database::Query> cNewsDB::GetEditHistory(enNewsItemType ItemType, int32_t ItemReference,
                                                       const QString &LoginName, const QString &ComputerName)
{
    if (!m_connection)
        return std::nullopt;
    return EditHistory::Rows(*m_connection, ItemType, ItemReference, LoginName, ComputerName);
}

void cNewsDB::SetLastItemFiled(enNewsItemType NewsItemType, double ItemDate)
{
    ChangeNotices::WriteNotice(*m_settings, NewsItemType, ItemDate);
}

double cNewsDB::GetLastItemFiled(enNewsItemType NewsItemType)
{
    const std::optional<QString> key = ChangeNotices::NoticeKey(NewsItemType);
    // Item types without a notice have no key and end here with 0, before the settings are asked.
    if (!m_connection || !key)
        return 0;
    return ChangeNotices::NoticeDate(m_settings->DatabaseSetting(*key, QString()).toString());
}

int32_t cNewsDB::GetLastItemReference(enNewsItemType NewsItemType)
{
    return m_connection ? ChangeNotices::LastItemReference(*m_connection, NewsItemType) : 0;
}

QString cNewsDB::GetItemTitle(enNewsItemType NewsItemType, const QString &ItemReference, bool ExtendedTitle)
{
    if (!m_connection)
        return {};
    bool whole = false;
    // Surrounding spaces are accepted, so " 12 " reads as 12, while "12a" or an empty text leaves
    // whole false and throws.
    const int32_t reference = ItemReference.trimmed().toInt(&whole);
    if (!whole)
        throw EngineError(kTypeMismatchError,
                          QStringLiteral("The item reference \"%1\" is not a whole number").arg(ItemReference));
    return ChangeNotices::ItemTitle(*m_connection, NewsItemType, reference, ExtendedTitle).value_or(QString());
}

void cNewsDB::BindOpenDatabase(const std::shared_ptr<database::Connection> &connection,
                               const std::shared_ptr<newscore::DatabaseInfo> &info, enNewsAppType applicationType)
{
    m_connection = connection;
    m_databaseInfo = info;
    // Null information counts as not being a server, so binding nothing also resets the flag.
    m_isSqlServer = info && info->IsSQLServer();
    m_applicationType = applicationType;
    // These two run after the members are assigned, because both work from the members: the
    // connection gets its tracer and waits first, then the settings receive the new source.
    prepareConnection();
    shareWithSettings();
}

} // namespace newscore
