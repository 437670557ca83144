/*
 * Keeps each cart as one row of the Carts table with child rows for its actions and its log, and
 * turns them into an HDItem and back. A write first takes the cart's row through lockRow, then
 * checks the writer's claim, updates the chosen field groups, drops the claim and commits. write
 * does all of this itself, while writeLocked leaves the transaction, the lock and the claim check
 * to its caller. What went wrong stays in m_lastError and m_lastFailure, put there by fail for a
 * database error and by refuse for an answer decided here.
 */
#include "audiostore/Catalogue.h"

#include "audiostore/CartClaims.h"
#include "audiostore/CartField.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreSchema.h"

#include "database/Connection.h"
#include "database/Transaction.h"

#include <QTimeZone>

namespace audiostore {

namespace C = schema::Carts;
namespace A = schema::CartActions;
namespace L = schema::CartLog;

namespace {

// A value as the catalogue keeps it: texts cut to their column.
QVariant columnValue(const CartFieldInfo &info, const HDItem &item)
{
    const QVariant value = item.value(info.field);
    // A text whose size is 0 or less has no limit here and goes in whole. With a size of 50, a
    // text of 60 characters loses its last 10.
    if (info.kind == CartValueKind::Text && info.size > 0)
        return value.toString().left(info.size);
    return value;
}

} // namespace

Catalogue::Catalogue(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

// Copies the connection's current error, so it belongs straight after the statement that failed,
// before another one can change it. The constant false lets a caller end with `return fail()`.
bool Catalogue::fail()
{
    m_lastError = m_connection->lastError();
    m_lastFailure = m_connection->lastFailure();
    return false;
}

// Setting the kind to None also clears what an earlier database failure left there, so a caller
// does not take this refusal for, say, a lost connection.
bool Catalogue::refuse(const QString &why)
{
    m_lastError = why;
    m_lastFailure = database::FailureKind::None;
    return false;
}

// Only the cart number is tested, so a bare row made by lockRow counts as found within its
// transaction. `found` is set only when the query ran; look at the return value first.
bool Catalogue::exists(const QString &cart, bool *found)
{
    database::Query query = m_connection->query(QStringLiteral("SELECT 1 FROM ") + m_connection->quote(C::Table) +
                                                    QStringLiteral(" WHERE ") + m_connection->quote(C::Cart) +
                                                    QStringLiteral("=?"),
                                                {cart});
    if (!query.isOk())
        return fail();
    *found = query.next();
    return true;
}

// The cart is built in a local object and copied out only once its row, actions and log have all
// been read, so a failure halfway leaves the caller's item and identity as they were. `found` may
// already be true by then, so it means something only when the method returns true.
bool Catalogue::read(const QString &cart, HDItem &item, bool *found, QString *identity)
{
    // Three fixed columns come first and the CartFields() columns after them. The loop that picks
    // up the values starts at index 3 and walks the same table, so a fixed column added here must
    // move that start as well.
    QStringList columns{m_connection->quote(C::Created), m_connection->quote(C::LastModified),
                        m_connection->quote(C::FileIdentity)};
    for (const CartFieldInfo &info : CartFields())
        columns << m_connection->quote(info.column);
    database::Query query = m_connection->query(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                                    QStringLiteral(" FROM ") + m_connection->quote(C::Table) +
                                                    QStringLiteral(" WHERE ") + m_connection->quote(C::Cart) +
                                                    QStringLiteral("=?"),
                                                {cart});
    if (!query.isOk())
        return fail();
    *found = query.next();
    if (!*found)
        return true;
    HDItem read;
    read.setReference(cart);
    QDateTime created = query.dateValue(0);
    QDateTime modified = query.dateValue(1);
    // setTimeZone relabels the time without shifting it: a stored 14:00 stays 14:00 and now counts
    // as UTC. toUTC() would shift the hour if the time arrived marked as local.
    created.setTimeZone(QTimeZone::utc());
    modified.setTimeZone(QTimeZone::utc());
    read.setCreatedUtc(created);
    read.setLastModifiedUtc(modified);
    const QString readIdentity = query.value(2).toString();
    int column = 3;
    for (const CartFieldInfo &info : CartFields())
        read.setValue(info.field, CartFieldValue(info, query.value(column++)));
    if (!readActions(cart, read) || !readLog(cart, read))
        return false;
    item = read;
    if (identity)
        *identity = readIdentity;
    return true;
}

// Fills the actions of an item that read has just made. Each row names its own detail set and
// point, so the query needs no order, and a point without a row keeps what the new item has.
bool Catalogue::readActions(const QString &cart, HDItem &item)
{
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + m_connection->quote(A::DetailSet) + QLatin1Char(',') + m_connection->quote(A::Point) +
            QLatin1Char(',') + m_connection->quote(A::Command) + QLatin1Char(',') + m_connection->quote(A::HardwareLine) +
            QLatin1Char(',') + m_connection->quote(A::HardwareType) + QStringLiteral(" FROM ") +
            m_connection->quote(A::Table) + QStringLiteral(" WHERE ") + m_connection->quote(A::Cart) + QStringLiteral("=?"),
        {cart});
    if (!query.isOk())
        return fail();
    while (query.next()) {
        const int set = query.value(0).toInt();
        const int point = query.value(1).toInt();
        // Set and point choose the action inside the item, so a row outside sets 1 to 3 or points
        // 0 to kTimingPointCount - 1 is skipped without failing the read. These are the ranges
        // writeActions goes through. A null set reads as 0 and is skipped too.
        if (set < 1 || set > 3 || point < 0 || point >= kTimingPointCount)
            continue;
        const auto action = item.Action(static_cast<ActionPoint>(point), set);
        action->setCommand(query.value(2).toString());
        action->setHardwareLine(query.value(3).toInt());
        action->setHardwareType(query.value(4).toInt());
    }
    return true;
}

bool Catalogue::readLog(const QString &cart, HDItem &item)
{
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + m_connection->quote(L::EntryDate) + QLatin1Char(',') +
            m_connection->quote(L::EntryText) + QStringLiteral(" FROM ") + m_connection->quote(L::Table) +
            QStringLiteral(" WHERE ") + m_connection->quote(L::Cart) + QStringLiteral("=? ORDER BY ") +
            m_connection->quote(L::Entry),
        {cart});
    if (!query.isOk())
        return fail();
    // The item's log is emptied first, so it ends up with the stored entries alone, in the order
    // of the entry numbers that writeLog gave them.
    item.ClearLog();
    while (query.next()) {
        QDateTime date = query.dateValue(0);
        // An entry without a valid date is kept: writeLog stores a null for it, and the invalid
        // date goes back into the item with its text. For a valid date only the label changes, not
        // the clock reading.
        if (date.isValid())
            date.setTimeSpec(Qt::LocalTime); // entries keep the local time they were given
        item.AddLogEntry(date, query.value(1).toString());
    }
    return true;
}

