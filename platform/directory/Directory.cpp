/*
 * Runs the directory of users, contacts and web sites over one database connection. The stores
 * read and write the rows; this class checks input, asks whether the caller may act, writes the
 * event log and turns stored records into DirectoryUser objects. SaveUser and SaveContact meet in
 * storeEntry, which shares with DeleteContact the guard that keeps one administrator. Password
 * checks, for a login or a change of one's own password, go through verifyPassword, which counts
 * failures. Lookups clear m_lastError first, so a null or false answer that leaves it empty means
 * nothing was found.
 */
#include "Directory.h"

#include "Applications.h"
#include "EntryChanges.h"
#include "services/Clock.h"
#include "PasswordHash.h"
#include "SystemAccount.h"
#include "store/DirectorySchema.h"
#include "store/CategoryStore.h"
#include "store/DirectoryTables.h"
#include "store/LoginFailureStore.h"
#include "store/PreferenceStore.h"
#include "store/UserStore.h"
#include "store/WebsiteStore.h"

#include "database/Connection.h"
#include "database/Transaction.h"

#include <QUuid>

#include <algorithm>

namespace directory {

namespace {

// A hash of a password nobody knows: checked when the user is unknown or has
// no password, so a refusal takes as long as a wrong password does and the
// time of the answer tells nothing about who exists.
const QString &unknownUserHash()
{
    static const QString hash = PasswordHash::Hash(QUuid::createUuid().toString());
    return hash;
}

// The contact window's words for the refusals.
const QString kNoUserRights =
    QStringLiteral("You do not have the necessary Security Permissions to save Users into the Directory.");
const QString kLastAdministrator = QStringLiteral(
    "At least one user must be able to administer the Directory. Give another user that right first.");
const QString kNoDeleteUsers = QStringLiteral("You do not have the correct permissions to delete Users");
const QString kNoDeleteContacts = QStringLiteral("You do not have the correct permissions to delete Contacts");
const QString kWrongOldPassword = QStringLiteral("The password is not correct; it has not been changed.");
const QString kNoPasswordRights =
    QStringLiteral("Only a Directory administrator may change the password of another user.");

QString quoted(const QString &name)
{
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

} // namespace

// The stores and the event log are given m_connection and not the parameter, which has been moved
// from; the member must therefore be declared ahead of them. m_preferences is shared because
// makeUser hands it to the users it makes. The event log gets this while the Directory is still
// being built, so at that point it may keep the pointer but not use it.
Directory::Directory(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection)),
      m_users(std::make_unique<UserStore>(m_connection)),
      m_websites(std::make_unique<WebsiteStore>(m_connection)),
      m_categories(std::make_unique<CategoryStore>(m_connection, schema::ContactCategories::Table,
                                                   QStringLiteral("contact category"))),
      m_websiteCategories(std::make_unique<CategoryStore>(m_connection, schema::WebsiteCategories::Table,
                                                          QStringLiteral("web-site category"))),
      m_preferences(std::make_shared<PreferenceStore>(m_connection)),
      m_eventLog(std::make_unique<directory::EventLog>(m_connection, this)),
      m_failures(std::make_unique<LoginFailureStore>(m_connection))
{
}

// Defined here, where the stores' headers are included, because deleting them through unique_ptr
// needs their complete types.
Directory::~Directory() = default;

std::shared_ptr<Directory> Directory::Open(const database::DatabaseAddress &address, QString *error)
{
    QString why;
    std::shared_ptr<database::Connection> connection =
        database::Connection::open(address, database::OpenMode::CreatePrivateIfMissing, &why);
    if (!connection) {
        if (error)
            *error = QStringLiteral("The Directory could not be opened: ") + why;
        return nullptr;
    }
    return Open(std::move(connection), error);
}

std::shared_ptr<Directory> Directory::Open(std::shared_ptr<database::Connection> connection, QString *error)
{
    database::SchemaReport report;
    if (ValidateDirectoryStructure(connection.get(), &report) != 0) {
        if (error)
            *error = connection ? QStringLiteral("There was a problem %1: %2")
                                      .arg(report.failure.action, report.failure.description)
                                : QStringLiteral("The Directory has no open database.");
        return nullptr;
    }
    if (error)
        error->clear();
    // A lost connection's sentences and re-opens name the directory.
    connection->setSubject(QStringLiteral("directory"));
    return std::shared_ptr<Directory>(new Directory(std::move(connection)));
}

std::shared_ptr<DirectoryUser> Directory::makeUser(const UserRecord &record)
{
    return std::shared_ptr<DirectoryUser>(new DirectoryUser(record, m_preferences));
}

// Stores the entry without setting a password, which is SetPassword's work. A login name that is
// too long is refused, since a shortened one would be a different login, while a long full name is
// just cut.
std::shared_ptr<DirectoryUser> Directory::CreateUser(const QString &loginName, const QString &fullName)
{
    m_lastError.clear();
    if (!callerAdministers()) {
        // callerAdministers also answers false when the caller's entry could not be read, and then
        // m_lastError is set. An empty m_lastError means the right is missing, and only that is
        // logged as a refusal; this is why it is cleared at the start.
        if (m_lastError.isEmpty())
            refuse(kNoUserRights, QStringLiteral("Making the user ") + quoted(loginName.trimmed()));
        return nullptr;
    }
    UserRecord record;
    record.LoginName = loginName.trimmed();
    record.FullName = fullName.trimmed();
    if (record.LoginName.isEmpty() || record.LoginName.size() > schema::kLoginNameSize) {
        m_lastError = QStringLiteral("A login name has 1 to %1 characters.").arg(schema::kLoginNameSize);
        return nullptr;
    }
    if (record.FullName.size() > schema::kFullNameSize)
        record.FullName.truncate(schema::kFullNameSize);
    UserRecord existing;
    bool found = false;
    if (!m_users->find(record.LoginName, &existing, &found)) {
        m_lastError = m_users->lastError();
        return nullptr;
    }
    if (found) {
        m_lastError = QStringLiteral("There is already a user with the login name '%1'.").arg(existing.LoginName);
        return nullptr;
    }
    record.UserNumber = m_users->insert(record);
    if (record.UserNumber <= 0) {
        m_lastError = m_users->lastError();
        return nullptr;
    }
    logChange(kUserCreatedAction, QStringLiteral("User Created"), QStringLiteral("User ") + quoted(record.LoginName));
    return makeUser(record);
}

// Asks for no caller's right, because before the first user there is nobody to hold one; the
// condition is that the directory has no users. The password is hashed before the transaction
// begins, so that slow work does not hold up other changes. The entry and its password are
// committed together, so an administrator without a password cannot be left behind.
std::shared_ptr<DirectoryUser> Directory::CreateFirstAdministrator(const QString &loginName, const QString &password,
                                                                   const QString &fullName)
{
    m_lastError.clear();
    UserRecord record;
    record.LoginName = loginName.trimmed();
    record.FullName = fullName.trimmed().left(schema::kFullNameSize);
    if (record.LoginName.isEmpty() || record.LoginName.size() > schema::kLoginNameSize) {
        m_lastError = QStringLiteral("A login name has 1 to %1 characters.").arg(schema::kLoginNameSize);
        return nullptr;
    }
    if (password.isEmpty()) {
        m_lastError = QStringLiteral("The first administrator needs a password.");
        return nullptr;
    }
    const QString hash = PasswordHash::Hash(password);
    if (hash.isEmpty()) {
        m_lastError = QStringLiteral("The password could not be protected (not enough memory).");
        return nullptr;
    }
    UserRights &rights = record.Rights;
    rights.setDirectoryAdministration(true);
    rights.setCreateContacts(true);
    rights.setCreateWebSites(true);
    rights.setNewsAdministration(true);
    rights.setCreateStories(true);
    rights.setCreateBulletins(true);
    rights.setEditStories(true);
    rights.setEditBulletins(true);
    rights.setSaveSharedInstantCarts(true);
    rights.setAudioRights(1);
    bool taken = false;
    {
        database::Transaction transaction(*m_connection);
        // Three outcomes: true means users exist, false means there are none, and no value means
        // the transaction, the hold or the reading failed. Only a plain false lets the insert run,
        // so a failure is not taken for an empty directory.
        std::optional<bool> any;
        if (transaction.isOpen() && m_users->holdForChange())
            any = m_users->anyUser();
        taken = any == true;
        if (any == false) {
            record.UserNumber = m_users->insert(record);
            if (record.UserNumber > 0 && m_users->setPasswordHash(record.UserNumber, hash) && transaction.commit()) {
                logChange(kUserCreatedAction, QStringLiteral("User Created"),
                          QStringLiteral("First administrator ") + quoted(record.LoginName));
                return makeUser(record);
            }
        }
        if (!taken)
            m_lastError = m_users->lastError();
    }
    // Logged after the block, when the transaction has been rolled back. The event log writes on
    // the same connection, so an entry made inside would be rolled back too.
    if (taken)
        refuse(kNoUserRights, QStringLiteral("Making the first administrator ") + quoted(record.LoginName) +
                                  QStringLiteral(" when the Directory has users"));
    return nullptr;
}

std::shared_ptr<DirectoryUser> Directory::findRecord(bool byName, const QString &loginName, int32_t userNumber)
{
    m_lastError.clear();
    UserRecord record;
    bool found = false;
    const bool ok = byName ? m_users->find(loginName.trimmed(), &record, &found)
                           : m_users->find(userNumber, &record, &found);
    if (!ok) {
        m_lastError = m_users->lastError();
        return nullptr;
    }
    return found ? makeUser(record) : nullptr;
}

std::shared_ptr<DirectoryUser> Directory::FindUser(const QString &loginName)
{
    return findRecord(true, loginName, 0);
}

std::shared_ptr<DirectoryUser> Directory::User(int32_t userNumber)
{
    return findRecord(false, QString(), userNumber);
}

QList<std::shared_ptr<DirectoryUser>> Directory::Users()
{
    m_lastError.clear();
    QList<UserRecord> records;
    if (!m_users->list(&records))
        m_lastError = m_users->lastError();
    QList<std::shared_ptr<DirectoryUser>> users;
    for (const UserRecord &record : std::as_const(records))
        users << makeUser(record);
    return users;
}

namespace {

void trimTo(QString &text, int32_t size)
{
    // Trimmed before it is cut, so spaces in front use up none of the room: with a size of 3, two
    // spaces and abcd become abc.
    text = text.trimmed().left(size);
}

} // namespace

// Works on a copy of the entry's record, so the caller's object stays as it was. An entry read
// without all its parts is turned away, because writing it could blank what was not read. An
// account name that is too long is refused and not cut, since LoginUser compares accounts whole
// and a cut one would no longer match. The other texts here are trimmed and cut without notice.
bool Directory::checkedRecord(const DirectoryUser &entry, UserRecord *record)
{
    *record = entry.record();
    if (!entry.Complete()) {
        m_lastError = QStringLiteral("The entry was looked up without all its details and cannot be saved.");
        return false;
    }
    if (record->SystemAccount.size() > schema::kAccountSize) {
        m_lastError = QStringLiteral("An account name has at most %1 characters.").arg(schema::kAccountSize);
        return false;
    }
    trimTo(record->FullName, schema::kFullNameSize);
    ContactDetails &d = record->Contact;
    for (QString *text : {&d.JobTitle, &d.Company, &d.EMail1, &d.EMail2, &d.EMail3})
        trimTo(*text, schema::kContactTextSize);
    for (QString *number : {&d.Telephone1, &d.Telephone2, &d.Fax, &d.Mobile})
        trimTo(*number, schema::kContactNumberSize);
    for (QString *site : {&d.Website1, &d.Website2})
        trimTo(*site, schema::kWebsiteAddressSize);
    trimTo(d.Address, schema::kContactAddressSize);
    return true;
}

// Saves all but the login name: for an entry already stored, storeEntry puts the stored name back.
// The object keeps its own texts, uncut.
bool Directory::SaveUser(const DirectoryUser &user)
{
    UserRecord written;
    return storeEntry(user, false, &written);
}

std::shared_ptr<DirectoryUser> Directory::NewEntry(int32_t kind)
{
    m_lastError.clear();
    if (kind != 0) {
        m_lastError = QStringLiteral("The Directory has no entries of kind %1.").arg(kind);
        return nullptr;
    }
    return makeUser(UserRecord{});
}

std::shared_ptr<DirectoryUser> Directory::Entry(int32_t reference, bool withDetails, bool withLogin)
{
    m_lastError.clear();
    UserRecord record;
    bool found = false;
    const int parts = (withDetails ? kReadDetails : 0) | (withLogin ? kReadLogin : 0);
    if (!m_users->find(reference, &record, &found, parts)) {
        m_lastError = m_users->lastError();
        return nullptr;
    }
    return found ? makeUser(record) : nullptr;
}

// Saves the login name too. The object takes over the record as written, with its texts cut to
// size and, for a new entry, the number insert gave it, so a second save updates that entry and
// does not add another.
bool Directory::SaveContact(DirectoryUser &contact)
{
    UserRecord written;
    if (!storeEntry(contact, true, &written))
        return false;
    contact.m_record = written;
    emit ContactsChanged();
    return true;
}

// Saves in a fixed order: check the texts and the login name, read the stored entry, compare,
// check the caller's right, write, then log. The comparison decides whether the save needs an
// administrator and which events are logged. The record is handed back through written only on
// success.
bool Directory::storeEntry(const DirectoryUser &entry, bool withLoginName, UserRecord *written)
{
    m_lastError.clear();
    UserRecord record;
    if (!checkedRecord(entry, &record))
        return false;
    if (withLoginName && record.LoginName.size() > schema::kLoginNameSize) {
        m_lastError = QStringLiteral("A login name has 1 to %1 characters.").arg(schema::kLoginNameSize);
        return false;
    }
    // An empty login name is allowed, as contacts without a login have none, so only a real name
    // is checked for another holder. The search may find the entry itself: saving user 7 under the
    // name user 7 already has is no clash.
    if (withLoginName && !record.LoginName.isEmpty()) {
        UserRecord existing;
        bool found = false;
        if (!m_users->find(record.LoginName, &existing, &found)) {
            m_lastError = m_users->lastError();
            return false;
        }
        if (found && existing.UserNumber != record.UserNumber) {
            m_lastError = QStringLiteral("There is already a user with the login name '%1'.").arg(existing.LoginName);
            return false;
        }
    }

    // What the save changes, against the entry as stored.
    std::optional<UserRecord> stored;
    if (record.UserNumber != 0) {
        UserRecord found;
        bool exists = false;
        if (!m_users->find(record.UserNumber, &found, &exists)) {
            m_lastError = m_users->lastError();
            return false;
        }
        if (!exists) {
            m_lastError = QStringLiteral("The user is no longer in the Directory.");
            return false;
        }
        stored = found;
    }
    if (!withLoginName && stored)
        record.LoginName = stored->LoginName;
    const EntryChanges changes = CompareEntries(stored ? &*stored : nullptr, record, withLoginName);
    const std::optional<UserRecord> me = callerRecord();
    const bool ownEntry = me && stored && me->UserNumber == record.UserNumber;
    // The entry as others know it: its stored login, else the one it gets.
    const QString known = stored && !stored->LoginName.isEmpty() ? stored->LoginName : record.LoginName;
    const QString name = quoted(known.isEmpty() ? record.FullName : known);
    if (changes.needsAdministrator(ownEntry) && !callerAdministers()) {
        if (m_lastError.isEmpty())
            refuse(kNoUserRights, QStringLiteral("Changing the login or rights of ") + name);
        return false;
    }
    // The last administrator keeps the right: checked after the write, with
    // every other change of the users held off until the transaction ends.
    const bool mayTakeLast = stored && IsAdministrator(*stored) && !IsAdministrator(record);
    bool lastOne = false;
    // The write runs inside the guard's transaction. An entry with number 0 is new and gets its
    // number from insert; the lambda holds record by reference, so that number reaches written.
    // When the entry was no administrator, or stays one, the administrators are not counted.
    const bool saved = changeKeepingAnAdministrator(mayTakeLast, lastOne, [&] {
        if (record.UserNumber != 0)
            return withLoginName ? m_users->updateWithLoginName(record) : m_users->update(record);
        record.UserNumber = m_users->insert(record);
        return record.UserNumber > 0;
    });
    if (lastOne)
        return refuse(kLastAdministrator, QStringLiteral("Taking the last administrator's right from ") + name);
    if (!saved)
        return false;
    if (changes.loginName) {
        const QString before = stored ? stored->LoginName : QString();
        // From desk1 to nothing reads as taken away, from nothing to desk1 as given to the full
        // name, and from desk1 to desk2 as became. Where two names are filled in, they go into one
        // arg() call, so a %2 inside the first is not replaced by the second.
        logChange(kLoginChangedAction, QStringLiteral("Login Changed"),
                  record.LoginName.isEmpty() ? QStringLiteral("Login %1 taken away").arg(quoted(before))
                  : before.isEmpty()         ? QStringLiteral("Login %1 given to %2")
                                           .arg(quoted(record.LoginName), quoted(record.FullName))
                                             : QStringLiteral("Login %1 became %2").arg(quoted(before), quoted(record.LoginName)));
    }
    if (changes.account || changes.disabled || changes.exempt || changes.rights || changes.personalArea)
        logChange(kRightsChangedAction, QStringLiteral("Rights Changed"),
                  QStringLiteral("Rights of %1: ").arg(name) + DescribeRightsChange(stored ? *stored : UserRecord{}, record));
    *written = record;
    return true;
}

// Reads the caller's entry anew instead of using the object from the login, so rights given or
// taken since then count at once. No value comes back for nobody, for a number of 0 or less, for
// an entry that is gone and for a failed reading; only the last sets m_lastError.
std::optional<UserRecord> Directory::callerRecord()
{
    const std::shared_ptr<DirectoryUser> &user = m_caller.user();
    if (!user || user->UserNumber() <= 0)
        return std::nullopt;
    UserRecord record;
    bool found = false;
    if (!m_users->find(user->UserNumber(), &record, &found)) {
        m_lastError = m_users->lastError();
        return std::nullopt;
    }
    return found ? std::optional(record) : std::nullopt;
}

// With no user on the caller, the system administers and a person does not. With a user, that
// user's stored rights decide, even when the caller is the system.
bool Directory::callerAdministers()
{
    if (!m_caller.user())
        return m_caller.isSystem();
    const std::optional<UserRecord> me = callerRecord();
    return me && IsAdministrator(*me);
}

// Runs the change in a transaction and, when mayTakeLast is set, commits only if an administrator
// remains. The count is taken after the change, in the same transaction, so it sees the result:
// when the only administrator loses the right it gives 0, lastOne is set and the change is rolled
// back. lastOne comes back true without a message, and the caller must then refuse; any other
// failure takes its words from the user store.
bool Directory::changeKeepingAnAdministrator(bool mayTakeLast, bool &lastOne, const std::function<bool()> &change)
{
    // With every other change of the users held off until the transaction
    // ends, so two changes at once cannot each leave the other the last one.
    lastOne = false;
    database::Transaction transaction(*m_connection);
    bool ok = transaction.isOpen() && (!mayTakeLast || m_users->holdForChange()) && change();
    if (ok && mayTakeLast) {
        // No value is a failed count, which must not pass for zero: it rolls back too, but as an
        // error and not as a refusal.
        const std::optional<int> left = m_users->administrators();
        ok = left.has_value();
        lastOne = left == 0;
    }
    if (ok && !lastOne && transaction.commit())
        return true;
    if (!lastOne)
        m_lastError = m_users->lastError();
    transaction.rollback();
    return false;
}

// Logs what was refused and why, keeps the reason as the last error and answers false, so callers
// can return it directly. Call it after a transaction has ended, or a rollback would take the log
// entry along.
bool Directory::refuse(const QString &why, const QString &what)
{
    m_eventLog->WriteEntry(kDirectoryApplication, kChangeRefusedAction, QStringLiteral("Change Refused"),
                           what + QStringLiteral(": ") + why, 0);
    m_lastError = why;
    return false;
}

void Directory::logChange(int32_t action, const QString &text, const QString &notes)
{
    const bool bySystem = m_caller.isSystem() && !m_currentUser;
    m_eventLog->WriteEntry(kDirectoryApplication, action, text,
                           bySystem ? notes + QStringLiteral(" (by the system)") : notes, 1);
}

// An entry with a login name is a user and takes an administrator to delete; one without is a
// contact and falls under the milder rule below. The logged-in user's own entry is turned away
// before any right is looked at, so not even an administrator can delete the entry in use.
bool Directory::DeleteContact(int32_t reference)
{
    m_lastError.clear();
    if (m_currentUser && m_currentUser->Reference() == reference) {
        m_lastError = QStringLiteral("The user who is logged in cannot be deleted.");
        return false;
    }
    UserRecord stored;
    bool exists = false;
    if (!m_users->find(reference, &stored, &exists)) {
        m_lastError = m_users->lastError();
        return false;
    }
    if (!exists) {
        m_lastError = QStringLiteral("The contact is no longer in the Directory.");
        return false;
    }
    const bool isUser = !stored.LoginName.isEmpty();
    const QString name = quoted(isUser ? stored.LoginName : stored.FullName);
    if (isUser && !callerAdministers()) {
        if (m_lastError.isEmpty())
            refuse(kNoDeleteUsers, QStringLiteral("Deleting the user ") + name);
        return false;
    }
    if (!isUser && !m_caller.isSystem()) {
        // As the contact window has it: who may edit contacts, or the
        // owner of a personal contact.
        const std::optional<UserRecord> me = callerRecord();
        const bool allowed = me && (me->Rights.CreateContacts() ||
                                    (stored.Contact.OwnerReference != 0 && stored.Contact.OwnerReference == me->UserNumber));
        if (!allowed) {
            if (m_lastError.isEmpty())
                refuse(kNoDeleteContacts, QStringLiteral("Deleting the contact ") + name);
            return false;
        }
    }
    const bool mayTakeLast = IsAdministrator(stored);
    bool lastOne = false;
    bool found = false;
    const bool removed =
        changeKeepingAnAdministrator(mayTakeLast, lastOne, [&] { return m_users->remove(reference, &found); });
    if (lastOne)
        return refuse(kLastAdministrator, QStringLiteral("Deleting the last administrator ") + name);
    if (!removed)
        return false;
    // The entry was there at the first reading, so it has been deleted in between. Nothing is
    // logged and no signal is sent then.
    if (!found) {
        m_lastError = QStringLiteral("The contact is no longer in the Directory.");
        return false;
    }
    if (isUser)
        logChange(kUserDeletedAction, QStringLiteral("User Deleted"), QStringLiteral("User ") + name);
    emit ContactsChanged();
    return true;
}

DirectoryTree::Ptr Directory::ContactCategories()
{
    m_lastError.clear();
    DirectoryTree::Ptr root;
    if (!m_categories->load(&root))
        m_lastError = m_categories->lastError();
    return root;
}

bool Directory::SaveContactCategories(const DirectoryTree &root)
{
    m_lastError.clear();
    if (!m_categories->save(root)) {
        m_lastError = m_categories->lastError();
        return false;
    }
    return true;
}

DirectoryTree::Ptr Directory::WebsiteCategories()
{
    m_lastError.clear();
    DirectoryTree::Ptr root;
    if (!m_websiteCategories->load(&root))
        m_lastError = m_websiteCategories->lastError();
    return root;
}

int16_t Directory::AddWebsiteCategory(const QString &description)
{
    m_lastError.clear();
    const int16_t number = m_websiteCategories->add(description);
    if (number <= 0)
        m_lastError = m_websiteCategories->lastError();
    return number;
}

// Whoever callerAdministers() accepts may set any password without the old one; others may change
// only their own. An empty password takes the password away: an empty hash is stored, and
// verifyPassword refuses an entry without a hash, whatever password is tried.
bool Directory::SetPassword(const DirectoryUser &user, const QString &password, const QString &oldPassword)
{
    m_lastError.clear();
    const QString name = quoted(user.Name());
    if (!callerAdministers()) {
        if (!m_lastError.isEmpty())
            return false;
        const std::optional<UserRecord> me = callerRecord();
        if (!me || me->UserNumber != user.UserNumber())
            return refuse(kNoPasswordRights, QStringLiteral("Changing the password of ") + name);
        // The user's own: the old password first, checked as a login is
        // (a wrong one counts, and slows the next), unless there is none.
        QString stored;
        if (!m_users->passwordHash(me->UserNumber, &stored)) {
            m_lastError = m_users->lastError();
            return false;
        }
        if (!stored.isEmpty()) {
            UserRecord checked;
            const LoginResult old = verifyPassword(me->LoginName, oldPassword, &checked);
            // Failed keeps the error verifyPassword has set. The other answers, a wrong password
            // and a check that came too soon, are both refused as a password that is not correct.
            if (old == LoginResult::Failed)
                return false;
            if (old != LoginResult::LoggedIn)
                return refuse(kWrongOldPassword, QStringLiteral("Changing the password of ") + name);
        }
    }
    QString hash;
    if (!password.isEmpty()) {
        hash = PasswordHash::Hash(password);
        // An empty hash is the sign of a failure but also the stored form of no password, so
        // without this test a failure would take the password away.
        if (hash.isEmpty()) {
            m_lastError = QStringLiteral("The password could not be protected (not enough memory).");
            return false;
        }
    }
    if (!m_users->setPasswordHash(user.UserNumber(), hash)) {
        m_lastError = m_users->lastError();
        return false;
    }
    logChange(kPasswordChangedAction, QStringLiteral("Password Changed"),
              (hash.isEmpty() ? QStringLiteral("Password of %1 taken away") : QStringLiteral("Password of %1 changed"))
                  .arg(name));
    return true;
}

// Searches by the key made from the address, as SaveWebsite makes it, so addresses that give one
// key find one site. The caller's site changes only on a match, and then takes the stored spelling
// of the address.
bool Directory::FindWebsite(Website &site)
{
    m_lastError.clear();
    WebsiteRecord record;
    bool found = false;
    if (!m_websites->findByKey(Website::AddressKey(site.Address()), &record, &found)) {
        m_lastError = m_websites->lastError();
        return false;
    }
    if (!found)
        return false;
    site.m_reference = record.Reference;
    site.m_title = record.Title;
    site.m_address = record.Address;
    site.m_category = record.Category;
    return true;
}

bool Directory::FindWebsite(int32_t reference, Website &site)
{
    m_lastError.clear();
    WebsiteRecord record;
    bool found = false;
    if (!m_websites->findByReference(reference, &record, &found)) {
        m_lastError = m_websites->lastError();
        return false;
    }
    if (!found)
        return false;
    site.m_reference = record.Reference;
    site.m_title = record.Title;
    site.m_address = record.Address;
    site.m_category = record.Category;
    return true;
}

QList<Website> Directory::Websites(int16_t category)
{
    m_lastError.clear();
    QList<WebsiteRecord> records;
    QList<Website> sites;
    if (!m_websites->list(category, &records)) {
        m_lastError = m_websites->lastError();
        return sites;
    }
    for (const WebsiteRecord &record : std::as_const(records)) {
        Website site(record.Address, record.Title);
        site.m_reference = record.Reference;
        site.m_category = record.Category;
        sites << site;
    }
    return sites;
}

QList<std::shared_ptr<DirectoryUser>> Directory::Contacts(int16_t category)
{
    m_lastError.clear();
    QList<UserRecord> records;
    if (!m_users->listContacts(category, &records))
        m_lastError = m_users->lastError();
    // By full name whatever its letter case, then by reference, so the order
    // stays the same from one reading to the next.
    std::stable_sort(records.begin(), records.end(), [](const UserRecord &a, const UserRecord &b) {
        // News Desk and news desk compare equal, so with the numbers 12 and 5 the entry numbered 5
        // comes first.
        const int byName = a.FullName.compare(b.FullName, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.UserNumber < b.UserNumber;
    });
    QList<std::shared_ptr<DirectoryUser>> contacts;
    for (const UserRecord &record : std::as_const(records))
        contacts << makeUser(record);
    return contacts;
}

// Reference 0 adds a site, any other updates the one with that reference. The object takes the
// trimmed texts and the number only after the write has succeeded, so a failed save leaves it as
// it was and a retry still knows whether to add or update. A negative category is saved as 0.
bool Directory::SaveWebsite(Website &site)
{
    m_lastError.clear();
    WebsiteRecord record{site.Reference(), site.Title().trimmed().left(schema::kWebsiteTitleSize),
                         site.Address().trimmed(), std::max<int16_t>(site.Category(), 0)};
    const QString key = Website::AddressKey(record.Address);
    if (record.Address.isEmpty()) {
        m_lastError = QStringLiteral("A web site needs an address.");
        return false;
    }
    if (key.size() > schema::kWebsiteAddressSize) {
        m_lastError = QStringLiteral("A web site's address has at most %1 characters.")
                          .arg(schema::kWebsiteAddressSize - 1);
        return false;
    }
    if (record.Reference == 0) {
        record.Reference = m_websites->insert(record, key);
        if (record.Reference <= 0) {
            m_lastError = m_websites->lastError();
            return false;
        }
    } else {
        bool found = false;
        if (!m_websites->update(record, key, &found)) {
            m_lastError = m_websites->lastError();
            return false;
        }
        if (!found) {
            m_lastError = QStringLiteral("There is no web site with the reference %1.").arg(record.Reference);
            return false;
        }
    }
    site.m_reference = record.Reference;
    site.m_title = record.Title;
    site.m_address = record.Address;
    site.m_category = record.Category;
    return true;
}

LoginResult Directory::failed(const QString &error)
{
    m_lastError = error;
    return LoginResult::Failed;
}

// Logs on without a password when the entry's system account is the one SystemAccount::Current()
// gives. An unknown name, a disabled entry and a different account get the same answer, so the
// caller cannot tell them apart.
LoginResult Directory::LoginUser(const QString &loginName, int32_t application, const QString &productName)
{
    m_lastError.clear();
    UserRecord record;
    bool found = false;
    if (!m_users->find(loginName.trimmed(), &record, &found))
        return failed(m_users->lastError());
    const QString account = SystemAccount::Current();
    // The test for an empty account is needed: without it an entry that names no account would
    // equal an empty current one and be logged on.
    if (!found || record.Disabled || account.isEmpty() || record.SystemAccount != account)
        return LoginResult::PasswordRequired;
    becomeCurrent(record, application, productName);
    return LoginResult::LoggedIn;
}

// The order is fixed: claim the attempt, find the entry, verify, then either log the refusal or
// clear the count. TooSoon comes back before the entry is read, so even the right password does
// not help then. The record may be relied on only after LoggedIn.
LoginResult Directory::verifyPassword(const QString &loginName, const QString &password, UserRecord *record)
{
    m_lastError.clear();
    const QString tried = loginName.trimmed();
    // A run of wrong passwords for the name, on any workstation, holds the
    // next check back; the attempt is counted before the password is looked
    // at, so guesses made at once by several processes share the count.
    const std::optional<LoginFailureStore::Attempt> attempt = m_failures->claimAttempt(tried, services::nowUtc());
    if (!attempt)
        return failed(m_failures->lastError());
    if (!attempt->counted)
        return LoginResult::TooSoon;
    bool found = false;
    if (!m_users->find(tried, record, &found))
        return failed(m_users->lastError());
    QString hash;
    if (found && !m_users->passwordHash(record->UserNumber, &hash))
        return failed(m_users->lastError());
    const bool hasPassword = found && !hash.isEmpty();
    // Verify stands to the left of && so that it runs even for an entry without a password; the
    // other way round, the short circuit would skip it and the answer would come sooner.
    const bool verified = PasswordHash::Verify(hasPassword ? hash : unknownUserHash(), password) && hasPassword;
    // A disabled entry lands here even with the right password; it gets the same answer, and its
    // count of failures is not reset.
    if (!verified || record->Disabled) {
        // Counted whether or not the name is a user's, so the answers and
        // their waits tell nothing about who exists; never the password.
        m_eventLog->WriteEntryFor(tried, kDirectoryApplication, kLoginFailedAction, QStringLiteral("Login Failed"),
                                  QStringLiteral("Wrong password or unknown user %1 (%2 in a row)")
                                      .arg(quoted(tried), QString::number(attempt->failures)),
                                  0);
        return LoginResult::Refused;
    }
    m_failures->reset(tried);
    // A hash made with weaker settings than today's is replaced while the
    // password is at hand; the old one keeps working if that fails.
    if (PasswordHash::NeedsRehash(hash)) {
        const QString stronger = PasswordHash::Hash(password);
        if (!stronger.isEmpty())
            m_users->setPasswordHash(record->UserNumber, stronger);
    }
    return LoginResult::LoggedIn;
}

LoginResult Directory::LoginWithPassword(const QString &loginName, const QString &password, int32_t application,
                                         const QString &productName)
{
    UserRecord record;
    const LoginResult result = verifyPassword(loginName, password, &record);
    if (result == LoginResult::LoggedIn)
        becomeCurrent(record, application, productName);
    return result;
}

// Leaves the logged-on user as it is and sends no signal, but it is a full attempt: a wrong
// password is counted and a right one clears the count.
LoginResult Directory::CheckPassword(const QString &loginName, const QString &password)
{
    UserRecord record;
    return verifyPassword(loginName, password, &record);
}

// A wait that cannot be read gives 0 and sets no error. verifyPassword makes its own claim, so a 0
// here does not promise that the next attempt is accepted.
int Directory::LoginWaitSeconds(const QString &loginName)
{
    return m_failures->waitSeconds(loginName, services::nowUtc()).value_or(0);
}

// The former user is logged out first, so listeners get ContactLogout before ContactLogin, and
// LogoutUser's clearing of the application and product cannot undo the new values. These are set
// before the signal, so a listener finds the new user in place. A caller named as the system stays
// the system through login and logout.
void Directory::becomeCurrent(const UserRecord &record, int32_t application, const QString &productName)
{
    LogoutUser();
    m_currentUser = makeUser(record);
    if (!m_caller.isSystem())
        m_caller = directory::Caller::Person(m_currentUser);
    m_loginApplication = application;
    m_loginProduct = productName;
    emit ContactLogin();
}

// Does nothing with nobody logged on, so a first login sends no ContactLogout. The state is
// cleared before the signal, so a listener already finds nobody logged on.
void Directory::LogoutUser()
{
    if (!m_currentUser)
        return;
    m_currentUser.reset();
    if (!m_caller.isSystem())
        m_caller = directory::Caller::Person(nullptr);
    m_loginApplication = 0;
    m_loginProduct.clear();
    emit ContactLogout();
}

} // namespace directory
