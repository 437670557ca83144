#pragma once
// The core engine's one door to the news database. The host creates one per
// run and hands it to every window and control that reads or writes news
// items. It holds the connection and what is known of the open database, the
// database-wide settings, the web publisher, the five category trees (story,
// audio and bulletin categories, story priorities, destinations), the icons
// of their categories, the logged-on directory user and the host's callback;
// it raises its events as Qt signals on the user-interface thread.
//
// The host sets ParentApp, Callback, DebugMode and PlayoutSysAudio right
// after creating it, CurrentUser at login, then opens a database; at shut-down
// it closes the database, clears PlayoutSysAudio and destroys the object.

#include "audiostore/IAudioCallback.h"
#include "database/Query.h"
#include "directory/Caller.h"
#include "directory/DirectoryTree.h"
#include "newscore/NewsEnums.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/icons/IconStore.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cTwitterRSSFeed.h"
#include "newscore/newsdb/HostApplication.h"
#include "newscore/rights/WriteGuard.h"
#include "audiostore/IDuzoRazCallback.h"
#include "newscore/storage/ListQuery.h"
#include "newscore/storage/SaveConflicts.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace audiostore {
class DuzoRazAudio;
class HDItem;
} // namespace audiostore
namespace database {
class Connection;
}
namespace directory {
class DirectoryUser;
}

namespace newscore {

class cNewsAudio;
class cNewsBulletin;
class cNewsDBSettings;
class cNewsStory;
class cNewsWKX;
class cSendTo;
class ListConnections;
struct StorageContext;

class cNewsDB : public QObject, public audiostore::IAudioCallback {
    Q_OBJECT
public:
    using TreePtr = directory::DirectoryTree::Ptr;

    explicit cNewsDB(QObject *parent = nullptr);
    // Does not close the database: the host closes it first.
    ~cNewsDB() override;

    // The host program; its title and version stamp the last access.
    std::optional<HostApplication> ParentApp() const { return m_parentApp; }
    void setParentApp(const std::optional<HostApplication> &app) { m_parentApp = app; }

    // The playout audio store. Setting it unregisters this object's audio
    // callback from the store held before (when registered with it) and
    // registers it with the new one (when not null). 0, or the error number
    // of the refusal: audiostore::srNotOpen when the store is not open,
    // kAudioCallbackRefused when an open store refused. A refused removal
    // leaves the old store held and registered; a refused registration leaves
    // the new store held, unregistered, and a later setting does not try to
    // remove this object from it.
    static constexpr int32_t kAudioCallbackRefused = -1;
    std::shared_ptr<audiostore::DuzoRazAudio> PlayoutSysAudio() const { return m_playout; }
    int32_t setPlayoutSysAudio(const std::shared_ptr<audiostore::DuzoRazAudio> &playout);

    // True: problems are traced, not shown.
    bool SilentMode() const { return m_silentMode; }
    void setSilentMode(bool silent);

    cNewsDBSettings *Settings() const { return m_settings.get(); }
    // The host's callback; without one the open and close notices go nowhere.
    std::shared_ptr<audiostore::IDuzoRazCallback> Callback() const { return m_callback; }
    void setCallback(const std::shared_ptr<audiostore::IDuzoRazCallback> &callback) { m_callback = callback; }
    // What is known of the open database; null while none is open.
    std::shared_ptr<newscore::DatabaseInfo> DatabaseInfo() const { return m_databaseInfo; }

    // The news log folder of the open database ("" when none is open or it
    // has no folder), and one line appended to today's file of this computer.
    // False when no database is open, it has no folder, or the write failed
    // (a missing "Logs" folder too: the log never makes it).
    QString LogLocation() const;
    bool AppendToLog(const QString &LogEntryText);