// Needs an open transaction, since the lock and a bare row made here last only as long as it does.
// The insert comes before the select so that two writers of a missing cart cannot both find
// nothing and go on: the cart number's unique key lets one insert through, and the other then
// meets that row.
bool Catalogue::lockRow(const QString &cart, bool *existed)
{
    const QString insert = QStringLiteral("INSERT INTO ") + m_connection->quote(C::Table) + QStringLiteral(" (") +
                           m_connection->quote(C::Cart) + QStringLiteral(") VALUES (?) ON CONFLICT DO NOTHING");
    // On the server the row lock waits for a writer that holds the row; the
    // file database's write lock already holds everything.
    const QString lock = QStringLiteral("SELECT 1 FROM ") + m_connection->quote(C::Table) + QStringLiteral(" WHERE ") +
                         m_connection->quote(C::Cart) + QStringLiteral("=?") +
                         (m_connection->engine() == database::Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE")
                                                                                  : QString());
    // A row deleted between the two statements is made anew: a few rounds.
    for (int round = 0; round < 8; ++round) {
        int rows = 0;
        if (!m_connection->exec(insert, {cart}, &rows))
            return fail();
        // A row inserted here means that the cart had none. The transaction holds its own new row
        // already, so no further lock is needed.
        if (rows > 0) {
            *existed = false;
            return true;
        }
        // An insert that met an existing row has not locked it; this select does. If it finds
        // nothing, the row was deleted in between and the next round tries the insert again.
        database::Query held = m_connection->query(lock, {cart});
        if (!held.isOk())
            return fail();
        if (held.next()) {
            *existed = true;
            return true;
        }
    }
    return refuse(QStringLiteral("The row of cart %1 kept changing").arg(cart));
}

