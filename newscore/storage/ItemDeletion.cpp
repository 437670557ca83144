/*
 * Deletes stories and audio items in two phases: database rows and their history entries inside
 * one transaction, then files and carts, which no rollback could bring back. DeleteStory gathers
 * the audio to take along before its own rows go, because the story's cart list is what leads to
 * it. DeleteAudio settles on an outcome inside the transaction and acts on it only after the
 * transaction's scope has closed. Both start with databaseReady, whose checks the later steps rely
 * on when they use the connection and database information without testing them again.
 */
#include "ItemDeletion.h"

#include "CartAlterTest.h"
#include "EditHistory.h"
#include "SideRecord.h"
#include "StoredCartNumber.h"

#include "newscore/database/NewsSchema.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"
#include "database/Transaction.h"
#include "services/Interaction.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace newscore {

namespace {

using database::Connection;
using database::Identifier;
using qlGeneral::WriteTrace;
namespace A = schema::Audio;
namespace SA = schema::StoriesAudio;

// The first column of every row; nothing when the query fails.
std::optional<QVariantList> firstColumn(Connection &connection, const QString &sql, const QVariantList &values)
{
    // A failed query gives nullopt and a query without rows gives an empty list; callers depend on
    // the difference, since the first aborts a deletion and the second may be a normal answer.
    database::Query query = connection.query(sql, values);
    if (!query.isOk())
        return std::nullopt;
    QVariantList result;
    while (query.next())
        result << query.value(0);
    return result;
}

// An edit-history row under a savepoint: its failure is undone alone and
// leaves the transaction able to commit the deletion.
void logDeletion(const StorageContext &context, Connection &connection, enNewsItemType type, int32_t reference,
                 double now, const QString &note)
{
    WriteSideRecord(connection, "edit history",
                    [&] { return EditHistory::Log(context, type, reference, now, QString(), note); });
}

// The story entries of one cart.
QString countOfStories()
{
    // Must end in its WHERE clause, as takeAlongAudio appends an AND condition to leave out the
    // story being deleted.
    return QStringLiteral("SELECT COUNT(%1) FROM %2 WHERE %3 = ?")
        .arg(Connection::quote(SA::StoryReference), Connection::quote(SA::Table), Connection::quote(SA::HDReference));
}

QString deleteWhere(Identifier table, Identifier column)
{
    // Names are quoted into the text while the value stays a bound parameter, so each caller
    // passes exactly one value.
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Connection::quote(table), Connection::quote(column));
}

// What a story's deletion takes along from the audio items.
struct AudioTakenAlong {
    // Filled before the commit, so the contents count only once the transaction has succeeded;
    // DeleteStory drops them otherwise.
    QList<int32_t> items;
    QStringList carts; // to be emptied in the audio store
};

