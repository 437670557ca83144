#include "NewsDatabaseStructure.h"

#include "NewsSchema.h"
#include "NewsTables.h"

#include "database/Connection.h"
#include "newscore/storage/StoryAttachments.h"
#include "database/SchemaBuilder.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace newscore {

namespace {

// "Map.jpg" as the n-th of its name: "Map (n).jpg".
QString numberedName(const QString &name, int n)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString number = QStringLiteral(" (%1)").arg(n);
    return dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number;
}

// Rows that give one story one attachment name twice (in any letter case;
// left by workstations that attached at once, before the unique index)
// would stop that index. The first row of each name keeps it; each later one
// is named "name (2)", "name (3)", ... (the first number its story does not
// use) and its copy in the attachment folder goes with it: a copy of another
// letter case is its own file and is renamed, a row that named the very same
// copy gets a copy of its own. So every row and every file is kept.
void renameDuplicateAttachments(database::Connection &connection, const QString &folder)
{
    namespace A = schema::StoryAttachments;
    using database::Connection;
    const QString reference = Connection::quote(A::Reference), story = Connection::quote(A::StoryReference),
                  name = Connection::quote(A::ImageFilename), table = Connection::quote(A::Table);
    struct Row {
        int32_t reference;
        int32_t story;
        QString name;
    };
    std::vector<Row> later;
    {
        database::Query rows = connection.query(
            QStringLiteral("SELECT %4, %2, %3 FROM %1 WHERE %3 IS NOT NULL AND %4 NOT IN (SELECT MIN(%4) FROM %1 "
                           "WHERE %3 IS NOT NULL GROUP BY %2, %3) ORDER BY %4")
                .arg(table, story, name, reference));
        while (rows.next())
            later.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toString()});
    }
    int renamed = 0;
    for (const Row &row : later) {
        // The first row of the name, which keeps it.
        database::Query first = connection.query(
            QStringLiteral("SELECT %3 FROM %1 WHERE %4 = (SELECT MIN(%4) FROM %1 WHERE %2 = ? AND %3 = ?)")
                .arg(table, story, name, reference),
            {row.story, row.name});
        const QString kept = first.next() ? first.value(0).toString() : QString();
        QString newName;
        for (int n = 2; newName.isEmpty(); ++n) {
            const QString candidate = numberedName(row.name, n);
            database::Query taken = connection.query(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, story, name),
                {row.story, candidate});
            if (!taken.isOk())
                return;
            if (!taken.next())
                newName = candidate;
        }
        const QString prefix = StoryAttachments::FilePrefix(row.story);
        const QString oldCopy = folder.isEmpty() ? QString() : QDir(folder).filePath(prefix + row.name);
        const QString newCopy = folder.isEmpty() ? QString() : QDir(folder).filePath(prefix + newName);
        const bool ownCopy = row.name != kept;
        bool moved = false;
        if (!oldCopy.isEmpty() && QFileInfo::exists(oldCopy) && !QFileInfo::exists(newCopy))
            moved = ownCopy ? QFile::rename(oldCopy, newCopy) : QFile::copy(oldCopy, newCopy);
        if (!connection.exec(QStringLiteral("UPDATE %1 SET %3 = ? WHERE %2 = ?").arg(table, reference, name),
                             {newName, row.reference})) {
            if (moved)
                ownCopy ? QFile::rename(newCopy, oldCopy) : QFile::remove(newCopy);
            continue;
        }
        ++renamed;
        qlGeneral::WriteTrace(QStringLiteral("Database structure: story %1's attachment '%2' named '%3', as the "
                                             "story has that name already")
                                  .arg(row.story)
                                  .arg(row.name, newName));
    }
    if (renamed > 0)
        qlGeneral::WriteTrace(QStringLiteral("Database structure: renamed %1 repeated attachment names").arg(renamed));
}

} // namespace

int32_t ValidateDatabaseStructure(database::Connection *connection, database::SchemaReport *report, bool silent,
                                  const QString &attachmentFolder)
{
    database::SchemaReport run;
    if (connection && connection->isOpen() && !connection->inTransaction()) {
        QStringList tables;
        if (connection->dialect().listTables(*connection, &tables) &&
            tables.contains(schema::StoryAttachments::Table.toString(), Qt::CaseInsensitive))
            renameDuplicateAttachments(*connection, attachmentFolder);
    }
    const bool isJet = connection && connection->isOpen() && !connection->dialect().isServerRole();
    const int32_t status =
        database::UpdateDatabaseStructure(connection, NewsTableDefinitions(isJet), QStringLiteral("Database"), &run);
    for (const QString &added : std::as_const(run.added))
        qlGeneral::WriteTrace(QStringLiteral("Database structure: added ") + added);
    // Only now, with the lock released, may anyone wait on the person.
    if (status != 0 && !run.failure.action.isEmpty())
        qlGeneral::ReportProblem(run.failure.action, run.failure.description, silent);
    if (report)
        *report = run;
    return status;
}

} // namespace newscore