// `existed` must be lockRow's answer, taken before the bare row was made. A claim stands for a
// cart given out as empty, so a claim this object still holds on a cart that already had a row
// shows that someone else filled it. The object's own earlier write does not count, because
// writeLocked drops the claim in the same transaction that fills the row. Without claims or an
// earlier row nothing can be broken.
bool Catalogue::claimBroken(const QString &cart, bool existed, bool *broken)
{
    *broken = false;
    if (!existed || !m_claims)
        return true;
    if (!m_claims->heldByMe(cart, broken)) {
        return refuse(m_claims->lastError());
    }
    return true;
}

Catalogue::WriteResult Catalogue::write(const QString &cart, const HDItem &item, int32_t groups,
                                        const QDateTime &nowUtc, bool allowCreate, bool *created,
                                        const std::optional<QString> &identity)
{
    if (created)
        *created = false;
    // Each return before the commit leaves this transaction uncommitted, and the bare row that
    // lockRow may have made has to go with it.
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen()) {
        fail();
        return WriteResult::Failed;
    }
    bool existed = false;
    if (!lockRow(cart, &existed))
        return WriteResult::Failed;
    // The check can only come after lockRow, which is what finds out, under the lock, whether the
    // cart had a row.
    if (!existed && !allowCreate) {
        refuse(QStringLiteral("Cart %1 is empty").arg(cart));
        return WriteResult::NotFound;
    }
    bool broken = false;
    if (!claimBroken(cart, existed, &broken))
        return WriteResult::Failed;
    if (broken) {
        refuse(QStringLiteral("Cart %1 was filled by another workstation after it was given out").arg(cart));
        return WriteResult::ClaimBroken;
    }
    if (!writeLocked(cart, item, groups, nowUtc, existed, identity))
        return WriteResult::Failed;
    if (!transaction.commit()) {
        fail();
        return WriteResult::Failed;
    }
    // Set after the commit, so true means that the new row is really stored. The other ways out
    // keep the false from the start.
    if (created)
        *created = !existed;
    return WriteResult::Written;
}

// The caller holds the transaction and the row lock and has to roll back when this returns false,
// since the row may be updated by then and its actions or log only half replaced.
bool Catalogue::writeLocked(const QString &cart, const HDItem &item, int32_t groups, const QDateTime &nowUtc,
                            bool existed, const std::optional<QString> &identity)
{
    QStringList assignments;
    QVariantList values;
    for (const CartFieldInfo &info : CartFields()) {
        // A field whose group is not asked for is left out of the statement and keeps its stored
        // value. Assignments and values grow in step because the placeholders are bound by
        // position.
        if (!(groups & info.group))
            continue;
        assignments << m_connection->quote(info.column) + QStringLiteral("=?");
        values << columnValue(info, item);
    }
    // Times go in as their UTC fields; a new row (made bare by the lock) is
    // created now.
    const QDateTime stamp = nowUtc.toUTC();
    // Set whatever the groups are, so the SET list is never empty, even when `groups` is 0.
    assignments << m_connection->quote(C::LastModified) + QStringLiteral("=?");
    values << stamp;
    // Until this is set the row has no creation time, which is how summariesBetween and
    // titledBetween tell a bare row and leave it out.
    if (!existed) {
        assignments << m_connection->quote(C::Created) + QStringLiteral("=?");
        values << stamp;
    }
    // Without an identity the stored one stays as it is, so a write of details alone does not
    // unlink the row from its file.
    if (identity) {
        assignments << m_connection->quote(C::FileIdentity) + QStringLiteral("=?");
        values << identity->left(schema::kNameSize);
    }
    // Bound last, for the placeholder in the WHERE clause that follows all the assignments.
    values << cart;
    if (!m_connection->exec(QStringLiteral("UPDATE ") + m_connection->quote(C::Table) + QStringLiteral(" SET ") +
                                assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
                                m_connection->quote(C::Cart) + QStringLiteral("=?"),
                            values))
        return fail();
    // Actions and log live in their own tables and are replaced whole, each only when its bit is
    // set; otherwise their rows are not touched.
    if ((groups & cfgActions) && !writeActions(cart, item))
        return false;
    if ((groups & cfgLog) && !writeLog(cart, item))
        return false;
    // The cart this object was given is filled.
    if (m_claims && !m_claims->dropMine(cart)) {
        // A claim left behind would make claimBroken refuse this object's next write of the cart,
        // so a failed drop fails the whole write.
        return refuse(m_claims->lastError());
    }
    return true;
}

