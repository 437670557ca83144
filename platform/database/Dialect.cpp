#include "Dialect.h"

#include "SqliteDateFormat.h"

#include <QSqlQuery>

namespace database {

QString engineName(Engine engine)
{
    return engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString Dialect::quote(Identifier name)
{
    return QLatin1Char('"') + name.latin1() + QLatin1Char('"');
}

QString Dialect::quoteName(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString Dialect::dateText(const QDateTime &value)
{
    // Fields only: no zone or offset the value carries takes part.
    return QDateTime(value.date(), value.time(), Qt::UTC).toString(QLatin1String(kSQLiteDateTimeFormat));
}

QVariant Dialect::toDatabase(const QVariant &value) const
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        // A local time that falls in a daylight saving gap is not a valid
        // QDateTime, but its fields are still the value to store.
        const QDateTime moment = value.toDateTime();
        if (value.isNull() || !moment.date().isValid() || !moment.time().isValid())
            return QVariant(QMetaType::fromType<QString>());
        return dateText(moment);
    }
    case QMetaType::QDate: {
        const QDate day = value.toDate();
        if (value.isNull() || !day.isValid())
            return QVariant(QMetaType::fromType<QString>());
        return dateText(QDateTime(day, QTime(0, 0), Qt::UTC));
    }
    default:
        return value;
    }
}

QDateTime Dialect::readDate(const QVariant &stored) const
{
    if (!stored.isValid() || stored.isNull())
        return {};
    if (stored.metaType().id() == QMetaType::QDateTime) {
        // Its fields are the value, whatever zone it names.
        const QDateTime moment = stored.toDateTime();
        if (!moment.date().isValid() || !moment.time().isValid())
            return {};
        return QDateTime(moment.date(), moment.time(), Qt::UTC);
    }
    if (stored.metaType().id() == QMetaType::QDate)
        return QDateTime(stored.toDate(), QTime(0, 0), Qt::UTC);
    return dateFromText(stored.toString());
}

namespace {

// Date and time of day read apart, so no local zone (and none of its
// daylight saving gaps) ever takes part. Read by hand, on the text as it
// came: lists read thousands of dates, and a format parse each costs more
// than the row's query.
template <typename Text>
QDateTime readFixedDate(Text text)
{
    const auto code = [text](qsizetype i) { return char16_t(text[i].unicode()); };
    const auto isDigit = [&](qsizetype i) { return code(i) >= u'0' && code(i) <= u'9'; };
    if (text.size() < 19 || (code(10) != u' ' && code(10) != u'T') || code(4) != u'-' || code(7) != u'-' ||
        code(13) != u':' || code(16) != u':')
        return {};
    bool digits = true;
    const auto number = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            digits = digits && isDigit(i);
            value = value * 10 + (code(i) - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int dayOfMonth = number(8, 2);
    const int hours = number(11, 2);
    const int minutes = number(14, 2);
    const int seconds = number(17, 2);
    if (!digits)
        return {};
    int milliseconds = 0;
    qsizetype i = 19;
    if (i < text.size() && code(i) == u'.') {
        int places = 0;
        for (++i; i < text.size() && isDigit(i); ++i, ++places)
            if (places < 3)
                milliseconds = milliseconds * 10 + (code(i) - u'0');
        for (; places < 3; ++places)
            milliseconds *= 10;
    }
    // What may follow is an offset ("+00", "-05:30"), which the fields ignore.
    if (i < text.size() && code(i) != u'+' && code(i) != u'-' && code(i) != u'Z')
        return {};
    const QDate day(year, month, dayOfMonth);
    const QTime time(hours, minutes, seconds, milliseconds);
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time, Qt::UTC);
}

} // namespace

QDateTime Dialect::dateFromText(QStringView text)
{
    return readFixedDate(text.trimmed());
}

QDateTime Dialect::dateFromText(QLatin1String text)
{
    return readFixedDate(text.trimmed());
}

QVariant Dialect::readValue(const QSqlQuery &query, int column) const
{
    return query.value(column);
}

QString Dialect::columnList(const QList<IndexColumn> &columns)
{
    QStringList parts;
    for (const IndexColumn &column : columns)
        parts << quote(column.Name) + (column.Descending ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

bool Dialect::firstIndexIsKey(const TableDefinition &table)
{
    return table.PrimaryKey && !table.Indexes.isEmpty() && !table.Indexes.first().FieldNames.isEmpty();
}

QString Dialect::keyColumnList(const TableDefinition &table)
{
    return firstIndexIsKey(table) ? columnList(table.Indexes.first().FieldNames) : QString();
}

QString Dialect::createIndexStatement(const TableDefinition &table, qsizetype index) const
{
    const IndexDefinition &definition = table.Indexes.at(index);
    const bool unique = index == 0 ? (table.Unique || table.PrimaryKey) : definition.Unique;
    QString sql = (unique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) +
                  quote(definition.IndexName) + QStringLiteral(" ON ") + quote(table.TableName) + QStringLiteral(" (") +
                  columnList(definition.FieldNames) + QLatin1Char(')');
    if (hasCoveringIndexes() && !definition.IncludedFieldNames.isEmpty()) {
        QStringList included;
        for (const Identifier &name : definition.IncludedFieldNames)
            included << quote(name);
        sql += QStringLiteral(" INCLUDE (") + included.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return sql;
}

} // namespace database
