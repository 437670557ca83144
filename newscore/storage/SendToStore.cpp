/*
 * Reads the SendTo table into cSendTo objects and replaces its whole content in one transaction.
 * The lookups build on the same SELECT and turn rows into objects by column name; they answer a
 * failed query like an empty result, so a caller that must tell the two apart has to ask the
 * connection. ReplaceAll empties the table and inserts the given locations again, which gives them
 * new References. It either commits everything or puts both the table and the objects' old
 * References back, and names the step that failed in a SaveFailure.
 */
#include "SendToStore.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/database/SaveScope.h"
#include "newscore/items/cSendTo.h"

#include "database/Connection.h"
#include "trace/Trace.h"

#include <QSqlRecord>

namespace newscore::SendToStore {

namespace S = schema::SendTo;
using database::Connection;
using database::Identifier;

namespace {

void trace(const QString &text)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel, qlGeneral::tiNone);
}

// A new location filled from the row the query stands on. NULL texts read as
// "", NULL numbers as 0; a column the row lacks keeps the initial value.
std::shared_ptr<cSendTo> readRow(const database::Query &row)
{
    auto location = std::make_shared<cSendTo>();
    const QSqlRecord record = row.record();
    // Looks the column up by name, since the rows come from SELECT * and their column order is not
    // fixed here; indexOf gives -1 for a name the row lacks, and the setter is then not called.
    auto column = [&](Identifier name, auto &&apply) {
        const int index = record.indexOf(name.toString());
        if (index >= 0)
            apply(row.value(index));
    };
    column(S::Reference, [&](const QVariant &v) { location->setReference(v.toInt()); });
    column(S::Description, [&](const QVariant &v) { location->setDescription(v.toString()); });
    column(S::ItemType, [&](const QVariant &v) { location->setItemType(enNewsItemType(v.toInt())); });
    column(S::FileType, [&](const QVariant &v) { location->setFileType(enSendToFileType(v.toInt())); });
    column(S::FormatString, [&](const QVariant &v) { location->setFormatString(v.toString()); });
    column(S::FilePath, [&](const QVariant &v) { location->setFilepath(v.toString()); });
    column(S::FilenamePrefix, [&](const QVariant &v) { location->setFilenamePrefix(v.toString()); });
    column(S::FilenameFormat, [&](const QVariant &v) { location->setFilenameFormat(v.toString()); });
    column(S::FilenameSuffix, [&](const QVariant &v) { location->setFilenameSuffix(v.toString()); });
    return location;
}

// A text as stored: cut to the column size, and never NULL (Description
// may not be, and the others read back alike).
QVariant storedText(const QString &text)
{
    // A null QString would be bound as SQL NULL, while one made from "" is empty but not null.
    // Longer texts lose their end without notice, so ByDescription has to pass what it seeks
    // through here too.
    return text.isNull() ? QString(QLatin1String("")) : text.left(schema::kTextSize);
}

QString selectAll()
{
    return QStringLiteral("SELECT * FROM %1").arg(Connection::quote(S::Table));
}

// Gives nullptr both when the query fails and when it finds no row. The object is filled from the
// row before the query goes out of scope.
std::shared_ptr<cSendTo> firstRow(Connection &connection, const QString &sql, const QVariantList &values)
{
    database::Query rows = connection.query(sql, values);
    if (!rows.isOk() || !rows.next())
        return nullptr;
    return readRow(rows);
}

} // namespace

Locations List(Connection &connection, enNewsItemType itemType)
{
    QString sql = selectAll();
    QVariantList values;
    // nitUnknown stands for no filter: locations of all item types are listed.
    if (itemType != nitUnknown) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(Connection::quote(S::ItemType));
        values << int32_t(itemType);
    }
    // Reference settles the order of locations with the same Description, so the list comes out
    // alike on each call.
    sql += QStringLiteral(" ORDER BY %1, %2").arg(Connection::quote(S::Description), Connection::quote(S::Reference));
    Locations locations;
    database::Query rows = connection.query(sql, values);
    if (!rows.isOk())
        return locations;
    while (rows.next())
        locations << readRow(rows);
    return locations;
}

std::shared_ptr<cSendTo> ByReference(Connection &connection, int32_t reference)
{
    return firstRow(connection, selectAll() + QStringLiteral(" WHERE %1 = ?").arg(Connection::quote(S::Reference)),
                    {reference});
}

// Descriptions may repeat; the location with the lowest Reference is then the one returned. Two
// descriptions that differ only beyond the column size count as the same here.
std::shared_ptr<cSendTo> ByDescription(Connection &connection, const QString &description)
{
    // The save cut the stored text to the column size: cut the sought one alike.
    return firstRow(connection,
                    selectAll() + QStringLiteral(" WHERE %1 = ? ORDER BY %2 LIMIT 1")
                                      .arg(Connection::quote(S::Description), Connection::quote(S::Reference)),
                    {storedText(description)});
}