// Leaves the last-modified time alone. The number of rows changed is not asked for, so true does
// not show that the cart has a row.
bool Catalogue::setFileIdentity(const QString &cart, const QString &identity)
{
    return m_connection->exec(QStringLiteral("UPDATE ") + m_connection->quote(C::Table) + QStringLiteral(" SET ") +
                                  m_connection->quote(C::FileIdentity) + QStringLiteral("=? WHERE ") +
                                  m_connection->quote(C::Cart) + QStringLiteral("=?"),
                              {identity.left(schema::kNameSize), cart}) ||
           fail();
}

// Deletes and inserts anew, so an action emptied in the item also loses its row. Only the caller's
// transaction keeps the old actions if an insert fails.
bool Catalogue::writeActions(const QString &cart, const HDItem &item)
{
    if (!m_connection->exec(QStringLiteral("DELETE FROM ") + m_connection->quote(A::Table) + QStringLiteral(" WHERE ") +
                                m_connection->quote(A::Cart) + QStringLiteral("=?"),
                            {cart}))
        return fail();
    const QString insert = QStringLiteral("INSERT INTO ") + m_connection->quote(A::Table) + QStringLiteral(" (") +
                           m_connection->quote(A::Cart) + QLatin1Char(',') + m_connection->quote(A::DetailSet) +
                           QLatin1Char(',') + m_connection->quote(A::Point) + QLatin1Char(',') +
                           m_connection->quote(A::Command) + QLatin1Char(',') + m_connection->quote(A::HardwareLine) +
                           QLatin1Char(',') + m_connection->quote(A::HardwareType) + QStringLiteral(") VALUES (?,?,?,?,?,?)");
    for (int set = 1; set <= 3; ++set) {
        for (int point = 0; point < kTimingPointCount; ++point) {
            const auto action = item.Action(static_cast<ActionPoint>(point), set);
            // An empty action gets no row. readActions then leaves that point as a new item has
            // it, so most carts need few rows here.
            if (action->isEmpty())
                continue;
            if (!m_connection->exec(insert, {cart, set, point, action->Command().left(schema::kNameSize),
                                             action->HardwareLine(), action->HardwareType()}))
                return fail();
        }
    }
    return true;
}

