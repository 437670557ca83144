#include "StoryAttachments.h"

#include "StorageErrors.h"

#include "AttachmentCopy.h"

#include "newscore/EngineError.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsStory.h"

#include "database/Connection.h"
#include "database/Transaction.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <limits>
#include <optional>

namespace newscore::StoryAttachments {

namespace {

namespace A = schema::StoryAttachments;
using database::Connection;
using qlGeneral::WriteTrace;

// " FROM [StoryAttachments] WHERE [StoryReference] = ?", and the name too.
QString ofStory()
{
    return QStringLiteral(" FROM %1 WHERE %2 = ?")
        .arg(Connection::quote(A::Table), Connection::quote(A::StoryReference));
}
QString ofStoryNamed()
{
    return ofStory() + QStringLiteral(" AND %1 = ?").arg(Connection::quote(A::ImageFilename));
}

// The attachment name of a copy of the story's: its file-name part without
// the story's prefix; nothing when it has not that prefix or what follows is
// no attachment name.
std::optional<QString> nameOfCopy(const cNewsStory &story, const QString &fileName)
{
    const QString file = ql::fileSystemUtility().FileName(fileName);
    const QString prefix = FilePrefix(story.Reference());
    if (!file.startsWith(prefix))
        return std::nullopt;
    const QString name = file.mid(prefix.size());
    if (!IsAttachmentName(name))
        return std::nullopt;
    return name;
}

bool sameFolder(const QString &a, const QString &b)
{
    const QString cleanA = QDir::cleanPath(QDir(a).absolutePath());
    const QString cleanB = QDir::cleanPath(QDir(b).absolutePath());
    if (cleanA == cleanB)
        return true;
    const QString canonicalA = QDir(a).canonicalPath();
    return !canonicalA.isEmpty() && canonicalA == QDir(b).canonicalPath();
}

} // namespace

QString Folder(const QString &databaseLocation)
{
    return databaseLocation.isEmpty() ? QString() : QDir(databaseLocation).filePath(QStringLiteral("StoryFiles"));
}

QString FilePrefix(int32_t storyReference)
{
    return QString::number(storyReference) + QLatin1Char('-');
}

bool IsAttachmentName(const QString &name)
{
    return !name.isEmpty() && name.size() <= schema::kTextSize && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

bool ReadNames(Connection *connection, cNewsStory *story)
{
    if (!connection || !story || story->Reference() <= 0)
        return false;
    database::Query rows = connection->query(
        QStringLiteral("SELECT %1").arg(Connection::quote(A::ImageFilename)) + ofStory() +
            QStringLiteral(" ORDER BY %1, %2").arg(Connection::quote(A::Position), Connection::quote(A::Reference)),
        {story->Reference()});
    if (!rows.isOk())
        throw QueryFailed(*connection, rows);
    while (rows.next())
        story->AddAttachmentName(rows.value(0).toString());
    return true;
}

bool Add(Connection *connection, const QString &folder, cNewsStory *story, const QString &source, QString &name)
{
    if (!connection || folder.isEmpty() || !story)
        return false;
    if (ql::fileSystemUtility().FileLength(source) <= 0)
        return false;
    qlGeneral::TraceScope scope(QStringLiteral("AddAttachmentToStory"), QStringLiteral("Start AddAttachmentToStory"),
                                qlGeneral::kTraceStepLevel);
    auto finish = [&scope](const QString &reason = {}) {
        scope.finish(reason);
        return false;
    };
    if (name.isEmpty())
        name = ql::fileSystemUtility().FileName(source);
    // The rows of an unsaved story would be shared by every unsaved story
    // and read back by none of them.
    if (story->Reference() <= 0)
        return finish(QStringLiteral("story not saved"));
    if (!IsAttachmentName(name))
        return finish(QStringLiteral("not a file name (") + name + ')');
    if (story->GetAttachedFileIndex(name) != 0)
        return finish(QStringLiteral("already exists"));
    const int32_t reference = story->Reference();

    AttachmentCopy copy(source, folder);
    auto copyFailed = [&] {
        WriteTrace(QStringLiteral("Error copying attachment (%1) : %2 Error No:%3")
                       .arg(source, copy.errorText())
                       .arg(copy.errorNumber()));
        return finish();
    };
    if (!copy.isReady())
        return copyFailed();

    // The look-up of the name, the row and the copy's final name go
    // together: a failure of any leaves none, and of two workstations adding
    // one name at once only the first stores it (the story's row is held
    // for the look-up; SQLite's write transaction holds the whole file).
    database::Transaction transaction(*connection);
    auto failed = [&](const database::Query *query) {
        const EngineError error = query ? QueryFailed(*connection, *query)
                                        : EngineError(connection->lastErrorNumber(), connection->lastError());
        return error;
    };
    if (!transaction.isOpen())
        throw failed(nullptr);
    if (connection->engine() == database::Engine::PostgreSQL) {
        database::Query hold = connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR UPDATE")
                                                     .arg(Connection::quote(schema::Stories::Reference),
                                                          Connection::quote(schema::Stories::Table)),
                                                 {reference});
        if (!hold.isOk())
            throw failed(&hold);
    }
    // The story's list may be older than the rows: a copy of a stored name
    // would replace another workstation's file.
    database::Query stored = connection->query(QStringLiteral("SELECT COUNT(*)") + ofStoryNamed(), {reference, name});
    if (!stored.isOk() || !stored.next())
        throw failed(&stored);
    if (stored.value(0).toInt() > 0) {
        transaction.rollback();
        return finish(QStringLiteral("already exists"));
    }
    database::Query highest = connection->query(
        QStringLiteral("SELECT MAX(%1)").arg(Connection::quote(A::Position)) + ofStory(), {reference});
    if (!highest.isOk())
        throw failed(&highest);
    const int64_t position = highest.next() ? highest.value(0).toLongLong() + 1 : 1;
    if (position > std::numeric_limits<int16_t>::max()) {
        throw RunTimeError(kOverflowError);
    }
    if (!connection->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                              .arg(Connection::quote(A::Table), Connection::quote(A::StoryReference),
                                   Connection::quote(A::Position), Connection::quote(A::ImageFilename)),
                          {reference, int(position), name}))
        throw failed(nullptr);
    const QString fileName = FilePrefix(reference) + name;
    if (!copy.place(fileName)) {
        transaction.rollback();
        return copyFailed();
    }
    if (!transaction.commit()) {
        // The file it replaced had no row; the new one has none either.
        ql::fileSystemUtility().DeleteFile(QDir(folder).filePath(fileName));
        throw failed(nullptr);
    }
    story->AddAttachmentName(name);
    return true;
}

