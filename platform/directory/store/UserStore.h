#pragma once
// The rows behind the directory's users: who they are, their rights, their
// personal edit area and their password hashes. Values travel as bound
// values; login names match whatever their letter case. Each call answers
// success or failure; lastError() says why.

#include "directory/UserCartRights.h"
#include "directory/UserRights.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
}

namespace directory {

// A user as stored, without the password hash.
struct UserRecord {
    int32_t UserNumber = 0;
    QString LoginName;
    QString FullName;
    QString SystemAccount;
    bool Disabled = false;
    bool CartRightsExempt = false;
    UserRights Rights;
    UserCartRights CartRights;
};

class UserStore {
public:
    explicit UserStore(std::shared_ptr<database::Connection> connection);

    // Adds the user; its new number, or 0 on failure.
    int32_t insert(const UserRecord &record);
    // `found` says whether there is such a user.
    bool find(const QString &loginName, UserRecord *record, bool *found);
    bool find(int32_t userNumber, UserRecord *record, bool *found);
    // Every user, by login name.
    bool list(QList<UserRecord> *records);
    // Writes everything but the number, the login name and the password.
    bool update(const UserRecord &record);

    // The stored hash; "" when the user has no password.
    bool passwordHash(int32_t userNumber, QString *hash);
    // "" removes the password.
    bool setPasswordHash(int32_t userNumber, const QString &hash);

    QString lastError() const;

private:
    bool select(const QString &where, const QVariantList &values, QList<UserRecord> *records);

    std::shared_ptr<database::Connection> m_connection;
};

} // namespace directory