    // The logged-on directory user (null: none; edit history then names the
    // operating-system user). While the object acts for a person, that
    // person becomes the user; an object acting as the system stays so.
    std::shared_ptr<directory::DirectoryUser> CurrentUser() const { return m_currentUser; }
    void setCurrentUser(const std::shared_ptr<directory::DirectoryUser> &user);
    // Who the writes are made for (see newscore/rights/WriteGuard.h): a
    // person (the logged-on user, nobody until a login, so nothing guarded
    // may be written) unless the host names the system, as a program
    // without a person does. A person given here becomes the current user;
    // nobody (after a logout) leaves the current user as it was.
    const directory::Caller &Caller() const { return m_caller; }
    void setCaller(const directory::Caller &caller);
    // Whether the caller may make the write: the rule every guarded write
    // of this object asks first, for the windows to ask as well. The
    // guarded members: SaveStory and SaveStoryChecked (a new story also
    // needs the right to create stories), DeleteStory, ChangeStoryPriority,
    // the three attachment members, SaveAudio, DeleteAudio, SaveBulletin and
    // SaveBulletinChecked (a new bulletin also needs the right to create
    // bulletins), DeleteBulletin, SetBulletinLock, MoveItemToCategory (by
    // the item's kind), SaveSendToLocations, SaveFeedSettings and
    // DeleteTwitterRSSFeedSettings, and the settings' SaveSettings. Each
    // refuses with the windows' warning (silenced by SilentMode) and a
    // trace line, and writes nothing; its result is then false.
    bool Permits(GuardedWrite write) const;
    cNewsWKX *WKX() const { return m_wkx.get(); }
    // Shows the database settings dialog; its result.
    bool DisplaySettings();

    // The trees. Each reload gives new tree objects: a holder of an earlier
    // tree keeps the old one and reads these again after a reload.
    TreePtr StoryCategories() const { return m_storyCategories; }
    TreePtr AudioCategories() const { return m_audioCategories; }
    TreePtr BulletinCategories() const { return m_bulletinCategories; }
    TreePtr StoryPriorities() const { return m_storyPriorities; }
    TreePtr Destinations() const { return m_destinations; }

    // Reload the story, audio and bulletin categories and the destinations
    // (then their icons), or the priorities, from the database. A category or
    // priority table from which nothing loads is first given its defaults. No
    // connection: nothing happens. Throws newscore::EngineError when the
    // defaults cannot be written into a missing or unreadable table.
    void UpdateCategoryTree();
    void UpdatePriorityTree();

    // True only while housekeeping runs.
    bool HouseKeeping() const { return m_houseKeeping; }

    // The trace level of the core engine.
    int32_t DebugMode() const;
    void setDebugMode(int32_t level);
    // The connection: none before the first open, a closed one after a
    // close. Setting it only replaces the reference.
    std::shared_ptr<database::Connection> ADOConnection() const { return m_connection; }
    void setADOConnection(const std::shared_ptr<database::Connection> &connection);
    // Whether the open database plays the server role (PostgreSQL).
    bool ISSqlServer() const { return m_isSqlServer; }
    void setISSqlServer(bool isServer) { m_isSqlServer = isServer; }

    // The icon store: the stock pictures categories can carry, then one icon
    // per category of the last reload ("scat", "acat", "bcat", "dcat" + the
    // item number).
    int16_t NumberCategoryIcons();
    // 1-based; none outside 1 to NumberCategoryIcons.
    CategoryIconEntry CategoryIcon(int16_t Index);
    CategoryIconEntry CategoryIconByKey(const QString &Key);

    // The size on disk of the database `Name` (see DatabaseSize.h), written
    // into the four numbers; numbers of a database no one has are left as
    // passed. False, with no message, when there is no connection or the
    // size could not be found out.
    bool GetSQLServerDBSize(const QString &Name, int64_t &DataMb, int64_t &LogMb, int64_t &DataGb, int64_t &LogGb);

    // Reloads the category and priority trees and the database-wide settings
    // (after the open, and when the person accepts the offer to take settings
    // changed on another workstation). False when there is no settings object.
    bool ReadDatabaseSettings();

    // --- Opening and closing (see cNewsDBOpen.cpp) ---
    // Closes any open database, then opens the one the catalogue finds at
    // DBLocation (its folder), DBConnect (the PostgreSQL server's settings;
    // empty for the embedded SQLite file) and DBName (a trailing ".sqlite" is
    // dropped): brings its structure up to date, asks for a missing station
    // name (not when SilentMode), makes its working folders, stamps the last
    // access, loads the trees and settings and adds a sample story to an
    // empty database. 0 when open; -1 for no location or name, a database the
    // catalogue cannot find, or while housekeeping runs; the error number of
    // a connection that did not open; the status of a failed validation.
    // Every failure leaves no database open and the connection closed. A
    // failure after the database was validated is thrown as EngineError.
    int32_t OpenNewsDatabase(const QString &DBLocation, const QString &DBConnect, const QString &DBName,
                             enNewsAppType ApplicationType);
    // Why the last open found no database to open, for a person: the
    // connection's reason, or that the catalogue does not find it; "" after
    // a success and for the failures that show their own box.
    QString OpenFailure() const { return m_openFailure; }
    // Stamps the last access, tells the host, empties the DatabaseInfo every
    // holder shares and closes the connection: 0 (also with nothing open);
    // -1, doing nothing, while housekeeping runs.
    int32_t CloseNewsDatabase();
    // Validates the open database's structure: true when that FAILED; false
    // when it succeeded or no database is open.
    bool ValidateSCDatabase();

