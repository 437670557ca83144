/*
 * Stores and reads web sites through single statements on the shared connection. The caller
 * supplies the address key beside the record; it is written and searched by, but not read back
 * into a WebsiteRecord. Both finds share findWhere(), and every read pairs selectedColumns() with
 * recordOf(), which must agree on the order of the columns.
 */
#include "WebsiteStore.h"

#include "DirectorySchema.h"

#include "database/Connection.h"
#include "database/Query.h"

namespace directory {

namespace W = schema::Websites;
using database::Connection;

WebsiteStore::WebsiteStore(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

int32_t WebsiteStore::insert(const WebsiteRecord &record, const QString &addressKey)
{
    // The new reference comes back from the insert itself through RETURNING. A failed statement
    // and a missing row both give 0.
    database::Query q = m_connection->query(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?) RETURNING %6")
            .arg(Connection::quote(W::Table), Connection::quote(W::Title), Connection::quote(W::Address),
                 Connection::quote(W::AddressKey), Connection::quote(W::Category), Connection::quote(W::Reference)),
        {record.Title, record.Address, addressKey, int(record.Category)});
    if (!q.isOk() || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool WebsiteStore::update(const WebsiteRecord &record, const QString &addressKey, bool *found)
{
    // Stays 0 when the statement fails, so `found` is then false as well. True with `found` false
    // means that no site has this reference.
    int rows = 0;
    const bool ok = m_connection->exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ?")
                                  .arg(Connection::quote(W::Table), Connection::quote(W::Title),
                                       Connection::quote(W::Address), Connection::quote(W::AddressKey),
                                       Connection::quote(W::Category), Connection::quote(W::Reference)),
                              {record.Title, record.Address, addressKey, int(record.Category), record.Reference},
                              &rows);
    *found = rows > 0;
    return ok;
}

bool WebsiteStore::findByKey(const QString &addressKey, WebsiteRecord *record, bool *found)
{
    return findWhere(W::AddressKey, addressKey, record, found);
}

bool WebsiteStore::findByReference(int32_t reference, WebsiteRecord *record, bool *found)
{
    return findWhere(W::Reference, reference, record, found);
}

bool WebsiteStore::list(int16_t category, QList<WebsiteRecord> *records)
{
    records->clear();
    // This one test decides both the WHERE clause and its bound value, so the marks and the values
    // stay equal in number: one of each for category 3, none for 0.
    const bool one = category > 0;
    // Sites with the same title are ordered by reference, which keeps the list's order stable
    // between calls.
    database::Query q = m_connection->query(
        QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4, %5")
            .arg(selectedColumns(), Connection::quote(W::Table),
                 one ? QStringLiteral("WHERE %1 = ?").arg(Connection::quote(W::Category)) : QString(),
                 Connection::quote(W::Title), Connection::quote(W::Reference)),
        one ? QVariantList{int(category)} : QVariantList{});
    if (!q.isOk())
        return false;
    while (q.next())
        records->append(recordOf(q));
    // The loop also ends when a read fails; the list may then hold only the rows before it, and
    // the call answers false.
    return !q.readFailed();
}

bool WebsiteStore::findWhere(const database::Identifier &column, const QVariant &value, WebsiteRecord *record,
                             bool *found)
{
    *found = false;
    // Several sites may share an address key; sorting by reference makes the first row the one
    // with the lowest. `record` is left alone when nothing matches.
    database::Query q = m_connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                                                .arg(selectedColumns(), Connection::quote(W::Table),
                                                     Connection::quote(column), Connection::quote(W::Reference)),
                                            {value});
    if (!q.isOk())
        return false;
    if (q.next()) {
        *record = recordOf(q);
        *found = true;
    }
    return true;
}

QString WebsiteStore::selectedColumns()
{
    // recordOf() reads these by position 0 to 3, so a change of order here must be made there too.
    return QStringLiteral("%1, %2, %3, %4")
        .arg(Connection::quote(W::Reference), Connection::quote(W::Title), Connection::quote(W::Address),
             Connection::quote(W::Category));
}

WebsiteRecord WebsiteStore::recordOf(const database::Query &q)
{
    // A site stored before sites had categories reads as having none.
    return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
            static_cast<int16_t>(q.value(3).isNull() ? 0 : q.value(3).toInt())};
}

QString WebsiteStore::lastError() const
{
    return m_connection->lastError();
}

} // namespace directory
