#pragma once
// The directory: the station's users, their login, rights and preferences,
// kept in a directory database (a SQLite file by default, PostgreSQL when
// several workstations share it), created and completed by the schema
// builder when it opens.
//
// Login. A person logs in with a password, checked against its Argon2id hash.
// A program given a user's name (on its command line) may log that user in
// directly, without a password, only when the user is mapped to the
// operating-system account running the program; for any other name the
// answer is PasswordRequired and the caller asks for the password. A login
// raises ContactLogin, and a logout ContactLogout, before the call returns;
// a saved or deleted contact raises ContactsChanged.
// Every wrong password is written to the event log (the name tried, never
// the password) and counted for that name on every workstation alike; after
// five in a row the next check may be made only a while after the last
// (LoginThrottle.h), until a good one: one made sooner is answered TooSoon
// at once, without looking at the password.
//
// Rights. A login name, a password, a right, a direct-login account, the
// disabled flag and another user's edit area change only for a caller who
// may administer the directory, by the caller's rights as stored (so rights
// changed in memory grant nothing); a user may change the user's own
// password, given the old one, and own personal edit area. Nobody may take
// the right away from the last enabled administrator. Each change and each
// refusal is written to the event log with who asked; a refusal leaves
// everything as stored, with LastError() in the contact window's words.
//
// It runs on the user-interface thread and neither traces nor shows
// anything: failures come back as results, with LastError() saying why.

#include "Caller.h"
#include "DirectoryTree.h"
#include "DirectoryUser.h"
#include "EventLog.h"
#include "Website.h"

#include "database/DatabaseAddress.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace database {
class Connection;
}

namespace directory {

class CategoryStore;
class LoginFailureStore;
class PreferenceStore;
class UserStore;
class WebsiteStore;

enum class LoginResult {
    LoggedIn,
    PasswordRequired, // a direct login not offered for this name: ask for the password
    Refused,          // unknown user, wrong or no password, or a disabled user
    Failed,           // the directory could not be read (LastError)
    TooSoon,          // a run of wrong passwords holds the name's next check back (LoginWaitSeconds)
};

class Directory : public QObject {
    Q_OBJECT
public:
    ~Directory() override;

    // Opens the directory database at the address (a missing SQLite file is
    // made) and brings its structure up to date; nothing, with `error` set,
    // when either fails.
    static std::shared_ptr<Directory> Open(const database::DatabaseAddress &address, QString *error);
    static std::shared_ptr<Directory> Open(std::shared_ptr<database::Connection> connection, QString *error);

    // Who asks for the directory's changes: a person, the user logged in at
    // this object (nobody until a login: no login, password or right may
    // then change), unless the program names the system, as a tool or a
    // test does; the system may change everything. A login and a logout
    // follow the person; the system stays the system.
    const directory::Caller &Caller() const { return m_caller; }
    void setCaller(const directory::Caller &caller) { m_caller = caller; }

    // The first user, only while the directory has no user at all: the
    // first administrator, with every right and the password, in one step
    // (of two workstations making one at once, one does). Nothing, with
    // LastError, once anyone is there.
    std::shared_ptr<DirectoryUser> CreateFirstAdministrator(const QString &loginName, const QString &password,
                                                            const QString &fullName = QString());

    // Users. A login name is 1 to 64 characters after trimming and unique
    // whatever its letter case. Making one needs the right to administer the
    // directory.
    std::shared_ptr<DirectoryUser> CreateUser(const QString &loginName, const QString &fullName = QString());
    std::shared_ptr<DirectoryUser> FindUser(const QString &loginName);
    std::shared_ptr<DirectoryUser> User(int32_t userNumber);
    // Every user, by login name.
    QList<std::shared_ptr<DirectoryUser>> Users();
    // Stores the user's names, account, flags, rights and cart rights (see
    // Rights above).
    bool SaveUser(const DirectoryUser &user);
    // Stores a new password as its hash; an empty password removes it, so
    // only a direct login remains for that user. A directory administrator
    // sets anyone's; a user sets the user's own given the old password (a
    // wrong one counts as a failed login), or none when the user has none.
    bool SetPassword(const DirectoryUser &user, const QString &password, const QString &oldPassword = QString());

    // Entries. Every user is a contact; a contact is a user when it has a
    // login name.
    //
    // A new entry of a kind, not stored until it is saved (reference 0).
    // Kind 0 is a contact; no other kind is known, so it gives nothing.
    std::shared_ptr<DirectoryUser> NewEntry(int32_t kind);
    // The entry with that reference, or nothing (LastError empty when there
    // is none, set when the look-up failed). Every look-up brings the
    // reference, the names, the category and the owner, enough for a list
    // or a menu; `withDetails` also brings the contact's details, and
    // `withLogin` the account, flags, rights and personal edit area. An entry
    // without both cannot be saved: a window that edits it asks for both.
    std::shared_ptr<DirectoryUser> Entry(int32_t reference, bool withDetails, bool withLogin);
    // Stores a contact: adds it when its reference is 0 (and gives it its
    // reference), else writes it, login name included. Refused: an entry
    // looked up without all its parts, a login name another entry has or
    // longer than 64 characters, an entry no longer in the directory, and
    // the changes of Rights above. Texts are trimmed and cut to their
    // stored sizes.
    bool SaveContact(DirectoryUser &contact);
    // Removes the entry with that reference, its preferences with it.
    // Refused: the logged-on user's own entry, a reference the directory
    // does not hold, a user (an entry with a login name) for a caller who
    // may not administer the directory or when it is the last
    // administrator, and a contact for a caller who may neither edit
    // contacts nor owns it as a personal contact.
    bool DeleteContact(int32_t reference);
    // The entries of a contact category with their details (not their
    // login parts), by full name; every entry when `category` is 0 or less.
    // Empty with LastError set when the directory could not be read.
    QList<std::shared_ptr<DirectoryUser>> Contacts(int16_t category);
    // The contact categories, as a tree under a root of item number 0 (an
    // empty root when there are none, or on failure with LastError set).
    DirectoryTree::Ptr ContactCategories();
    // Replaces the stored contact categories by the tree under `root`; each
    // item needs an item number of its own above 0.
    bool SaveContactCategories(const DirectoryTree &root);