    // --- Housekeeping and health check (see cNewsDBHouseKeeping.cpp) ---
    // Deletes the expired stories of every story category (see
    // HouseKeeping.h), raising HouseKeepingStarted, HouseKeepingCategory and
    // HouseKeepingFinished, and stamps the stories' change notice. False
    // without a connection, while a run is under way, or when the run failed
    // (then no HouseKeepingFinished).
    bool PerformHouseKeeping();
    // Probes the connection; when it has been lost, opens the database again
    // quietly (no prompt, message or sample story) with the values of the
    // last open. True when healthy, re-opened, or while housekeeping runs;
    // false with no database open or connection, or when the re-open failed.
    bool CheckDatabaseHealthy();

    // --- Edit history: one [EditHistory] row per save, move or deletion ---
    // Writes a row; HistoryDate is local time (0: now), stored in UTC; an
    // empty LoginName names the logged-on user (or the operating-system user
    // when nobody is). False when no row was written; never shows anything.
    bool AddToEditHistory(enNewsItemType ItemType, int32_t ItemReference, double HistoryDate, const QString &LoginName,
                          const QString &Notes);
    // The rows of one item type (0: every type), optionally of one item, one
    // login name and one computer (matched exactly), oldest first; their
    // ActionDate is UTC. Nothing without a connection or when the query fails.
    std::optional<database::Query> GetEditHistory(enNewsItemType ItemType, int32_t ItemReference = 0,
                                                  const QString &LoginName = QString(),
                                                  const QString &ComputerName = QString());

    // --- Change notices: each item type's last save, for the other workstations ---
    // Stamps the notice of a story, audio item or bulletin with ItemDate
    // (local time; 0 or less removes it). Other types have none.
    void SetLastItemFiled(enNewsItemType NewsItemType, double ItemDate);
    // The notice as a local OLE date; 0 when there is none or it is unreadable.
    double GetLastItemFiled(enNewsItemType NewsItemType);
    // The highest Reference of the item type's table; 0 when there is none or
    // it cannot be read.
    int32_t GetLastItemReference(enNewsItemType NewsItemType);
    // The item's title ("" when there is none); an audio item's extended
    // title is "cart:title". Throws EngineError when the reference is not a
    // whole number or the query fails.
    QString GetItemTitle(enNewsItemType NewsItemType, const QString &ItemReference, bool ExtendedTitle = false);

    // --- Story reading: new stories, and stored ones read whole or light (see StoryReader.h) ---
    // A new, unsaved story with the defaults of the logged-on user and of
    // the database; it reports Edited. Throws EngineError when no database
    // is open.
    std::shared_ptr<cNewsStory> GetNewStory();
    // Adds every destination the Destinations tree marks as a default
    // (UserLong not 0), each node before its children.
    void AddDefaultDestinationsToStory(cNewsStory *Story);
    // Appends the story's stored attachment names, each name once; the list
    // is not emptied first (ClearAttachments does that). False, changing
    // nothing, without a connection or for an unsaved story. Throws
    // EngineError when the query fails.
    bool ReadStoryAttachments(cNewsStory *clsStory);
    // The stored story read whole; null for a reference of 0 or less, no
    // open database or no such story. Throws EngineError when a query fails.
    std::shared_ptr<cNewsStory> GetStory(int32_t Reference);
    // Every story a caller's query over [Stories] returns: its SQL, with its
    // values bound to the "?" marks in order. Read whole (the query returns
    // every column, as "SELECT *" does) or light (the story-list columns).
    // Empty for an empty query, no open database or no rows. Throws
    // EngineError when a query fails.
    QList<std::shared_ptr<cNewsStory>> GetStories(const QString &sqlQuery, const QVariantList &values, bool FullInfo);

private:
    // The story of the row the query stands on, read whole or light; null
    // when no new story can be made.
    std::shared_ptr<cNewsStory> ReadStoryRecord(const database::Query &row, bool FullInfo);
    // Adds the story's stored destinations; false for no connection, no
    // story or an unsaved one. Throws EngineError when the query fails.
    bool ReadStoryDestinations(cNewsStory *story);

public:
    // --- Story save ---
    // Saves a full story (see StorySaver.h): checks its texts (the reasons
    // go into CorruptedReason, the story is saved all the same), writes its
    // row, destinations and cart list with the missing audio rows, the edit
    // history and the change notice in one transaction, then copies its
    // details into its first cart when the settings ask for it, marks it read
    // for the logged-on user and raises StorySaved. The caller's object is
    // kept: a new story takes its new key. False, with the story as it was
    // and nothing written, when it is no full story, no database is open or
    // a write fails (reported, when the editing program opened the database).
    bool SaveStory(const std::shared_ptr<cNewsStory> &clsStory);
    // The same save for a window, where a person can be asked: when another
    // save or a deletion came in since the story was read, nothing is
    // written or shown, the answer is false and `conflict` tells what came
    // in (Kind::None for any other failure). SaveStory then overwrites.
    bool SaveStoryChecked(const std::shared_ptr<cNewsStory> &clsStory, SaveConflict &conflict);