bool Catalogue::writeLog(const QString &cart, const HDItem &item)
{
    if (!m_connection->exec(QStringLiteral("DELETE FROM ") + m_connection->quote(L::Table) + QStringLiteral(" WHERE ") +
                                m_connection->quote(L::Cart) + QStringLiteral("=?"),
                            {cart}))
        return fail();
    const QString insert = QStringLiteral("INSERT INTO ") + m_connection->quote(L::Table) + QStringLiteral(" (") +
                           m_connection->quote(L::Cart) + QLatin1Char(',') + m_connection->quote(L::Entry) +
                           QLatin1Char(',') + m_connection->quote(L::EntryDate) + QLatin1Char(',') +
                           m_connection->quote(L::EntryText) + QStringLiteral(") VALUES (?,?,?,?)");
    // Log entries count from 1, and the number is stored with the entry because readLog sorts by
    // it. Deleting the old rows first frees the numbers for reuse.
    for (int n = 1; n <= item.LogEntryCount(); ++n) {
        const QDateTime date = item.LogEntryDate(n);
        // The date is bound without toUTC(), unlike the row's own times, which fits readLog taking
        // the clock reading as local. An invalid date becomes a null that still carries the
        // date-time type.
        if (!m_connection->exec(insert, {cart, n, date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDateTime)),
                                         item.LogEntryText(n)}))
            return fail();
    }
    return true;
}

// Clears the three tables in one transaction, so no actions or log stay behind for a later cart of
// the same number. Removing a cart that has no rows succeeds.
bool Catalogue::remove(const QString &cart)
{
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen())
        return fail();
    // One statement text serves all three tables, which relies on the cart column having the name
    // C::Cart in each of them. move relies on the same.
    for (const database::Identifier table : {A::Table, L::Table, C::Table}) {
        if (!m_connection->exec(QStringLiteral("DELETE FROM ") + m_connection->quote(table) + QStringLiteral(" WHERE ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=?"),
                                {cart}))
            return fail();
    }
    return transaction.commit() || fail();
}

bool Catalogue::move(const QString &from, const QString &to, const QString &newFileName, bool *occupied)
{
    if (occupied)
        *occupied = false;
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen())
        return fail();
    // The new number is held while the row moves there: a writer of that
    // cart waits, and one that came first makes the move refuse.
    bool taken = false;
    if (!lockRow(to, &taken))
        return false;
    // Moving a cart onto its own number ends here too, because its row is already there.
    if (taken) {
        if (occupied)
            *occupied = true;
        return refuse(QStringLiteral("Cart %1 is in use").arg(to));
    }
    // lockRow has just made a bare row under the new number. It has to go before the old row takes
    // that number, or the two would clash on the key. Moving 00012 to 00040 makes a bare 00040,
    // deletes it, and then turns the rows of 00012 into 00040.
    if (!m_connection->exec(QStringLiteral("DELETE FROM ") + m_connection->quote(C::Table) + QStringLiteral(" WHERE ") +
                                m_connection->quote(C::Cart) + QStringLiteral("=?"),
                            {to}))
        return fail();
    for (const database::Identifier table : {C::Table, A::Table, L::Table}) {
        if (!m_connection->exec(QStringLiteral("UPDATE ") + m_connection->quote(table) + QStringLiteral(" SET ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=? WHERE ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=?"),
                                {to, from}))
            return fail();
    }
    // The row already carries the new number, so it is found under `to`. An empty name leaves the
    // stored file name as it is.
    if (!newFileName.isEmpty()) {
        const CartFieldInfo &fileName = CartFieldInfoOf(CartField::FileName);
        if (!m_connection->exec(QStringLiteral("UPDATE ") + m_connection->quote(C::Table) + QStringLiteral(" SET ") +
                                    m_connection->quote(fileName.column) + QStringLiteral("=? WHERE ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=?"),
                                {newFileName.left(fileName.size), to}))
            return fail();
    }
    // This object may itself have been given the new number as empty. The move fills it, so the
    // claim goes in the same transaction.
    if (m_claims && !m_claims->dropMine(to)) {
        return refuse(m_claims->lastError());
    }
    return transaction.commit() || fail();
}

// Lists each row in the range, including one without a creation time, which summariesBetween
// leaves out. Both ends belong to the range, and the caller's list is cleared only once the query
// has run.
bool Catalogue::cartsBetween(const QString &first, const QString &last, QStringList *carts)
{
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + m_connection->quote(C::Cart) + QStringLiteral(" FROM ") + m_connection->quote(C::Table) +
            QStringLiteral(" WHERE ") + m_connection->quote(C::Cart) + QStringLiteral(">=? AND ") +
            m_connection->quote(C::Cart) + QStringLiteral("<=? ORDER BY ") + m_connection->quote(C::Cart),
        {first, last});
    if (!query.isOk())
        return fail();
    carts->clear();
    while (query.next())
        *carts << query.value(0).toString();
    return true;
}

