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

QDateTime Dialect::dateFromText(QStringView text)
{
    // Date and time of day read apart, so no local zone (and none of its
    // daylight saving gaps) ever takes part.
    text = text.trimmed();
    if (text.size() < 19 || (text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':')
        return {};
    // Read by hand: lists read thousands of dates, and a format parse each
    // costs more than the row's query.
    const auto number = [text](qsizetype from, qsizetype digits, bool *ok) {
        int value = 0;
        *ok = true;
        for (qsizetype i = from; i < from + digits; ++i) {
            if (!text[i].isDigit())
                *ok = false;
            value = value * 10 + text[i].digitValue();
        }
        return value;
    };
    bool okYear = false, okMonth = false, okDay = false;
    const int year = number(0, 4, &okYear);
    const int month = number(5, 2, &okMonth);
    const int dayOfMonth = number(8, 2, &okDay);
    const QDate day = okYear && okMonth && okDay && text[4] == u'-' && text[7] == u'-'
                          ? QDate(year, month, dayOfMonth)
                          : QDate();
    bool okHours = false, okMinutes = false, okSeconds = false;
    const int hours = text.mid(11, 2).toInt(&okHours);
    const int minutes = text.mid(14, 2).toInt(&okMinutes);
    const int seconds = text.mid(17, 2).toInt(&okSeconds);
    int milliseconds = 0;
    qsizetype i = 19;
    if (i < text.size() && text[i] == u'.') {
        int digits = 0;
        for (++i; i < text.size() && text[i].isDigit(); ++i, ++digits)
            if (digits < 3)
                milliseconds = milliseconds * 10 + text[i].digitValue();
        for (; digits < 3; ++digits)
            milliseconds *= 10;
    }
    // What may follow is an offset ("+00", "-05:30"), which the fields ignore.
    if (i < text.size() && text[i] != u'+' && text[i] != u'-' && text[i] != u'Z')
        return {};
    const QTime time(hours, minutes, seconds, milliseconds);
    if (!day.isValid() || !okHours || !okMinutes || !okSeconds || !time.isValid())
        return {};
    return QDateTime(day, time, Qt::UTC);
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
