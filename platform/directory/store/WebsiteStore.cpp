#include "WebsiteStore.h"

#include "DirectorySchema.h"

#include "database/Connection.h"

namespace directory {

namespace W = schema::Websites;
using database::Connection;

WebsiteStore::WebsiteStore(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

int32_t WebsiteStore::insert(const WebsiteRecord &record, const QString &addressKey)
{
    database::Query q = m_connection->query(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?) RETURNING %5")
            .arg(Connection::quote(W::Table), Connection::quote(W::Title), Connection::quote(W::Address),
                 Connection::quote(W::AddressKey), Connection::quote(W::Reference)),
        {record.Title, record.Address, addressKey});
    if (!q.isOk() || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool WebsiteStore::update(const WebsiteRecord &record, const QString &addressKey, bool *found)
{
    int rows = 0;
    const bool ok = m_connection->exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                                  .arg(Connection::quote(W::Table), Connection::quote(W::Title),
                                       Connection::quote(W::Address), Connection::quote(W::AddressKey),
                                       Connection::quote(W::Reference)),
                              {record.Title, record.Address, addressKey, record.Reference}, &rows);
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

bool WebsiteStore::list(QList<WebsiteRecord> *records)
{
    records->clear();
    database::Query q = m_connection->query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %2, %1")
            .arg(Connection::quote(W::Reference), Connection::quote(W::Title), Connection::quote(W::Address),
                 Connection::quote(W::Table)),
        {});
    if (!q.isOk())
        return false;
    while (q.next())
        records->append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return true;
}

bool WebsiteStore::findWhere(const database::Identifier &column, const QVariant &value, WebsiteRecord *record,
                             bool *found)
{
    *found = false;
    database::Query q = m_connection->query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %1")
            .arg(Connection::quote(W::Reference), Connection::quote(W::Title), Connection::quote(W::Address),
                 Connection::quote(W::Table), Connection::quote(column)),
        {value});
    if (!q.isOk())
        return false;
    if (q.next()) {
        record->Reference = q.value(0).toInt();
        record->Title = q.value(1).toString();
        record->Address = q.value(2).toString();
        *found = true;
    }
    return true;
}

QString WebsiteStore::lastError() const
{
    return m_connection->lastError();
}

} // namespace directory
