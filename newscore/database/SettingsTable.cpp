/*
 * Reads and writes one setting at a time as a row of text under its key. Reading and writing both
 * trim the key first, so a name given with stray spaces finds the same row. A write compares the
 * value with its default: equal values delete the row, others are turned into text, tried as an
 * update and inserted when no row was changed. A read must therefore be given the same default as
 * the write to return an equal value.
 */
#include "SettingsTable.h"

#include "NewsSchema.h"

#include "database/Connection.h"

#include "trace/Trace.h"

namespace ADO_DatabaseFunctions {

namespace {

namespace S = newscore::schema::Settings;
using database::Connection;
using qlGeneral::WriteTrace;

const QString kModule = QStringLiteral("ADO_DatabaseFunctions:WriteSettingToTableADO");

// Keys whose values never go into a trace (their stored form is reversible).
bool isSecret(const QString &key)
{
    // Compared without case, as the table matches its keys: "email.password" names the same row
    // and has to be masked too.
    return key.compare(QLatin1String("Email.Password"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("WKX.Password"), Qt::CaseInsensitive) == 0;
}

bool isNumber(const QVariant &value)
{
    // Goes by the type held, not the content: the text "12" is no number here, and Bool is left
    // out because it is stored as a word.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Numbers by value, everything else by its text with case; a null value never
// equals anything.
bool equalsDefault(const QVariant &value, const QVariant &defaultValue)
{
    // Must come first: a null would otherwise compare as 0 or as empty text, and writing it over
    // such a default would delete the row instead of storing NULL.
    if (isNull(value) || isNull(defaultValue))
        return false;
    // An integer 30 equals a default of 30.0, although their types differ.
    if (isNumber(value) && isNumber(defaultValue))
        return value.toDouble() == defaultValue.toDouble();
    // A Bool only equals another Bool: true against a default of 1 is no match, so it is stored as
    // "True".
    if (value.metaType().id() == QMetaType::Bool || defaultValue.metaType().id() == QMetaType::Bool)
        return value.toBool() == defaultValue.toBool() && value.metaType() == defaultValue.metaType();
    return value.toString() == defaultValue.toString();
}

// The text the value is stored as (the column holds text): numbers in their
// shortest form that reads back as the same number.
QVariant storedForm(const QVariant &value)
{
    // A null that still has the text type, so the column is set to NULL and not to an empty text.
    if (isNull(value))
        return QVariant(QMetaType::fromType<QString>());
    // Handled before the general case because QVariant would write a Bool in small letters,
    // "true".
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString traced(const QVariant &value, bool secret)
{
    return secret ? QStringLiteral("***") : value.toString();
}

} // namespace

bool IsSQLServerConnection(const Connection *connection)
{
    return connection && connection->dialect().isServerRole();
}

QVariant ReadSettingFromTableADO(Connection *connection, const QString &itemName, const QVariant &defaultValue)
{
    const QString key = itemName.trimmed();
    if (!connection || key.isEmpty())
        return QVariant();
    database::Query q = connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Connection::quote(S::Value), Connection::quote(S::Table), Connection::quote(S::Item)),
        {key});
    // A failed query and a missing row end alike, in the default. Only a row that exists can give
    // a null.
    if (!q.isOk() || !q.next())
        return defaultValue;
    return q.value(0);
}

int32_t WriteSettingToTableADO(Connection *connection, const QString &itemName, const QVariant &value,
                               const QVariant &defaultValue)
{
    // Worked out before the connection and key are checked, since the trace on entry already shows
    // the value and the default.
    const bool secret = isSecret(itemName.trimmed());
    qlGeneral::TraceScope scope(kModule,
                                QStringLiteral("Start %1 Name='%2', Value='%3', Default='%4'")
                                    .arg(kModule, itemName, traced(value, secret), traced(defaultValue, secret)));
    if (!connection) {
        scope.exit(QStringLiteral("No DBConnection"));
        return 0;
    }
    const QString key = itemName.trimmed();
    if (key.isEmpty()) {
        scope.closeWith(QStringLiteral("No ItemName"));
        return 0;
    }

    const QString table = Connection::quote(S::Table);
    const QString item = Connection::quote(S::Item);
    const QString column = Connection::quote(S::Value);
    int32_t result = 0;
    if (equalsDefault(value, defaultValue)) {
        WriteTrace(QStringLiteral("Set to Default so removing value"), qlGeneral::kTraceEntryLevel);
        // Deleting a key that has no row is no error, so writing a default twice gives 0 both
        // times.
        if (!connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, item), {key}))
            result = connection->lastErrorNumber();
    } else {
        const QVariant stored = storedForm(value);
        int rows = 0;
        // An update that matches no row still succeeds, so the row count decides whether the key
        // existed. A failed update also goes on to the insert.
        if (connection->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, item),
                             {stored, key}, &rows) &&
            rows > 0) {
            WriteTrace(QStringLiteral("Value UPDATEd"), qlGeneral::kTraceEntryLevel);
        } else {
            WriteTrace(QStringLiteral("No UPDATE, so INSERTing"), qlGeneral::kTraceStepLevel);
            // Another workstation may add the key between the two statements:
            // the insert then updates its row instead of failing.
            const bool ok = connection->exec(
                QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?) ON CONFLICT (%2) DO UPDATE SET %3 = excluded.%3")
                    .arg(table, item, column),
                {key, stored}, &rows);
            // Clears the count on failure, so that the trace and the result below agree: 0 rows
            // gives -1.
            if (!ok)
                rows = 0;
            WriteTrace(QString::number(rows) + QStringLiteral(" INSERTed"), qlGeneral::kTraceEntryLevel);
            result = rows > 0 ? 0 : -1;
        }
    }
    return result;
}

} // namespace ADO_DatabaseFunctions