// Words the failed step as an action for an error message. Only the Row step uses
// locationDescription, which holds the object's full text and not the cut one.
QString SaveFailure::action() const
{
    switch (step) {
    case Begin:
        return QStringLiteral("beginning a Transaction to save SendTo Locations");
    case Delete:
        return QStringLiteral("removing all the existing Send To Locations from the Database");
    case Row:
        return QStringLiteral("saving the Send-To Location '") + locationDescription +
               QStringLiteral("' to the database");
    case Commit:
        return QStringLiteral("committing the Send-To Locations to the Database");
    }
    return {};
}

// Gives nothing on success and the failed step otherwise. An empty list, or one with only null
// entries, is a valid call that leaves the table empty. Rows not in `locations` are lost, so the
// caller must pass the complete set, not just the changed ones.
std::optional<SaveFailure> ReplaceAll(Connection &connection, const Locations &locations)
{
    trace(QStringLiteral("DB:BeginTrans"));
    SaveScope transaction(connection, database::Identifier("SendToSave"));
    // Returns without fail(): nothing has been opened to roll back and no Reference has changed
    // yet.
    if (!transaction.isOpen())
        return SaveFailure{SaveFailure::Begin, {}, connection.lastError()};

    // Each object gets its new Reference as its row is stored; a failure puts
    // the old ones back, so no object names a row that was rolled away (or,
    // on SQLite, a number the next save hands to another location).
    QList<std::pair<std::shared_ptr<cSendTo>, int32_t>> previous;
    // The failure is built by the caller before this body runs, so its error text is read before
    // the rollback can replace it. Example for an object listed twice: it had Reference 5 and got
    // 11, then 12, so `previous` holds 5 and 11; going backwards sets 11 and then 5.
    auto fail = [&](SaveFailure failure) {
        transaction.rollback();
        // Newest first: an object listed twice ends with its first number.
        for (auto it = previous.crbegin(); it != previous.crend(); ++it)
            it->first->setReference(it->second);
        return failure;
    };

    trace(QStringLiteral("Remove existing SendTo Locations"));
    if (!connection.exec(QStringLiteral("DELETE FROM %1").arg(Connection::quote(S::Table)))) {
        trace(QStringLiteral("DB:RollbackTrans"));
        return fail({SaveFailure::Delete, {}, connection.lastError()});
    }

    // Reference is not among the inserted columns: the database assigns it and RETURNING hands it
    // back as the one result column. The order of the eight columns must match the order of the
    // values bound below.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING %10")
            .arg(Connection::quote(S::Table), Connection::quote(S::Description), Connection::quote(S::ItemType),
                 Connection::quote(S::FileType), Connection::quote(S::FormatString), Connection::quote(S::FilePath),
                 Connection::quote(S::FilenamePrefix), Connection::quote(S::FilenameFormat),
                 Connection::quote(S::FilenameSuffix), Connection::quote(S::Reference));
    for (const std::shared_ptr<cSendTo> &location : locations) {
        // Null entries are skipped and get no row.
        if (!location)
            continue;
        trace(QStringLiteral("DB:Update"));
        // Declared outside the block below so that the number and the error text outlive the
        // query, which is destroyed at the block's end, before a rollback or the next insert runs.
        std::optional<int32_t> reference;
        QString error;
        {
            database::Query stored = connection.query(
                insert, {storedText(location->Description()), int32_t(location->ItemType()),
                         int32_t(location->FileType()), storedText(location->FormatString()),
                         storedText(location->Filepath()), storedText(location->FilenamePrefix()),
                         storedText(location->FilenameFormat()), storedText(location->FilenameSuffix())});
            if (stored.isOk() && stored.next())
                reference = stored.value(0).toInt();
            else
                error = stored.error();
        }
        // An insert that succeeds but returns no row counts as a failure too, since the object
        // would have no Reference to its row.
        if (!reference) {
            trace(QStringLiteral("DB:Rollback"));
            return fail({SaveFailure::Row, location->Description(), error});
        }
        // The old number must be noted before setReference overwrites it, or fail() would put the
        // new one back.
        previous.append({location, location->Reference()});
        location->setReference(*reference);
        trace(QStringLiteral("New Reference=") + QString::number(*reference));
    }

    trace(QStringLiteral("DB:CommitTrans"));
    // A failed commit goes through fail() as well: by now the objects carry References of rows
    // that were not kept.
    if (!transaction.commit())
        return fail({SaveFailure::Commit, {}, connection.lastError()});
    return std::nullopt;
}

} // namespace newscore::SendToStore