    // --- Audio items: reading, lists and save ---
    // (see AudioReader.h and AudioSaver.h)
    // A new, unsaved audio item with the logged-on user's defaults (author,
    // "AudioDefaultCategory", else local audio 100); it reports Edited.
    std::shared_ptr<cNewsAudio> GetNewAudio();
    // The stored item, not edited; null for a reference of 0 or less, no open
    // database or no such row. Throws EngineError when the query fails.
    std::shared_ptr<cNewsAudio> GetAudio(int32_t Reference);
    // The Reference of the cart's row (the cart number in the audio store's
    // one form); 0 when there is none or it cannot be read.
    int32_t GetAudioReferenceByHDRef(const QString &HDReference);
    // The story list's audio rows: Reference, Category, Title, HDReference,
    // Created, LastModified (dates in UTC), chosen and ordered by the
    // caller's fragments (without their keywords; either may be empty) with
    // `values` bound to their "?" marks in order. Nothing, after a report
    // (unless SilentMode), when the query fails.
    std::optional<database::Query> GetAudiosDisplayRS(const QString &SQLWhere, const QString &SQLOrder,
                                                      const QVariantList &values = {});
    // One item's row (as above, with OutCue after Title), standing on it;
    // nothing for a reference of 0 or less, no open database or no such row.
    // Throws EngineError when the query fails.
    std::optional<database::Query> GetAudioDisplayRS(int32_t Reference);
    // Writes the item's row (a new one for Reference 0 or a row that has
    // gone) with its edit history and the audio change notice; with
    // UpdateHDItem, also brings its cart in the alter range in line. True
    // when the row was written; then AudioSaved is raised.
    bool SaveAudio(const std::shared_ptr<cNewsAudio> &clsAudio, bool UpdateHDItem);

private:
    // The item of the row the query stands on, from a new item's defaults.
    std::shared_ptr<cNewsAudio> ReadAudioRecord(const database::Query &row);

public:
    // --- Story lists and attachments ---
    // (see StoryLists.h and StoryAttachments.h)
    // The story list's rows: Reference, Category, Priority,
    // HasHighlightWords, Flags, Title, Created, LastModified (dates in UTC)
    // and HDReferences (the carts in position order joined with ",", NULL
    // for none). SQLWhere chooses [Stories] rows, OuterSQLWhere output rows
    // (it may test HDReferences), SQLOrder orders them; each without its
    // keyword and each may be empty; `values` are bound to their "?" marks in
    // the order SQLWhere, OuterSQLWhere, SQLOrder. Nothing, after a report
    // (unless SilentMode), when the query fails.
    std::optional<database::Query> GetStoriesDisplayRS(const QString &SQLWhere, const QString &SQLOrder,
                                                       const QString &OuterSQLWhere = QString(),
                                                       const QVariantList &values = {});
    // One story's list row, standing on it; nothing for a reference of 0 or
    // less, no open database or no such story. Throws EngineError when the
    // query fails.
    std::optional<database::Query> GetStoryDisplayRS(int32_t Reference);
    // The light story of that row (not full, not edited, no carts); null when
    // there is none. Throws EngineError when the query fails.
    std::shared_ptr<cNewsStory> GetStoryDisplay(int32_t Reference);
    // Attaches a copy of the file to the saved story under strAttachFilename
    // (when empty, the file's own name, handed back). True when the copy and
    // its row are stored; false, changing nothing, for no connection or
    // story, an unsaved story, a missing or empty file, a name with a folder
    // in it or one the story has already, or a failed copy. Throws
    // EngineError when a query fails.
    bool AddAttachmentToStory(cNewsStory *clsStory, const QString &SourceFilename, QString &strAttachFilename);
    bool AddAttachmentToStory(cNewsStory *clsStory, const QString &SourceFilename);
    // Removes the attachment whose copy is Filename (as AttachmentFullFileName
    // gives it): row, then copy (an empty or missing copy does not keep its
    // row). False for a path that is no copy of the story's in the attachment
    // folder. The story's list is left as it is. Throws EngineError when the
    // statement fails.
    bool RemoveAttachmentFromStory(cNewsStory *clsStory, const QString &Filename);
    // Moves the attachment one position up (towards 1) or down. False when it
    // is not stored, is first (last) already, or the swap failed. Throws
    // EngineError when a look-up fails.
    bool MoveStoryAttachment(cNewsStory *clsStory, const QString &Filename, bool MoveUp);