bool Remove(Connection *connection, const QString &folder, cNewsStory *story, const QString &fileName)
{
    // An empty or missing copy does not keep its row: no empty file can be
    // attached, so such a copy is damaged and would otherwise stay for good.
    if (!story || !connection || folder.isEmpty())
        return false;
    qlGeneral::TraceScope scope(QStringLiteral("RemoveAttachmentFromStory"),
                                QStringLiteral("Start RemoveAttachmentFromStory : ") + fileName,
                                qlGeneral::kTraceStepLevel);
    auto finish = [&scope](const QString &reason = {}) { scope.finish(reason); };
    const std::optional<QString> name = nameOfCopy(*story, fileName);
    if (!name || !sameFolder(QFileInfo(fileName).path(), folder)) {
        finish(QStringLiteral("not an attachment of this story"));
        return false;
    }
    const int32_t reference = story->Reference();
    // The copies are named with the stored letter case, which the caller's
    // name may not share.
    database::Query stored = connection->query(
        QStringLiteral("SELECT %1").arg(Connection::quote(A::ImageFilename)) + ofStoryNamed(), {reference, *name});
    if (!stored.isOk()) {
        throw QueryFailed(*connection, stored);
    }
    QStringList names{*name};
    while (stored.next())
        if (!names.contains(stored.value(0).toString()) && IsAttachmentName(stored.value(0).toString()))
            names << stored.value(0).toString();
    if (!connection->exec(QStringLiteral("DELETE") + ofStoryNamed(), {reference, *name})) {
        throw EngineError(connection->lastErrorNumber(), connection->lastError());
    }
    for (const QString &each : names) {
        const QString copy = QDir(folder).filePath(FilePrefix(reference) + each);
        if (ql::fileSystemUtility().DeleteFile(copy, QStringLiteral("Removing attachment '") + copy + '\'') != 0)
            WriteTrace(QStringLiteral("Error deleting file"));
    }
    return true;
}