// Inside the deletion's transaction: deletes the audio items of the story's
// alterable carts that no other story lists. False when a statement failed.
bool takeAlongAudio(const StorageContext &context, Connection &connection, int32_t story, double now,
                    AudioTakenAlong *taken)
{
    // Has to run before deleteStoryRows, which removes the very rows read here.
    const std::optional<QVariantList> carts =
        firstColumn(connection,
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                        .arg(Connection::quote(SA::HDReference), Connection::quote(SA::Table),
                             Connection::quote(SA::StoryReference), Connection::quote(SA::Position)),
                    {story});
    if (!carts)
        return false;
    const directory::Caller caller = CartAlterTest::WorkstationCaller(context);
    const auto store = context.audioStore;
    QStringList seen;
    for (const QVariant &value : *carts) {
        // Duplicates are dropped after conversion to the stored cart number, so two spellings that
        // convert to the same number are handled once. Letter case is ignored here too.
        const QString cart = StoredCartNumber(store.get(), value.toString());
        if (cart.isEmpty() || seen.contains(cart, Qt::CaseInsensitive))
            continue;
        seen << cart;
        if (!CartAlterTest::CanAutoAlterAudio(context, caller, cart))
            continue;
        // The story's own entries are still in the table, so they are excluded by reference. For
        // story 7, a cart listed by 7 and 9 counts 1 and is kept, while one listed twice by 7
        // alone counts 0 and goes.
        const std::optional<QVariantList> others = firstColumn(
            connection, countOfStories() + QStringLiteral(" AND %1 <> ?").arg(Connection::quote(SA::StoryReference)),
            {cart, story});
        if (!others || others->isEmpty())
            return false;
        if (others->first().toInt() > 0)
            continue;
        const std::optional<QVariantList> items = firstColumn(
            connection,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(Connection::quote(A::Reference), Connection::quote(A::Table), Connection::quote(A::HDReference)),
            {cart});
        if (!items)
            return false;
        // Several audio items may share one cart; each is deleted and logged under its own
        // reference. A failed statement returns false at once, and the caller then never commits
        // the earlier deletions.
        for (const QVariant &item : *items) {
            const int32_t reference = item.toInt();
            if (!connection.exec(deleteWhere(A::Table, A::Reference), {reference}))
                return false;
            logDeletion(context, connection, nitAudio, reference, now, EditHistory::kAudioDeleted);
            taken->items << reference;
        }
        // The cart goes with its audio item; a cart that had none stays.
        if (!items->isEmpty())
            taken->carts << cart;
    }
    return true;
}

bool deleteStoryRows(Connection &connection, int32_t story)
{
    // The chain stops at the first failing statement. A statement that matches no rows still
    // succeeds, so a story without attachments or destinations passes through.
    return connection.exec(deleteWhere(schema::Stories::Table, schema::Stories::Reference), {story}) &&
           connection.exec(deleteWhere(schema::StoryDestinations::Table, schema::StoryDestinations::StoryReference),
                           {story}) &&
           connection.exec(deleteWhere(schema::StoryAttachments::Table, schema::StoryAttachments::StoryReference),
                           {story}) &&
           connection.exec(deleteWhere(SA::Table, SA::StoryReference), {story});
}

} // namespace

bool ItemDeletion::databaseReady(qlGeneral::TraceScope &scope, int32_t reference) const
{
    // Every refusal writes its reason to the scope before returning, so callers just return false
    // without closing it themselves.
    if (!m_context.connection) {
        scope.exit(QStringLiteral("No NewsADO Connection"));
        return false;
    }
    const auto info = m_context.databaseInfo;
    if (!info) {
        scope.exit(QStringLiteral("No DBInfo"));
        return false;
    }
    if (info->DatabaseName().isEmpty()) {
        scope.exit(QStringLiteral("No DBInfo.DBName"));
        return false;
    }
    if (reference <= 0) {
        scope.closeWith(QStringLiteral("No Reference"));
        return false;
    }
    return true;
}

void ItemDeletion::reportFailure(const QString &action, const QString &description) const
{
    // The last argument is true in silent mode or for any application type but natEdit, so one
    // condition is enough to keep the problem from being shown.
    qlGeneral::ReportProblem(action, description, m_context.silentMode || m_context.applicationType != natEdit);
}