    // --- Bulletins: reading, save, deletion and title checks ---
    // (see BulletinReader.h, BulletinSaver.h, BulletinDeleter.h, BulletinTitles.h)
    // A new, unsaved bulletin: category 0, titled from the clock, not edited.
    std::shared_ptr<cNewsBulletin> GetNewBulletin();
    // The bulletin lists' rows: Reference, Category, Title, Created,
    // LastModified (dates in UTC), Locked, chosen and ordered by the caller's
    // fragments (without their keywords; either may be empty) with `values`
    // bound to their "?" marks in order. Nothing, after a report (unless
    // SilentMode), when the query fails.
    std::optional<database::Query> GetBulletinsDisplayRS(const QString &SQLWhere, const QString &SQLOrder,
                                                         const QVariantList &values = {});
    // One bulletin's row (as above), standing on it; nothing for a reference
    // of 0 or less, no open database or no such row. Throws EngineError when
    // the query fails.
    std::optional<database::Query> GetBulletinDisplayRS(int32_t Reference);
    // The stored bulletin with its running order, not edited; null for a
    // reference of 0 or less, no open database or no such row. Throws
    // EngineError when a query or an item's reading fails.
    std::shared_ptr<cNewsBulletin> GetBulletin(int32_t Reference);
    // Writes the bulletin's row and running order with its edit history and
    // the bulletin change notice in one transaction; a new row for Reference
    // 0 or a row that has gone. True when stored: then the bulletin holds its
    // key and dates, is not edited, and BulletinSaved is raised. A failure is
    // rolled back and reported, and leaves the bulletin as it was. A stored
    // bulletin locked by anyone but this object is not saved over (see
    // BulletinSaver.h); one saved locked is this object's lock from then on.
    bool SaveBulletin(const std::shared_ptr<cNewsBulletin> &Bulletin);
    // As SaveStoryChecked, for a bulletin.
    bool SaveBulletinChecked(const std::shared_ptr<cNewsBulletin> &Bulletin, SaveConflict &conflict);
    // Deletes the bulletin with its running order, logs "Bulletin Deleted"
    // and raises ItemDeleted; true also when no bulletin had the Reference.
    // False for a Reference of 0 or less, no open database, or a failure
    // (reported to the editing program; no history entry, no event), and for
    // a bulletin locked by anyone but this object.
    bool DeleteBulletin(int32_t Reference);
    // Whether a bulletin (in the category) has the title (letter case does
    // not count); when one has, ReturnedBulletinReference takes its Reference
    // (the lowest of several), otherwise it is left as passed. False without
    // a connection, for a category that is no whole number, or when the
    // query fails.
    bool BulletinTitleExists(const QString &Title, int32_t &ReturnedBulletinReference);
    bool BulletinTitleExistsInCategory(const QString &Title, float Category, int32_t &ReturnedBulletinReference);