bool Move(Connection *connection, cNewsStory *story, const QString &fileName, bool moveUp)
{
    if (!story || story->Reference() <= 0 || !connection || fileName.isEmpty())
        return false;
    qlGeneral::TraceScope scope(QStringLiteral("MoveStoryAttachment"), QStringLiteral("Start MoveStoryAttachment"),
                                qlGeneral::kTraceStepLevel);
    WriteTrace(QStringLiteral("Story : '") + story->Title() + '\'');
    auto finish = [&scope](const QString &reason = {}) {
        scope.finish(reason);
        return false;
    };
    const int32_t reference = story->Reference();
    const std::optional<QString> name = nameOfCopy(*story, fileName);
    std::optional<database::Query> row;
    if (name) {
        row.emplace(connection->query(
            QStringLiteral("SELECT %1, %2").arg(Connection::quote(A::Reference), Connection::quote(A::Position)) +
                ofStoryNamed(),
            {reference, *name}));
        if (!row->isOk()) {
            throw QueryFailed(*connection, *row);
        }
    }
    if (!row || !row->next())
        return finish(QStringLiteral("attachment (") + fileName + ") not found in database");
    const int32_t rowReference = row->value(0).toInt();
    const int32_t position = row->value(1).toInt();

    database::Query limit = connection->query(
        QStringLiteral("SELECT %1(%2) AS limitpos")
                .arg(moveUp ? QStringLiteral("MIN") : QStringLiteral("MAX"), Connection::quote(A::Position)) +
            ofStory(),
        {reference});
    if (!limit.isOk()) {
        throw QueryFailed(*connection, limit);
    }
    if (limit.next() && limit.value(0).toInt() == position)
        return finish(QStringLiteral("attachment already at ") +
                      (moveUp ? QStringLiteral("top") : QStringLiteral("bottom")));

    const int32_t target = moveUp ? position - 1 : position + 1;
    WriteTrace(QStringLiteral("Updating position of (%1) (%2)")
                   .arg(fileName, moveUp ? QStringLiteral("up") : QStringLiteral("down")));
    // SET [Position] = ? WHERE <column> = ? AND [StoryReference] = ?
    auto setPosition = [&](database::Identifier column, int32_t newPosition, int32_t match) {
        return connection->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                                    .arg(Connection::quote(A::Table), Connection::quote(A::Position),
                                         Connection::quote(column), Connection::quote(A::StoryReference)),
                                {newPosition, match, reference});
    };
    // Position -1 is held only inside the transaction.
    database::Transaction transaction(*connection);
    const bool swapped = transaction.isOpen() && setPosition(A::Reference, -1, rowReference) &&
                         setPosition(A::Position, position, target) && setPosition(A::Position, target, -1) &&
                         transaction.commit();
    if (!swapped) {
        const QString error = connection->lastError();
        transaction.rollback();
        WriteTrace(QStringLiteral("Transaction error : ") + error);
        return finish();
    }
    WriteTrace(QStringLiteral("Position updated"));
    return true;
}

} // namespace newscore::StoryAttachments