bool ItemDeletion::DeleteStory(int32_t reference, qlGeneral::TraceScope &scope, QList<int32_t> *audioTaken)
{
    if (!databaseReady(scope, reference))
        return false;
    Connection &connection = *m_context.connection;
    // Taken once, so the story and all audio items deleted with it carry the same time in the edit
    // history.
    const double now = ql::dateUtility().CurrentDateTime();
    AudioTakenAlong taken;
    bool deleted = false;
    QString failure;
    {
        database::Transaction transaction(connection);
        // The order matters: an unopened transaction skips both steps, and the audio is collected
        // while the story's cart list still exists.
        deleted = transaction.isOpen() && takeAlongAudio(m_context, connection, reference, now, &taken) &&
                  deleteStoryRows(connection, reference);
        if (deleted) {
            logDeletion(m_context, connection, nitStory, reference, now, EditHistory::kStoryDeleted);
            // A failed commit turns the result back to false, so the files and carts below are
            // left alone just as after a failed statement.
            deleted = transaction.commit();
        }
        // Read while the transaction is still in scope, so that nothing done at its end can
        // replace the error text.
        if (!deleted)
            failure = connection.lastError();
    }
    if (!deleted) {
        WriteTrace(QStringLiteral("Couldn't delete Story - ") + failure);
        reportFailure(QStringLiteral("deleting Story Reference %1").arg(reference), failure);
        scope.exit(QStringLiteral("Failed to delete Story from DB"));
        return false;
    }

    // From here on the rows are gone for good. A file or cart that cannot be removed is traced or
    // reported but does not change the result, which stays true.
    deleteAttachmentFiles(reference);
    deleteCarts(taken.carts, audiostore::kDeleteQuietly);
    if (audioTaken)
        *audioTaken = taken.items;
    return true;
}

void ItemDeletion::deleteAttachmentFiles(int32_t reference) const
{
    const QString location = m_context.databaseInfo->DatabaseLocation();
    // A database without a folder has no attachment files (and a relative
    // "StoryFiles" must never be read as the working folder's).
    if (location.isEmpty())
        return;
    const QDir folder(QDir(location).filePath(QStringLiteral("StoryFiles")));
    // The dash keeps longer references apart: story 12 looks for "12-", which matches "12-a.wav"
    // but not "123-a.wav".
    const QString prefix = QString::number(reference) + QLatin1Char('-');
    // Hidden and system files are asked for explicitly, because a plain file listing would leave
    // them out and they would stay behind.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        if (!file.fileName().startsWith(prefix))
            continue;
        if (!QFile::remove(file.absoluteFilePath()))
            WriteTrace(QStringLiteral("Could not delete the attachment file ") + file.absoluteFilePath());
    }
}

void ItemDeletion::deleteCarts(const QStringList &carts, int32_t flags) const
{
    // Without an audio store the rows stay deleted and the carts are simply not touched.
    const auto store = m_context.audioStore;
    if (!store)
        return;
    for (const QString &cart : carts) {
        WriteTrace(QStringLiteral("Deleting HDItem"), qlGeneral::kTraceEntryLevel);
        // Each cart is tried separately, so one failure does not keep the rest from being deleted.
        bool emptied = false;
        // A cart kept because a callback cancelled its deletion is the
        // callback's choice, not a failure.
        if (!store->DeleteHDItem(cart, flags, &emptied) && store->LastErrorNumber() != audiostore::srCancelled)
            reportFailure(QStringLiteral("deleting Cart %1 from the audio store").arg(cart), store->LastError());
    }
}

