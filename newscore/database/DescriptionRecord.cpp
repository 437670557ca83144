#include "DescriptionRecord.h"

#include "NewsSchema.h"

#include "database/Connection.h"
#include "database/Identifier.h"

#include <QStringList>

namespace newscore::DescriptionRecord {

namespace {

namespace D = schema::Description;
using database::Connection;
using database::Identifier;

QString mainCondition()
{
    return QStringLiteral("(%1 IS NULL OR %1 = 0)").arg(Connection::quote(D::SubType));
}

// The main record's Reference; 0 when there is none, nothing on failure.
std::optional<int32_t> mainReference(Connection &connection)
{
    database::Query row = connection.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1 LIMIT 1")
                                               .arg(Connection::quote(D::Reference), Connection::quote(D::Table),
                                                    mainCondition()));
    if (!row.isOk())
        return std::nullopt;
    return row.next() ? row.value(0).toInt() : 0;
}

QString cut(const QString &text)
{
    return text.left(schema::kTextSize);
}

// Sets the columns of the main record, or adds it with them.
bool writeMain(Connection &connection, const QList<QPair<Identifier, QVariant>> &values)
{
    const std::optional<int32_t> reference = mainReference(connection);
    if (!reference)
        return false;
    QStringList columns;
    QVariantList bound;
    for (const auto &[column, value] : values) {
        columns << Connection::quote(column);
        bound << value;
    }
    if (*reference == 0) {
        // A record added by hand may lack SubType; the new one says main.
        columns.prepend(Connection::quote(D::SubType));
        bound.prepend(0);
        const QString marks = QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(", ");
        return connection.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(Connection::quote(D::Table), columns.join(", "), marks),
                               bound);
    }
    QStringList sets;
    for (const QString &column : std::as_const(columns))
        sets << column + QStringLiteral(" = ?");
    bound << *reference;
    return connection.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                               .arg(Connection::quote(D::Table), sets.join(", "), Connection::quote(D::Reference)),
                           bound);
}

} // namespace

std::optional<DescriptionValues> ReadMain(Connection &connection)
{
    database::Query row = connection.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5 LIMIT 1")
                                               .arg(Connection::quote(D::Version), Connection::quote(D::StationName),
                                                    Connection::quote(D::Table), mainCondition(),
                                                    Connection::quote(D::Reference)));
    if (!row.isOk())
        return std::nullopt;
    DescriptionValues values;
    if (row.next()) {
        values.version = row.value(0).toFloat();
        values.stationName = row.value(1).toString();
    }
    return values;
}

bool WriteVersion(Connection &connection, float version)
{
    return writeMain(connection, {{D::Version, double(version)}});
}

bool WriteStationName(Connection &connection, const QString &stationName)
{
    return writeMain(connection, {{D::StationName, cut(stationName)}});
}

bool WriteNew(Connection &connection, float version, const QString &stationName, const QString &location,
              const QString &fileName)
{
    return writeMain(connection, {{D::Version, double(version)},
                                  {D::StationName, cut(stationName)},
                                  {D::DatabaseLocation, cut(location)},
                                  {D::DatabaseFileName, cut(fileName)}});
}

} // namespace newscore::DescriptionRecord