    // Direct login of a named user, without a password (see above).
    LoginResult LoginUser(const QString &loginName, int32_t application, const QString &productName);
    LoginResult LoginWithPassword(const QString &loginName, const QString &password, int32_t application,
                                  const QString &productName);
    void LogoutUser();
    // Whether the password is the user's: LoggedIn when it is (nobody is
    // logged in by the check, and no event is raised), Refused when it is not
    // or the user is unknown or disabled, Failed when the directory could
    // not be read.
    LoginResult CheckPassword(const QString &loginName, const QString &password);
    // The seconds until the next check of that name may be made (0 while it
    // has had fewer than five wrong passwords in a row, or its wait has
    // passed), for the login window to count down; 0 when it cannot be read.
    int LoginWaitSeconds(const QString &loginName);
    bool IsLoggedIn() const { return m_currentUser != nullptr; }
    std::shared_ptr<DirectoryUser> CurrentUser() const { return m_currentUser; }
    // The program and product of the current login; 0 and "" when nobody is.
    int32_t LoginApplication() const { return m_loginApplication; }
    QString LoginProductName() const { return m_loginProduct; }

    // Web sites. FindWebsite looks the site up by its address (see
    // Website::AddressKey): when the directory holds it, `site` becomes the
    // stored one and the answer is true; false when it is not there or the
    // look-up failed (LastError). SaveWebsite adds a site whose Reference is 0
    // and gives it its reference, or writes the stored one; the address must
    // not be empty, and the title is cut to the stored size.
    bool FindWebsite(Website &site);
    // The web site with that reference into `site`; false when there is none
    // (LastError empty) or the look-up failed (LastError set).
    bool FindWebsite(int32_t reference, Website &site);
    bool SaveWebsite(Website &site);
    // The web sites of a web-site category, by title; every web site when
    // `category` is 0 or less (empty with LastError set on failure).
    QList<Website> Websites(int16_t category = 0);
    // The web-site categories, as a tree under a root of item number 0 (an
    // empty root when there are none, or on failure with LastError set).
    DirectoryTree::Ptr WebsiteCategories();
    // Adds a web-site category after the others; its item number, or 0
    // (LastError) when the name is empty or it could not be stored.
    int16_t AddWebsiteCategory(const QString &description);

    // The event log of this directory.
    directory::EventLog &EventLog() { return *m_eventLog; }

    QString LastError() const { return m_lastError; }
    // The directory database's connection: its databaseName() is the file
    // of the embedded directory, the database's name on a server.
    std::shared_ptr<database::Connection> DatabaseConnection() const { return m_connection; }

signals:
    void ContactLogin();
    // A contact was saved or deleted through this directory, so the lists
    // that show contacts read them again.
    void ContactsChanged();
    void ContactLogout();

private:
    explicit Directory(std::shared_ptr<database::Connection> connection);
    std::shared_ptr<DirectoryUser> makeUser(const UserRecord &record);
    std::shared_ptr<DirectoryUser> findRecord(bool byName, const QString &loginName, int32_t userNumber);
    void becomeCurrent(const UserRecord &record, int32_t application, const QString &productName);
    LoginResult verifyPassword(const QString &loginName, const QString &password, UserRecord *record);
    LoginResult failed(const QString &error);
    bool checkedRecord(const DirectoryUser &entry, UserRecord *record);
    // Whether the caller may administer the directory, by its stored rights.
    bool callerAdministers();
    // The caller's own stored record (none for the system or nobody).
    std::optional<UserRecord> callerRecord();
    // Writes the entry when the caller may (see Rights above); `written` is
    // what was stored.
    bool storeEntry(const DirectoryUser &entry, bool withLoginName, UserRecord *written);
    // A refused change: the event log's entry, LastError, false.
    // Runs a change of the users in one transaction, kept only when an
    // administrator is left where the change could take the last one away
    // (then lastOne). False when it was not kept (m_lastError tells a failure).
    bool changeKeepingAnAdministrator(bool mayTakeLast, bool &lastOne, const std::function<bool()> &change);
    bool refuse(const QString &why, const QString &what);
    // A change made, in the event log.
    void logChange(int32_t action, const QString &text, const QString &notes);

    std::shared_ptr<database::Connection> m_connection;
    std::unique_ptr<UserStore> m_users;
    std::unique_ptr<WebsiteStore> m_websites;
    std::unique_ptr<CategoryStore> m_categories;
    std::unique_ptr<CategoryStore> m_websiteCategories;
    std::shared_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<directory::EventLog> m_eventLog;
    std::unique_ptr<LoginFailureStore> m_failures;
    std::shared_ptr<DirectoryUser> m_currentUser;
    directory::Caller m_caller = directory::Caller::Person(nullptr);
    int32_t m_loginApplication = 0;
    QString m_loginProduct;
    QString m_lastError;
};

} // namespace directory