    // --- Deleting items, story priority, cart synchronisation ---
    // (see ItemDeletion.h, StoryPriority.h and CartSync.h)
    // Removes a story with its destinations, attachments (rows and files)
    // and cart list, and the audio items (and carts) of those of its carts
    // the news system may alter and no other story lists: the rows in one
    // transaction, then files and carts, then ItemDeleted for each audio
    // item taken along and for the story. CheckAudio and
    // TriggerAudioCallbacks change nothing. False, with the story whole,
    // without an open database, for a Reference of 0 or less or when the
    // rows could not be deleted (shown to the editing program).
    bool DeleteStory(int32_t Reference, bool CheckAudio, bool TriggerAudioCallbacks);
    // Removes an audio item's row (true also when there is none: then no
    // entry, no event). For a cart the news system may alter: CheckStories
    // refuses while stories list the cart (a warning to the editing
    // program); DeleteHDItem then deletes the cart too, once the row is gone,
    // with the store's callbacks when TriggerAudioCallbacks.
    bool DeleteAudio(int32_t Reference, bool CheckStories, bool DeleteHDItem, bool TriggerAudioCallbacks);
    // Sets [Priority] only, for an entry of StoryPriorities from 0 to 9;
    // raises StorySaved (no story, edited) when the row changed. False without
    // a connection, for a Reference of 0 or less or with no row, another
    // priority or a failed write.
    bool ChangeStoryPriority(int32_t Reference, int16_t NewPriority);
    // Refreshes every [Audio] row whose cart lies (numerically) between the
    // two carts from its cart, and deletes those whose cart is empty or
    // invalid; then raises AudioSaved with Reference -1. A progress window
    // with Cancel shows unless SilentMode. False without an open audio
    // store, or when the rows or a cart cannot be read.
    bool UpdateAudioFromHDRange(const QString &StartHDRef, const QString &EndHDRef, bool SilentMode);
    // Engine-internal: writes the cart's [Audio] row from the cart (adding
    // it first when asked; else refreshing an existing row); with
    // RaiseAudioSaved, AudioSaved announces a written row. False for no item
    // or a failed refresh.
    bool InsertOrUpdateAudioByCart(const std::shared_ptr<audiostore::HDItem> &Item, bool TryInsertFirst,
                                   bool RaiseAudioSaved);

    // --- Moving items between categories ---
    // Puts a story (nitStory), audio item (nitAudio) or bulletin
    // (nitBulletin) into the category numbered Category (see ItemMover.h):
    // its row, its edit history and, for a story moved into the archive
    // (900), its audio items in one transaction; then the saved events, and
    // for each audio item moved into the archive, the offer to move its cart
    // into the archive cart range. False, with nothing changed, for any other
    // item type, a reference with no row, a number no category column holds
    // or a failed write.
    bool MoveItemToCategory(enNewsItemType ItemType, int32_t Reference, int32_t Category);

    // --- Capture feed subscriptions ---
    // The Twitter accounts and RSS feeds the news capture program follows
    // (see FeedSubscriptions.h). A Twitter source is compared as a screen name
    // without its at sign, an RSS source as an address without "http://";
    // letter case does not count. Members marked so put the caller's text
    // in that form.
    // The subscription with that Reference (Reference filled in); nothing
    // without a database or for a Reference of 0 or less (an empty Category
    // or Priority reads as 0). Throws EngineError for a Reference with no row
    // or a query that cannot run.
    std::optional<cTwitterRSSFeed> GetFeedSettings(int32_t Reference);
    // The story category of a Twitter account (with or without its at sign)
    // or of a feed; 0 for a blank text, no subscription, no database, or a
    // value out of range (traced). URL loses a leading "http://".
    int16_t GetTwitterUserCategoryFromScreenName(const QString &ScreenName);
    int16_t GetRSSFeedCategoryFromURL(QString &URL);
    // The story priority of the first subscription with that source, of any
    // type: 1 when there is none, 0 without an open database. ScreenName
    // loses a leading at sign; URL is put in lower case without "http://".
    // Throws EngineError when the query cannot run.
    int16_t GetStoryPriorityFromTwitterUser(QString &ScreenName);
    int16_t GetStoryPriorityFromRSSFeed(QString &URL);
    // The ItemNumber of the capture source "@Twitter"; 0 when there is none.
    int32_t GetTwitterSourceReference();
    // Stores the subscription: a new row for Reference 0 (whose Reference is
    // then given to clsFeed), else its own row. False without a database or
    // for a Reference below 0, and when the write failed (the person is told,
    // silenced by SilentMode). Throws EngineError for a Reference with no row
    // or a Category or Priority out of range, with nothing written.
    bool SaveFeedSettings(cTwitterRSSFeed &clsFeed);
    // Records the last item retrieved on every subscription with that source
    // (for Twitter without at signs, for RSS in lower case without
    // "http://"), whatever its type. False without an open database, for a
    // blank source, or when the write failed (the person is told).
    bool UpdateTwitterRSSFeedLastRetrieved(const QString &source, const QString &lastID, double lastDate,
                                           enCaptureFeedType FeedType);
    // Removes a subscription. False without a database, for a Reference
    // below 1, or when the statement failed (the person is told, silenced by
    // SilentMode); true also when no row had that Reference.
    bool DeleteTwitterRSSFeedSettings(int32_t Reference);
    // Whether another subscription (Reference 0: any) already follows that
    // account or feed. Username loses every at sign; URL is put in lower case
    // without "http://". False without a database, for a Reference below 0
    // or a blank text. Throws EngineError when the query cannot run.
    bool TwitterUsernameSubscribedTo(int32_t Reference, QString &Username);
    bool RSSFeedSubscribedTo(int32_t Reference, QString &URL);