bool ItemDeletion::DeleteAudio(int32_t reference, bool checkStories, bool deleteCart, bool triggerCallbacks,
                               qlGeneral::TraceScope &scope, bool *deleted)
{
    // Cleared before any check, so every early return leaves it false.
    if (deleted)
        *deleted = false;
    if (!databaseReady(scope, reference))
        return false;
    Connection &connection = *m_context.connection;
    const double now = ql::dateUtility().CurrentDateTime();

    enum class Outcome { Deleted, NoRow, ReadFailed, InUse, CountFailed, DeleteFailed };
    // Deleted is at first only the assumption that nothing stands in the way; the steps below
    // replace it as soon as one of them objects, and the row is deleted only if it still holds.
    Outcome outcome = Outcome::Deleted;
    QString cart;
    bool alterable = false;
    int32_t storyEntries = 0;
    QString failure;
    {
        database::Transaction transaction(connection);
        std::optional<QVariantList> row;
        // A transaction that did not open leaves the row unset, which the next test treats as a
        // failed read.
        if (transaction.isOpen())
            row = firstColumn(connection,
                              QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(Connection::quote(A::HDReference), Connection::quote(A::Table),
                                       Connection::quote(A::Reference)),
                              {reference});
        if (!row) {
            outcome = Outcome::ReadFailed;
        } else if (row->isEmpty()) {
            outcome = Outcome::NoRow;
        } else {
            cart = row->first().toString();
            // An item with an empty cart is not alterable, so neither the story check nor the cart
            // deletion applies to it and only its row goes.
            alterable = !cart.isEmpty() &&
                        CartAlterTest::CanAutoAlterAudio(m_context, CartAlterTest::WorkstationCaller(m_context), cart);
            if (alterable && checkStories) {
                // Unlike in takeAlongAudio, entries of every story count here, since no story is
                // being deleted along with the item.
                const std::optional<QVariantList> count = firstColumn(connection, countOfStories(), {cart});
                if (!count || count->isEmpty())
                    outcome = Outcome::CountFailed;
                else if ((storyEntries = count->first().toInt()) > 0)
                    outcome = Outcome::InUse;
            }
        }
        if (outcome == Outcome::Deleted) {
            // The row was read earlier, so the number of rows removed decides whether this call
            // did the deletion. With 0 nothing is logged or committed, and the caller gets the
            // same answer as for a missing row.
            int rows = 0;
            if (!connection.exec(deleteWhere(A::Table, A::Reference), {reference}, &rows)) {
                outcome = Outcome::DeleteFailed;
            } else if (rows == 0) {
                outcome = Outcome::NoRow; // deleted meanwhile on another workstation
            } else {
                logDeletion(m_context, connection, nitAudio, reference, now, EditHistory::kAudioDeleted);
                if (!transaction.commit())
                    outcome = Outcome::DeleteFailed;
            }
        }
        if (outcome != Outcome::Deleted)
            failure = connection.lastError();
    }

    // Messages come only after the transaction's block has ended, so it is not held open while a
    // message box waits for the person.
    switch (outcome) {
    case Outcome::Deleted:
        break;
    case Outcome::NoRow:
        scope.exit(QStringLiteral("Audio DB Query empty"));
        return true;
    case Outcome::ReadFailed:
        // Passes silent mode alone, so unlike the failures sent through reportFailure this one
        // does not depend on the application type.
        qlGeneral::ReportProblem(
            QStringLiteral("opening the Audio list in the Database to delete Audio Reference %1").arg(reference),
            failure, m_context.silentMode);
        scope.exit(QStringLiteral("error opening Audio DB Query"));
        return false;
    case Outcome::InUse:
        if (m_context.applicationType == natEdit && !m_context.silentMode)
            services::msgBox(QStringLiteral("Cart %1 cannot be deleted as it is still in use by %2 %3")
                                 .arg(cart)
                                 .arg(storyEntries)
                                 .arg(storyEntries == 1 ? QStringLiteral("story,") : QStringLiteral("stories")),
                             services::vbExclamation);
        scope.exit(QStringLiteral("Cart still in use in other story"));
        return false;
    // When the count is unknown the cart is treated as still in use: the item is kept and the
    // trace exit is the same as for a real refusal.
    case Outcome::CountFailed:
        reportFailure(QStringLiteral("finding the stories that use Cart %1").arg(cart), failure);
        scope.exit(QStringLiteral("Cart still in use in other story"));
        return false;
    case Outcome::DeleteFailed:
        reportFailure(QStringLiteral("Deleting Audio Reference %1").arg(reference), failure);
        scope.exit(QStringLiteral("Failed to delete Audio from DB"));
        return false;
    }

    // Reached only after a successful commit. A cart that may not be altered stays in the store
    // even when deleteCart is set.
    if (alterable && deleteCart)
        deleteCarts({cart}, triggerCallbacks ? audiostore::kDeleteNotifying : audiostore::kDeleteQuietly);
    if (deleted)
        *deleted = true;
    return true;
}

} // namespace newscore
