/*
 * Carries directory entries between UserRecord and the rows of the users table. The column lists
 * at the top fix an order that writtenValues() and readRecord() follow by position, so the three
 * must change together. The finds and lists all go through select(), and both updates through
 * write(). The password hash has methods of its own and is never part of a record read or written.
 * remove() opens a transaction when the caller has none, whereas holdForChange() relies on the
 * caller's.
 */
#include "UserStore.h"

#include "DirectorySchema.h"

#include "database/Connection.h"

namespace directory {

namespace U = schema::Users;
using database::Connection;
using database::Identifier;

namespace {

// The columns every read brings after the number and the login name.
const QList<Identifier> &nameColumns()
{
    // The order is binding: readRecord() takes these at positions 2 to 4, and writtenValues()
    // starts with them.
    static const QList<Identifier> columns{U::FullName, U::Category, U::OwnerReference};
    return columns;
}

// The login side of an entry, in one order.
const QList<Identifier> &loginColumns()
{
    // A column added here needs its value at the same place in writtenValues() and its read at the
    // same place in readRecord(). The last one is read as a number, the other rights as booleans.
    static const QList<Identifier> columns{U::SystemAccount,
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
                                           U::SaveSharedInstantCarts,
                                           U::AudioRights};
    return columns;
}

// The contact's details, in one order.
const QList<Identifier> &contactColumns()
{
    // The category and the owner are missing here because nameColumns() brings them with every
    // read.
    static const QList<Identifier> columns{U::JobTitle, U::Company,  U::Address, U::Telephone1, U::Telephone2,
                                           U::Fax,      U::Mobile,   U::EMail1,  U::EMail2,     U::EMail3,
                                           U::Website1, U::Website2};
    return columns;
}

// What every write stores after the number and the login name.
QList<Identifier> writtenColumns()
{
    // Gives 3 + 15 + 12 = 30 columns, which writtenValues() must match one for one.
    return nameColumns() + loginColumns() + contactColumns();
}

// Stores empty text as a typed NULL. For login names list() depends on it, since it tells users
// from mere contacts by IS NOT NULL. Reading turns the NULL back into an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Cart 0 stands for no cart and is stored as NULL; readRecord() gets 0 back, because toInt() of a
// null value is 0.
QVariant cartOrNull(int32_t cart)
{
    return cart == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(cart);
}

// The values for writtenColumns(), in the same order. They are bound by position, so a value out
// of place would land in its neighbour's column. The category and the owner are stored as they
// are, 0 included, unlike the two cart ends.
QVariantList writtenValues(const UserRecord &r)
{
    const UserRights &g = r.Rights;
    const ContactDetails &d = r.Contact;
    return {textOrNull(r.FullName),
            int(d.Category),
            d.OwnerReference,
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
            g.SaveSharedInstantCarts(),
            g.AudioRights(),
            textOrNull(d.JobTitle),
            textOrNull(d.Company),
            textOrNull(d.Address),
            textOrNull(d.Telephone1),
            textOrNull(d.Telephone2),
            textOrNull(d.Fax),
            textOrNull(d.Mobile),
            textOrNull(d.EMail1),
            textOrNull(d.EMail2),
            textOrNull(d.EMail3),
            textOrNull(d.Website1),
            textOrNull(d.Website2)};
}

// The number and the login name come first, then the name columns, so optional parts begin at
// position 5. The contact columns start there when only kReadDetails is asked for, and at 5 + 15 =
// 20 when the login columns come before them.
QList<Identifier> readColumns(int parts)
{
    QList<Identifier> columns = QList<Identifier>{U::UserNumber, U::LoginName} + nameColumns();
    if (parts & kReadLogin)
        columns += loginColumns();
    if (parts & kReadDetails)
        columns += contactColumns();
    return columns;
}

// Reads the current row by walking one position counter through the columns of readColumns().
// `parts` must be the value the query was built with, or the fields are taken from the wrong
// columns.
UserRecord readRecord(const database::Query &q, int parts)
{
    UserRecord r;
    // Kept so that a holder can tell a field that was not read from one that is really empty.
    r.Parts = parts;
    int c = 0;
    r.UserNumber = q.value(c++).toInt();
    r.LoginName = q.value(c++).toString();
    r.FullName = q.value(c++).toString();
    r.Contact.Category = static_cast<int16_t>(q.value(c++).toInt());
    r.Contact.OwnerReference = q.value(c++).toInt();
    if (parts & kReadLogin) {
        r.SystemAccount = q.value(c++).toString();
        r.Disabled = q.value(c++).toBool();
        r.CartRightsExempt = q.value(c++).toBool();
        // Read in two statements because the order in which one call's arguments are evaluated is
        // not fixed; with both increments inside the call, first and last could change places.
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
        r.Rights.setSaveSharedInstantCarts(q.value(c++).toBool());
        r.Rights.setAudioRights(q.value(c++).toInt());
    }
    if (parts & kReadDetails) {
        ContactDetails &d = r.Contact;
        // This list must keep the order of contactColumns(), since only the counter ties a field
        // to its column.
        for (QString *text : {&d.JobTitle, &d.Company, &d.Address, &d.Telephone1, &d.Telephone2, &d.Fax, &d.Mobile,
                              &d.EMail1, &d.EMail2, &d.EMail3, &d.Website1, &d.Website2})
            *text = q.value(c++).toString();
    }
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
    // The login name leads both the columns and the values below, giving 31 of each, and one mark
    // is made per column.
    const QStringList columns = QStringList{Connection::quote(U::LoginName)} + quoted(writtenColumns());
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // RETURNING hands back the number the database gave the row within the same statement, so no
    // second query has to look for it.
    database::Query q = m_connection->query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                                .arg(Connection::quote(U::Table), columns.join(QStringLiteral(", ")),
                                                     marks.join(QStringLiteral(", ")),
                                                     Connection::quote(U::UserNumber)),
                                            QVariantList{textOrNull(record.LoginName)} + writtenValues(record));
    if (!q.isOk() || !q.next())
        return 0;
    return q.value(0).toInt();
}

// The one reader behind the finds and the lists. `where` goes into the statement as text, so it
// may hold only quoted column names and question marks, with the data in `values`; an empty one
// reads the whole table. The list is emptied first, so a failure leaves no older records in it.
bool UserStore::select(const QString &where, const QVariantList &values, QList<UserRecord> *records, int parts)
{
    records->clear();
    const QStringList columns = quoted(readColumns(parts));
    database::Query q = m_connection->query(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4")
                                                .arg(columns.join(QStringLiteral(", ")), Connection::quote(U::Table),
                                                     where, Connection::quote(U::LoginName)),
                                            values);
    if (!q.isOk())
        return false;
    while (q.next())
        records->append(readRecord(q, parts));
    return true;
}

// A false return means the query failed; true with `found` false means there is no such entry. In
// both cases `record` keeps what it held.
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

// With fewer `parts` the record carries defaults for the rest, which matters before it is handed
// to update(); see write().
bool UserStore::find(int32_t userNumber, UserRecord *record, bool *found, int parts)
{
    QList<UserRecord> records;
    *found = false;
    if (!select(QStringLiteral("WHERE %1 = ?").arg(Connection::quote(U::UserNumber)), {userNumber}, &records,
                parts))
        return false;
    if (!records.isEmpty()) {
        *record = records.first();
        *found = true;
    }
    return true;
}

bool UserStore::list(QList<UserRecord> *records)
{
    // Contacts who cannot log in have a NULL login name through textOrNull(), which keeps them
    // out.
    return select(QStringLiteral("WHERE %1 IS NOT NULL").arg(Connection::quote(U::LoginName)), {}, records);
}

bool UserStore::listContacts(int16_t category, QList<UserRecord> *records)
{
    // Without a category the entries of users come too, as no condition is set. Either way only
    // the details are read, so the rights and flags in these records are defaults, not the stored
    // ones.
    if (category <= 0)
        return select(QString(), {}, records, kReadDetails);
    return select(QStringLiteral("WHERE %1 = ?").arg(Connection::quote(U::Category)), {int(category)}, records,
                  kReadDetails);
}

bool UserStore::update(const UserRecord &record)
{
    return write(record, false);
}

bool UserStore::updateWithLoginName(const UserRecord &record)
{
    return write(record, true);
}

// Writes all 30 columns whatever record.Parts says. A record read with kReadDetails alone would
// therefore overwrite the stored account, flags and rights with defaults; pass one read with
// kReadAll.
bool UserStore::write(const UserRecord &record, bool withLoginName)
{
    QList<Identifier> columns = writtenColumns();
    QVariantList values = writtenValues(record);
    // Put in front of both lists so that each value still meets its own column.
    if (withLoginName) {
        columns.prepend(U::LoginName);
        values.prepend(textOrNull(record.LoginName));
    }
    QStringList assignments;
    for (const QString &column : quoted(columns))
        assignments << column + QStringLiteral(" = ?");
    int rows = 0;
    // The user number is bound last because its mark, in the WHERE clause, follows all the
    // assignments.
    if (!m_connection->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(Connection::quote(U::Table), assignments.join(QStringLiteral(", ")),
                                     Connection::quote(U::UserNumber)),
                            values + QVariantList{record.UserNumber}, &rows))
        return false;
    // An update that matches no row is no error to the database, so the failure and its text are
    // made here.
    if (rows == 0) {
        m_connection->setLastError(QStringLiteral("The user is no longer in the Directory."));
        return false;
    }
    return true;
}

