#include "audiostore/Catalogue.h"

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
    if (info.kind == CartValueKind::Text && info.size > 0)
        return value.toString().left(info.size);
    return value;
}

} // namespace

Catalogue::Catalogue(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

bool Catalogue::fail()
{
    m_lastError = m_connection->lastError();
    return false;
}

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

bool Catalogue::read(const QString &cart, HDItem &item, bool *found)
{
    QStringList columns{m_connection->quote(C::Created), m_connection->quote(C::LastModified)};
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
    created.setTimeZone(QTimeZone::utc());
    modified.setTimeZone(QTimeZone::utc());
    read.setCreatedUtc(created);
    read.setLastModifiedUtc(modified);
    int column = 2;
    for (const CartFieldInfo &info : CartFields())
        read.setValue(info.field, CartFieldValue(info, query.value(column++)));
    if (!readActions(cart, read) || !readLog(cart, read))
        return false;
    item = read;
    return true;
}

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
    item.ClearLog();
    while (query.next()) {
        QDateTime date = query.dateValue(0);
        if (date.isValid())
            date.setTimeSpec(Qt::LocalTime); // entries keep the local time they were given
        item.AddLogEntry(date, query.value(1).toString());
    }
    return true;
}

Catalogue::WriteResult Catalogue::write(const QString &cart, const HDItem &item, int32_t groups,
                                        const QDateTime &nowUtc, bool allowCreate, bool *created)
{
    if (created)
        *created = false;
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen()) {
        fail();
        return WriteResult::Failed;
    }
    bool found = false;
    if (!exists(cart, &found))
        return WriteResult::Failed;
    if (!found && !allowCreate) {
        m_lastError = QStringLiteral("Cart %1 is empty").arg(cart);
        return WriteResult::NotFound;
    }

    QStringList columns;
    QVariantList values;
    for (const CartFieldInfo &info : CartFields()) {
        if (!(groups & info.group))
            continue;
        columns << m_connection->quote(info.column);
        values << columnValue(info, item);
    }
    // Times go in as their UTC fields.
    const QDateTime stamp = nowUtc.toUTC();
    bool ok = false;
    if (found) {
        QStringList assignments;
        for (const QString &column : std::as_const(columns))
            assignments << column + QStringLiteral("=?");
        assignments << m_connection->quote(C::LastModified) + QStringLiteral("=?");
        values << stamp << cart;
        ok = m_connection->exec(QStringLiteral("UPDATE ") + m_connection->quote(C::Table) + QStringLiteral(" SET ") +
                                    assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=?"),
                                values);
    } else {
        columns.prepend(m_connection->quote(C::LastModified));
        columns.prepend(m_connection->quote(C::Created));
        columns.prepend(m_connection->quote(C::Cart));
        values.prepend(stamp);
        values.prepend(stamp);
        values.prepend(cart);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        ok = m_connection->exec(QStringLiteral("INSERT INTO ") + m_connection->quote(C::Table) + QStringLiteral(" (") +
                                    columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                    marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                values);
    }
    if (!ok) {
        fail();
        return WriteResult::Failed;
    }
    if ((groups & cfgActions) && !writeActions(cart, item))
        return WriteResult::Failed;
    if ((groups & cfgLog) && !writeLog(cart, item))
        return WriteResult::Failed;
    if (!transaction.commit()) {
        fail();
        return WriteResult::Failed;
    }
    if (created)
        *created = !found;
    return WriteResult::Written;
}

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
    for (int n = 1; n <= item.LogEntryCount(); ++n) {
        const QDateTime date = item.LogEntryDate(n);
        if (!m_connection->exec(insert, {cart, n, date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDateTime)),
                                         item.LogEntryText(n)}))
            return fail();
    }
    return true;
}

bool Catalogue::remove(const QString &cart)
{
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen())
        return fail();
    for (const database::Identifier table : {A::Table, L::Table, C::Table}) {
        if (!m_connection->exec(QStringLiteral("DELETE FROM ") + m_connection->quote(table) + QStringLiteral(" WHERE ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=?"),
                                {cart}))
            return fail();
    }
    return transaction.commit() || fail();
}

bool Catalogue::move(const QString &from, const QString &to, const QString &newFileName)
{
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen())
        return fail();
    for (const database::Identifier table : {C::Table, A::Table, L::Table}) {
        if (!m_connection->exec(QStringLiteral("UPDATE ") + m_connection->quote(table) + QStringLiteral(" SET ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=? WHERE ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=?"),
                                {to, from}))
            return fail();
    }
    if (!newFileName.isEmpty()) {
        const CartFieldInfo &fileName = CartFieldInfoOf(CartField::FileName);
        if (!m_connection->exec(QStringLiteral("UPDATE ") + m_connection->quote(C::Table) + QStringLiteral(" SET ") +
                                    m_connection->quote(fileName.column) + QStringLiteral("=? WHERE ") +
                                    m_connection->quote(C::Cart) + QStringLiteral("=?"),
                                {newFileName.left(fileName.size), to}))
            return fail();
    }
    return transaction.commit() || fail();
}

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

} // namespace audiostore