    // --- Send-to locations ---
    // The export targets of every workstation (see SendToStore.h). Each read
    // gives new objects; without an open database the list is empty and the
    // lookups give null.
    using SendToLocations = QList<std::shared_ptr<cSendTo>>;
    // The locations of one item type (nitUnknown: every type), by Description.
    SendToLocations GetSendToLocations(enNewsItemType ItemType = nitUnknown);
    // The location with that Reference; null when there is none.
    std::shared_ptr<cSendTo> GetSendToLocation(int32_t Reference);
    // A location with that Description (letter case does not count); null
    // when there is none.
    std::shared_ptr<cSendTo> GetSendToLocationByDescription(const QString &SendToDescription);
    // Engine-internal (the database settings dialog): replaces the whole list
    // in one transaction and gives each object its new Reference, in list
    // order. False without an open database, or when the save failed: the
    // person is shown why, the stored list is unchanged and every object
    // keeps the Reference it had.
    bool SaveSendToLocations(const SendToLocations &Locations);

    // --- Filtered lists (see ItemListFilter.h and ListConnections.h) ---
    // The rows of the story, audio and bulletin lists that the filter (of
    // the member's kind) chooses, with the columns of the members above, in
    // the filter's order. The rows come as the database sends them, on a
    // connection that nothing else this workstation does can cut short. A
    // filter the kind cannot take, a failing query or no connection is
    // reported ("reading the Stories for Display from the database", "the
    // Audios", "the Bulletins"; unless SilentMode) and gives nothing; a
    // reading cut short is reported the same way and tells so (ListReading).
    std::optional<ListReading> GetStoriesDisplayRS(const ItemListFilter &Filter);
    std::optional<ListReading> GetAudiosDisplayRS(const ItemListFilter &Filter);
    std::optional<ListReading> GetBulletinsDisplayRS(const ItemListFilter &Filter);

    // Whether the cart lies in the capture cart range of the database
    // settings, by the audio store's range test; false without a store.
    bool AudioInCaptureAudioRange(const QString &HDReference);

    // --- Item locks ---
    // A bulletin's own lock (see ItemLocks.h): stored at once, with no
    // change notice, edit history or event.
    // Sets or clears it; true when the bulletin exists and, for a lock, when
    // this object holds it now: a lock it took already is taken again, one
    // another workstation (or an earlier session) holds is not, and of two
    // workstations taking a free lock at once only one gets it. Clearing
    // clears anyone's. A database error is reported (silenced by
    // SilentMode): false.
    bool SetBulletinLock(int32_t BulletinReference, bool Locked);
    // True only for a bulletin (nitBulletin) whose stored lock is set; false
    // for other types and without a connection. Throws EngineError when the
    // query fails.
    bool IsNewsItemLocked(enNewsItemType NewsItemType, int32_t ItemReference);

    // What a successful open leaves: the connection, what is known of the
    // database, the role of its engine taken from it, and the kind of program.
    // The open binds through it once the database is ready; tests bind a
    // fresh database without the open's prompts.
    void BindOpenDatabase(const std::shared_ptr<database::Connection> &connection,
                          const std::shared_ptr<newscore::DatabaseInfo> &info, enNewsAppType applicationType = natNone);
    enNewsAppType ApplicationType() const { return m_applicationType; }

    // Read once when the object is made.
    const QString &ComputerName() const { return m_computerName; }
    const QString &WindowsUserName() const { return m_windowsUserName; }

