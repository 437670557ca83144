#pragma once
// The rows behind the directory's entries: who they are, their contact
// details, and for users their rights, personal edit area and password
// hashes. Values travel as bound values; login names match whatever their
// letter case. Each call answers success or failure; lastError() says why.

#include "directory/UserCartRights.h"
#include "directory/UserRights.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace database {
class Connection;
}

namespace directory {

// How to reach a contact, and where the contact belongs.
struct ContactDetails {
    QString JobTitle;
    QString Company;
    int16_t Category = 0; // a contact category's item number; 0 or less: none
    QString Address;
    QString Telephone1;
    QString Telephone2;
    QString Fax;
    QString Mobile;
    QString EMail1;
    QString EMail2;
    QString EMail3;
    QString Website1;
    QString Website2;
    int32_t OwnerReference = 0; // the user whose personal contact it is; 0 for nobody's

    bool operator==(const ContactDetails &) const = default;
};

// What a read brings besides the number, the names, the category and the
// owner, which every read brings.
enum UserReadPart : int {
    kReadDetails = 1, // the contact's details
    kReadLogin = 2,   // the account, flags, rights and personal edit area
    kReadAll = kReadDetails | kReadLogin,
};

// An entry as stored, without the password hash. An empty login name is a
// contact who cannot log in.
struct UserRecord {
    int32_t UserNumber = 0;
    QString LoginName;
    QString FullName;
    QString SystemAccount;
    bool Disabled = false;
    bool CartRightsExempt = false;
    UserRights Rights;
    UserCartRights CartRights;
    ContactDetails Contact;
    // The UserReadPart bits this record was read with; the parts not read
    // hold their defaults.
    int Parts = kReadAll;
};

class UserStore {
public:
    explicit UserStore(std::shared_ptr<database::Connection> connection);

    // Adds the entry; its new number, or 0 on failure.
    int32_t insert(const UserRecord &record);
    // `found` says whether there is such an entry; `parts` (UserReadPart)
    // what is read beyond the names.
    bool find(const QString &loginName, UserRecord *record, bool *found);
    bool find(int32_t userNumber, UserRecord *record, bool *found, int parts = kReadAll);
    // Every user (entry with a login name), by login name.
    bool list(QList<UserRecord> *records);
    // Every entry of a contact category with its details, or every entry
    // when `category` is 0 or less.
    bool listContacts(int16_t category, QList<UserRecord> *records);
    // Writes everything but the number, the login name and the password.
    bool update(const UserRecord &record);
    // Writes the login name too.
    bool updateWithLoginName(const UserRecord &record);

    // Removes the entry with its preferences and read stories; `found` says
    // whether there was one. In a transaction of its own, or in the
    // caller's when one is open.
    bool remove(int32_t userNumber, bool *found);

    // Inside a transaction: keeps every other workstation's change of the
    // users out until it ends (SQLite's write lock does so from its start),
    // so a check of the administrators and the write it allows are one step.
    bool holdForChange();
    // The enabled users with a login name who may administer the directory.
    std::optional<int> administrators();
    // Whether any entry has a login name.
    std::optional<bool> anyUser();

    // The stored hash; "" when the user has no password.
    bool passwordHash(int32_t userNumber, QString *hash);
    // "" removes the password.
    bool setPasswordHash(int32_t userNumber, const QString &hash);

    QString lastError() const;

private:
    bool select(const QString &where, const QVariantList &values, QList<UserRecord> *records, int parts = kReadAll);
    bool write(const UserRecord &record, bool withLoginName);

    std::shared_ptr<database::Connection> m_connection;
};

} // namespace directory