// An empty hash with a true return covers both a user without a password and a number with no
// entry; only false means the query failed.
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
    // An empty hash is stored as NULL, which passwordHash() reads back as empty. No row count is
    // asked for, so an unknown number also succeeds.
    return m_connection->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                  .arg(Connection::quote(U::Table), Connection::quote(U::PasswordHash),
                                       Connection::quote(U::UserNumber)),
                              {textOrNull(hash), userNumber});
}

bool UserStore::remove(int32_t userNumber, bool *found)
{
    namespace P = schema::UserPreferences;
    namespace R = schema::UserReadStories;
    *found = false;
    // Only a transaction begun here is committed or rolled back here; one the caller opened is
    // left for the caller to end, after a failure too.
    const bool own = !m_connection->inTransaction();
    if (own && !m_connection->beginTransaction())
        return false;
    int rows = 0;
    // The chain stops at the first statement that fails. Only the last one fills `rows`, so a
    // user's preferences and read stories do not count towards `found`.
    const bool removed =
        m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Connection::quote(P::Table), Connection::quote(P::UserNumber)),
                           {userNumber})
        && m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Connection::quote(R::Table), Connection::quote(R::UserNumber)),
                              {userNumber})
        && m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Connection::quote(U::Table), Connection::quote(U::UserNumber)),
                              {userNumber}, &rows);
    if (!removed) {
        if (own) {
            // Saved across the rollback, which uses the same connection and could replace the
            // reason the caller needs to see.
            const QString error = m_connection->lastError();
            m_connection->rollback();
            m_connection->setLastError(error);
        }
        return false;
    }
    // `found` is set only after the commit, so a removal that did not take effect is not reported
    // as one.
    if (own && !m_connection->commit())
        return false;
    *found = rows > 0;
    return true;
}