    // The audio store's notices (see AudioEngineEvents.h): saved, moved and
    // deleted carts are followed in [Audio] and the stories' cart lists while
    // a database is open and "Audio.UpdateStoriesWithAudioChanges" is on.
    // Cancel is never set. The progress notices keep the store's defaults.
    int32_t Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t OtherInformation1,
                     bool &Cancel) override;

signals:
    void AudioSaved(int32_t Reference, std::shared_ptr<newscore::cNewsAudio> NewsAudio, bool Edited);
    void BulletinSaved(int32_t Reference, std::shared_ptr<newscore::cNewsBulletin> clsBulletin, bool Edited);
    void StorySaved(int32_t Reference, std::shared_ptr<newscore::cNewsStory> NewsStory, bool Edited);
    // `NewsItemType`: 4 advert, 41 story, 42 audio item, 43 bulletin.
    void ItemDeleted(int32_t NewsItemType, int32_t Reference);
    void HouseKeepingStarted();
    void HouseKeepingCategory(int32_t NewsItemType, int16_t Category, const QString &Action);
    void HouseKeepingFinished();

private:
    // What the storage modules are handed for one call.
    StorageContext storageContext() const;
    // Who a write is for: the system while the object does its own work
    // (housekeeping, the audio store's notices, the sample story), else the
    // caller.
    directory::Caller writeCaller() const;
    // The guard of a write, shown unless SilentMode; true while no database
    // is open, for the write to fail for that.
    bool mayWrite(GuardedWrite write) const;
    // Marks the object's own work for as long as it lives.
    class SystemWork {
    public:
        explicit SystemWork(cNewsDB &db)
            : m_db(db)
        {
            ++m_db.m_systemWork;
        }
        ~SystemWork() { --m_db.m_systemWork; }
        SystemWork(const SystemWork &) = delete;
        SystemWork &operator=(const SystemWork &) = delete;

    private:
        cNewsDB &m_db;
    };
    // Where the filtered lists are read (made on first use).
    ListSource listSource();
    // Hands the settings what they read and write through; called whenever
    // the connection, the open database or silent mode changes.
    void shareWithSettings();
    // Sets up a connection the object takes: its subject, tracer and lock wait.
    void prepareConnection();
    bool saveStory(const std::shared_ptr<cNewsStory> &clsStory, SaveConflict *conflict);
    bool saveBulletin(const std::shared_ptr<cNewsBulletin> &Bulletin, SaveConflict *conflict);
    // The open; `quiet` (the health check's re-open) asks, shows and adds
    // nothing.
    int32_t openDatabase(const QString &DBLocation, const QString &DBConnect, QString DBName,
                         enNewsAppType ApplicationType, bool quiet);
    // Adds the sample story to a database without stories.
    void AddSampleStory();
    // Passes an open or close notice to the host's callback, if any; 0.
    int16_t ForwardLogAction(int32_t ActionReference, const QString &Action, const QString &Notes, int32_t Success);
    // Appends a news log line to the folder of a database that is no longer open.
    bool appendToLogOf(const QString &location, const QString &text);

    // A fresh tree loaded from its table; when nothing loads below the root,
    // the defaults are written and it is loaded again.
    TreePtr reloadTree(const QString &name, const schema::CategoryTables::Names &table, const QList<TreePtr> &defaults);

    TreePtr m_storyCategories;
    TreePtr m_storyPriorities;
    TreePtr m_audioCategories;
    TreePtr m_bulletinCategories;
    TreePtr m_destinations;
    std::shared_ptr<database::Connection> m_connection;
    // The bulletins whose lock this object took and still holds.
    QSet<int32_t> m_heldBulletinLocks;
    bool m_silentMode = false;
    QString m_openFailure;
    std::shared_ptr<newscore::DatabaseInfo> m_databaseInfo;
    bool m_isSqlServer = false;
    std::unique_ptr<cNewsDBSettings> m_settings;
    std::unique_ptr<cNewsWKX> m_wkx;
    enNewsAppType m_applicationType = natNone;
    std::shared_ptr<audiostore::DuzoRazAudio> m_playout;
    // Whether this object's callback is registered with m_playout.
    bool m_playoutRegistered = false;
    std::shared_ptr<audiostore::IDuzoRazCallback> m_callback;
    bool m_houseKeeping = false;
    QString m_windowsUserName;
    QString m_computerName;
    std::optional<HostApplication> m_parentApp;
    std::shared_ptr<directory::DirectoryUser> m_currentUser;
    directory::Caller m_caller = directory::Caller::Person(nullptr);
    int m_systemWork = 0;
    IconStore m_icons;
    std::shared_ptr<ListConnections> m_listConnections;
};

} // namespace newscore
