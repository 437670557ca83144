#include "Directory.h"

#include "PasswordHash.h"
#include "SystemAccount.h"
#include "store/DirectorySchema.h"
#include "store/ContactCategoryStore.h"
#include "store/DirectoryTables.h"
#include "store/PreferenceStore.h"
#include "store/UserStore.h"
#include "store/WebsiteStore.h"

#include "database/Connection.h"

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

} // namespace

Directory::Directory(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection)),
      m_users(std::make_unique<UserStore>(m_connection)),
      m_websites(std::make_unique<WebsiteStore>(m_connection)),
      m_categories(std::make_unique<ContactCategoryStore>(m_connection)),
      m_preferences(std::make_shared<PreferenceStore>(m_connection)),
      m_eventLog(std::make_unique<directory::EventLog>(m_connection, this))
{
}

Directory::~Directory() = default;

std::shared_ptr<Directory> Directory::Open(const database::DatabaseAddress &address, QString *error)
{
    QString why;
    std::shared_ptr<database::Connection> connection =
        database::Connection::open(address, database::OpenMode::CreateIfMissing, &why);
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

std::shared_ptr<DirectoryUser> Directory::CreateUser(const QString &loginName, const QString &fullName)
{
    m_lastError.clear();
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
    return makeUser(record);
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
    text = text.trimmed().left(size);
}

} // namespace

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

bool Directory::SaveUser(const DirectoryUser &user)
{
    m_lastError.clear();
    UserRecord record;
    if (!checkedRecord(user, &record))
        return false;
    if (!m_users->update(record)) {
        m_lastError = m_users->lastError();
        return false;
    }
    return true;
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

bool Directory::SaveContact(DirectoryUser &contact)
{
    m_lastError.clear();
    UserRecord record;
    if (!checkedRecord(contact, &record))
        return false;
    if (record.LoginName.size() > schema::kLoginNameSize) {
        m_lastError = QStringLiteral("A login name has 1 to %1 characters.").arg(schema::kLoginNameSize);
        return false;
    }
    if (!record.LoginName.isEmpty()) {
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
    if (record.UserNumber == 0) {
        record.UserNumber = m_users->insert(record);
        if (record.UserNumber <= 0) {
            m_lastError = m_users->lastError();
            return false;
        }
    } else if (!m_users->updateWithLoginName(record)) {
        m_lastError = m_users->lastError();
        return false;
    }
    contact.m_record = record;
    emit ContactsChanged();
    return true;
}

bool Directory::DeleteContact(int32_t reference)
{
    m_lastError.clear();
    if (m_currentUser && m_currentUser->Reference() == reference) {
        m_lastError = QStringLiteral("The user who is logged in cannot be deleted.");
        return false;
    }
    bool found = false;
    if (!m_users->remove(reference, &found)) {
        m_lastError = m_users->lastError();
        return false;
    }
    if (!found) {
        m_lastError = QStringLiteral("The contact is no longer in the Directory.");
        return false;
    }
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

bool Directory::SetPassword(const DirectoryUser &user, const QString &password)
{
    m_lastError.clear();
    QString hash;
    if (!password.isEmpty()) {
        hash = PasswordHash::Hash(password);
        if (hash.isEmpty()) {
            m_lastError = QStringLiteral("The password could not be protected (not enough memory).");
            return false;
        }
    }
    if (!m_users->setPasswordHash(user.UserNumber(), hash)) {
        m_lastError = m_users->lastError();
        return false;
    }
    return true;
}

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
    return true;
}

QList<Website> Directory::Websites()
{
    m_lastError.clear();
    QList<WebsiteRecord> records;
    QList<Website> sites;
    if (!m_websites->list(&records)) {
        m_lastError = m_websites->lastError();
        return sites;
    }
    for (const WebsiteRecord &record : std::as_const(records)) {
        Website site(record.Address, record.Title);
        site.m_reference = record.Reference;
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
        const int byName = a.FullName.compare(b.FullName, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.UserNumber < b.UserNumber;
    });
    QList<std::shared_ptr<DirectoryUser>> contacts;
    for (const UserRecord &record : std::as_const(records))
        contacts << makeUser(record);
    return contacts;
}

bool Directory::SaveWebsite(Website &site)
{
    m_lastError.clear();
    WebsiteRecord record{site.Reference(), site.Title().trimmed().left(schema::kWebsiteTitleSize),
                         site.Address().trimmed()};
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
    return true;
}

LoginResult Directory::failed(const QString &error)
{
    m_lastError = error;
    return LoginResult::Failed;
}

LoginResult Directory::LoginUser(const QString &loginName, int32_t application, const QString &productName)
{
    m_lastError.clear();
    UserRecord record;
    bool found = false;
    if (!m_users->find(loginName.trimmed(), &record, &found))
        return failed(m_users->lastError());
    const QString account = SystemAccount::Current();
    if (!found || record.Disabled || account.isEmpty() || record.SystemAccount != account)
        return LoginResult::PasswordRequired;
    becomeCurrent(record, application, productName);
    return LoginResult::LoggedIn;
}

LoginResult Directory::verifyPassword(const QString &loginName, const QString &password, UserRecord *record)
{
    m_lastError.clear();
    bool found = false;
    if (!m_users->find(loginName.trimmed(), record, &found))
        return failed(m_users->lastError());
    QString hash;
    if (found && !m_users->passwordHash(record->UserNumber, &hash))
        return failed(m_users->lastError());
    const bool hasPassword = found && !hash.isEmpty();
    const bool verified = PasswordHash::Verify(hasPassword ? hash : unknownUserHash(), password) && hasPassword;
    if (!verified || record->Disabled)
        return LoginResult::Refused;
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

LoginResult Directory::CheckPassword(const QString &loginName, const QString &password)
{
    UserRecord record;
    return verifyPassword(loginName, password, &record);
}

void Directory::becomeCurrent(const UserRecord &record, int32_t application, const QString &productName)
{
    LogoutUser();
    m_currentUser = makeUser(record);
    m_loginApplication = application;
    m_loginProduct = productName;
    emit ContactLogin();
}

void Directory::LogoutUser()
{
    if (!m_currentUser)
        return;
    m_currentUser.reset();
    m_loginApplication = 0;
    m_loginProduct.clear();
    emit ContactLogout();
}

} // namespace directory