bool UserStore::holdForChange()
{
    // PostgreSQL takes LOCK TABLE only inside a transaction block and holds the lock until that
    // ends. Call this after beginning the transaction and before administrators(), so the count
    // cannot change before the write that depends on it.
    if (m_connection->engine() != database::Engine::PostgreSQL)
        return true;
    // Self-exclusive, and readers go on: only another such change waits.
    return m_connection->exec(
        QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(Connection::quote(U::Table)));
}

std::optional<int> UserStore::administrators()
{
    // Of three administrators, one disabled and one without a login name, this counts 1. A failed
    // query answers nothing instead of 0, so it cannot be mistaken for having no administrator.
    database::Query q = m_connection->query(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND %2 <> '' AND %3 = ? AND %4 = ?")
            .arg(Connection::quote(U::Table), Connection::quote(U::LoginName), Connection::quote(U::Disabled),
                 Connection::quote(U::DirectoryAdministration)),
        {false, true});
    if (!q.isOk() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

std::optional<bool> UserStore::anyUser()
{
    database::Query q = m_connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL AND %3 <> '' LIMIT 1")
                                                .arg(Connection::quote(U::UserNumber), Connection::quote(U::Table),
                                                     Connection::quote(U::LoginName)));
    if (!q.isOk())
        return std::nullopt;
    const bool any = q.next();
    // No row can mean an empty result or a read that broke off; readFailed() tells them apart, so
    // a failure is not taken for a directory without users.
    if (!any && q.readFailed())
        return std::nullopt;
    return any;
}

QString UserStore::lastError() const
{
    return m_connection->lastError();
}

} // namespace directory
