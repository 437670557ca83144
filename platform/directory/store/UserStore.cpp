#include "UserStore.h"

#include "DirectorySchema.h"

#include "database/Connection.h"

namespace directory {

namespace U = schema::Users;
using database::Connection;
using database::Identifier;

namespace {

// The columns every statement reads and writes after the number and the login
// name, in one order.
const QList<Identifier> &detailColumns()
{
    static const QList<Identifier> columns{U::FullName,
                                           U::SystemAccount,
                                           U::Disabled,
                                           U::CartRightsExempt,
                                           U::PersonalAreaFirstCart,
                                           U::PersonalAreaLastCart,
                                           U::DirectoryAdministration,
                                           U::CreateContacts,
                                           U::CreateWebSites,
                                           U::NewsAdministration,
                                           U::CreateStories,
                                           U::CreateBulletins,
                                           U::EditStories,
                                           U::EditBulletins,
                                           U::AudioRights};
    return columns;
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant cartOrNull(int32_t cart)
{
    return cart == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(cart);
}

QVariantList detailValues(const UserRecord &r)
{
    const UserRights &g = r.Rights;
    return {textOrNull(r.FullName),
            textOrNull(r.SystemAccount),
            r.Disabled,
            r.CartRightsExempt,
            cartOrNull(r.CartRights.PersonalAreaFirst()),
            cartOrNull(r.CartRights.PersonalAreaLast()),
            g.DirectoryAdministration(),
            g.CreateContacts(),
            g.CreateWebSites(),
            g.NewsAdministration(),
            g.CreateStories(),
            g.CreateBulletins(),
            g.EditStories(),
            g.EditBulletins(),
            g.AudioRights()};
}

UserRecord readRecord(const database::Query &q)
{
    UserRecord r;
    int c = 0;
    r.UserNumber = q.value(c++).toInt();
    r.LoginName = q.value(c++).toString();
    r.FullName = q.value(c++).toString();
    r.SystemAccount = q.value(c++).toString();
    r.Disabled = q.value(c++).toBool();
    r.CartRightsExempt = q.value(c++).toBool();
    const int32_t first = q.value(c++).toInt();
    const int32_t last = q.value(c++).toInt();
    r.CartRights.setPersonalArea(first, last);
    r.Rights.setDirectoryAdministration(q.value(c++).toBool());
    r.Rights.setCreateContacts(q.value(c++).toBool());
    r.Rights.setCreateWebSites(q.value(c++).toBool());
    r.Rights.setNewsAdministration(q.value(c++).toBool());
    r.Rights.setCreateStories(q.value(c++).toBool());
    r.Rights.setCreateBulletins(q.value(c++).toBool());
    r.Rights.setEditStories(q.value(c++).toBool());
    r.Rights.setEditBulletins(q.value(c++).toBool());
    r.Rights.setAudioRights(q.value(c++).toInt());
    return r;
}

QStringList quoted(const QList<Identifier> &names)
{
    QStringList result;
    for (const Identifier &name : names)
        result << Connection::quote(name);
    return result;
}

} // namespace

UserStore::UserStore(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

int32_t UserStore::insert(const UserRecord &record)
{
    const QStringList columns = QStringList{Connection::quote(U::LoginName)} + quoted(detailColumns());
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    database::Query q = m_connection->query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                                .arg(Connection::quote(U::Table), columns.join(QStringLiteral(", ")),
                                                     marks.join(QStringLiteral(", ")),
                                                     Connection::quote(U::UserNumber)),
                                            QVariantList{record.LoginName} + detailValues(record));
    if (!q.isOk() || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool UserStore::select(const QString &where, const QVariantList &values, QList<UserRecord> *records)
{
    records->clear();
    const QStringList columns =
        QStringList{Connection::quote(U::UserNumber), Connection::quote(U::LoginName)} + quoted(detailColumns());
    database::Query q = m_connection->query(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4")
                                                .arg(columns.join(QStringLiteral(", ")), Connection::quote(U::Table),
                                                     where, Connection::quote(U::LoginName)),
                                            values);
    if (!q.isOk())
        return false;
    while (q.next())
        records->append(readRecord(q));
    return true;
}

bool UserStore::find(const QString &loginName, UserRecord *record, bool *found)
{
    QList<UserRecord> records;
    *found = false;
    if (!select(QStringLiteral("WHERE %1 = ?").arg(Connection::quote(U::LoginName)), {loginName}, &records))
        return false;
    if (!records.isEmpty()) {
        *record = records.first();
        *found = true;
    }
    return true;
}

bool UserStore::find(int32_t userNumber, UserRecord *record, bool *found)
{
    QList<UserRecord> records;
    *found = false;
    if (!select(QStringLiteral("WHERE %1 = ?").arg(Connection::quote(U::UserNumber)), {userNumber}, &records))
        return false;
    if (!records.isEmpty()) {
        *record = records.first();
        *found = true;
    }
    return true;
}

bool UserStore::list(QList<UserRecord> *records)
{
    return select(QString(), {}, records);
}

bool UserStore::update(const UserRecord &record)
{
    QStringList assignments;
    for (const QString &column : quoted(detailColumns()))
        assignments << column + QStringLiteral(" = ?");
    int rows = 0;
    if (!m_connection->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(Connection::quote(U::Table), assignments.join(QStringLiteral(", ")),
                                     Connection::quote(U::UserNumber)),
                            detailValues(record) + QVariantList{record.UserNumber}, &rows))
        return false;
    if (rows == 0) {
        m_connection->setLastError(QStringLiteral("The user is no longer in the Directory."));
        return false;
    }
    return true;
}

bool UserStore::passwordHash(int32_t userNumber, QString *hash)
{
    hash->clear();
    database::Query q = m_connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                .arg(Connection::quote(U::PasswordHash), Connection::quote(U::Table),
                                                     Connection::quote(U::UserNumber)),
                                            {userNumber});
    if (!q.isOk())
        return false;
    if (q.next())
        *hash = q.value(0).toString();
    return true;
}

bool UserStore::setPasswordHash(int32_t userNumber, const QString &hash)
{
    return m_connection->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                  .arg(Connection::quote(U::Table), Connection::quote(U::PasswordHash),
                                       Connection::quote(U::UserNumber)),
                              {textOrNull(hash), userNumber});
}

QString UserStore::lastError() const
{
    return m_connection->lastError();
}

} // namespace directory