bool Catalogue::summariesBetween(const QString &first, const QString &last, QList<CartSummary> *carts)
{
    const QString cart = m_connection->quote(C::Cart);
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + cart + QLatin1Char(',') + m_connection->quote(CartFieldInfoOf(CartField::Title).column) +
            QLatin1Char(',') + m_connection->quote(CartFieldInfoOf(CartField::Length).column) + QStringLiteral(" FROM ") +
            m_connection->quote(C::Table) + QStringLiteral(" WHERE ") + cart + QStringLiteral(">=? AND ") + cart +
            QStringLiteral("<=? AND ") + m_connection->quote(C::Created) + QStringLiteral(" IS NOT NULL ORDER BY ") + cart,
        {first, last});
    if (!query.isOk())
        return fail();
    carts->clear();
    while (query.next()) {
        CartSummary summary;
        summary.cart = query.value(0).toString();
        summary.title = query.value(1).toString();
        // A null would read as 0, which is a length of its own; -1 keeps "no length" apart from
        // it.
        summary.length = query.value(2).isNull() ? -1.0 : query.value(2).toDouble();
        *carts << summary;
    }
    // next() returns false at the end of the rows and also when reading breaks off, so without
    // this check a list cut short would pass for a whole one. On failure `carts` holds what was
    // read until then.
    return !query.readFailed() || fail();
}

// Does not ask for a creation time, so a file name is listed whatever state its row is in. A row
// without a name comes back with an empty one.
bool Catalogue::fileNamesBetween(const QString &first, const QString &last, QList<QPair<QString, QString>> *carts)
{
    const QString cart = m_connection->quote(C::Cart);
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + cart + QLatin1Char(',') +
            m_connection->quote(CartFieldInfoOf(CartField::FileName).column) + QStringLiteral(" FROM ") +
            m_connection->quote(C::Table) + QStringLiteral(" WHERE ") + cart + QStringLiteral(">=? AND ") + cart +
            QStringLiteral("<=? ORDER BY ") + cart,
        {first, last});
    if (!query.isOk())
        return fail();
    carts->clear();
    while (query.next())
        *carts << qMakePair(query.value(0).toString(), query.value(1).toString());
    return !query.readFailed() || fail();
}

bool Catalogue::titledBetween(const QString &prefix, const QString &first, const QString &last, int limit,
                              QStringList *carts)
{
    // Only LIKE's own characters are escaped: the pattern travels bound.
    QString pattern;
    // A prefix of 50%_a becomes 50\%\_a, and the % added when it is bound then matches any rest of
    // the title. Unescaped, the prefix would also find titles such as "50 xa".
    for (const QChar c : prefix) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    const QString cart = m_connection->quote(C::Cart);
    // The limit applies after the sorting, so when more carts match, the lowest numbers are the
    // ones returned. An empty prefix gives the pattern %, which matches each title that is not
    // null. The doubled backslash after ESCAPE is a single one in the SQL, the same character the
    // loop above puts in.
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + cart + QStringLiteral(" FROM ") + m_connection->quote(C::Table) +
            QStringLiteral(" WHERE ") + cart + QStringLiteral(">=? AND ") + cart + QStringLiteral("<=? AND ") +
            m_connection->quote(C::Created) + QStringLiteral(" IS NOT NULL AND ") +
            m_connection->quote(CartFieldInfoOf(CartField::Title).column) + QStringLiteral(" LIKE ? ESCAPE '\\' ORDER BY ") + cart + QStringLiteral(" LIMIT ?"),
        {first, last, pattern + QLatin1Char('%'), limit});
    if (!query.isOk())
        return fail();
    carts->clear();
    while (query.next())
        *carts << query.value(0).toString();
    return !query.readFailed() || fail();
}

} // namespace audiostore
