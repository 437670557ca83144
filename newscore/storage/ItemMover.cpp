#include "ItemMover.h"

#include "CartAlterTest.h"
#include "EditHistory.h"
#include "SideRecord.h"
#include "newscore/categories/DefaultCategories.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"
#include "database/Transaction.h"
#include "directory/DirectoryTree.h"
#include "services/Interaction.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <limits>
#include <optional>

namespace newscore {

namespace {

using database::Connection;
using database::Identifier;
using qlGeneral::WriteTrace;

// The archive is the same number in the story and the audio categories.
static_assert(int32_t(dscArchive) == int32_t(dacArchive));
constexpr int32_t kArchive = dscArchive;

constexpr Identifier kStoryAudioSavepoint{"MoveStoryAudio"};
constexpr Identifier kFollowerSavepoint{"MoveAudioItem"};

const QString kNoFreeArchiveCart =
    QStringLiteral("There are no free carts available in the Archive Audio Cart Range for it to be moved to so you "
                   "should manually move this as soon as possible.");

// What a move writes in each kind of item's table.
struct ItemTable {
    Identifier table;
    Identifier reference;
    Identifier category;
    Identifier lastModified;
    const char *noun; // of the edit history's note
};

std::optional<ItemTable> itemTableOf(enNewsItemType itemType)
{
    switch (itemType) {
    case nitStory: {
        namespace S = schema::Stories;
        return ItemTable{S::Table, S::Reference, S::Category, S::LastModified, "Story"};
    }
    case nitAudio: {
        namespace A = schema::Audio;
        return ItemTable{A::Table, A::Reference, A::Category, A::LastModified, "Audio"};
    }
    case nitBulletin: {
        namespace B = schema::Bulletins;
        return ItemTable{B::Table, B::Reference, B::Category, B::LastModified, "Bulletin"};
    }
    default:
        return std::nullopt;
    }
}

QString updateStatement(const ItemTable &item)
{
    return QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
        .arg(Connection::quote(item.table), Connection::quote(item.category), Connection::quote(item.lastModified),
             Connection::quote(item.reference));
}

// "Story moved to Story Archive", or "... moved to category 950" when the
// tree has no such category (the tree's root is no category).
QString moveNote(const char *noun, const directory::DirectoryTree::Ptr &tree, int32_t category)
{
    const QString start = QLatin1String(noun) + QStringLiteral(" moved to ");
    if (tree) {
        if (const auto item = tree->FindItem(int16_t(category)); item && item != tree)
            return start + item->Description();
    }
    return start + QStringLiteral("category ") + QString::number(category);
}

} // namespace

std::optional<ItemMover::Moved> ItemMover::Move(enNewsItemType itemType, int32_t reference, int32_t category)
{
    const std::optional<ItemTable> item = itemTableOf(itemType);
    if (!item)
        return std::nullopt;
    const std::shared_ptr<Connection> connection = m_context.connection;
    if (!connection || !connection->isOpen()) {
        WriteTrace(QStringLiteral("MoveItemToCategory - No NewsADO connection"), qlGeneral::kTraceEntryLevel);
        return std::nullopt;
    }
    // The category columns hold 16-bit numbers: a larger one is no category.
    if (category < std::numeric_limits<int16_t>::min() || category > std::numeric_limits<int16_t>::max()) {
        WriteTrace(QStringLiteral("MoveItemToCategory - %1 is no category number").arg(category),
                   qlGeneral::kTraceEntryLevel);
        return std::nullopt;
    }
    Moment now;
    now.local = ql::dateUtility().CurrentDateTime();
    now.utc = ql::utcOleToDateTime(ql::dateUtility().LocalToUtc(now.local));

    QString ownCart;
    QList<ArchivedAudio> followers;
    {
        database::Transaction transaction(*connection);
        int rows = 0;
        if (!transaction.isOpen() || !connection->exec(updateStatement(*item), {category, now.utc, reference}, &rows) ||
            rows == 0) {
            WriteTrace(QStringLiteral("MoveItemToCategory - %1 %2 not moved: %3")
                           .arg(QLatin1String(item->noun))
                           .arg(reference)
                           .arg(rows == 0 ? QStringLiteral("no such row") : connection->lastError()),
                       qlGeneral::kTraceEntryLevel);
            return std::nullopt;
        }
        logMove(*connection, itemType, reference, category, now);
        if (itemType == nitAudio && category == kArchive) {
            namespace A = schema::Audio;
            database::Query cart =
                connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(Connection::quote(A::HDReference), Connection::quote(A::Table),
                                           Connection::quote(A::Reference)),
                                  {reference});
            if (!cart.isOk()) {
                WriteTrace(QStringLiteral("MoveItemToCategory - couldn't read the cart - ") + cart.error(),
                           qlGeneral::kTraceEntryLevel);
                return std::nullopt;
            }
            if (cart.next())
                ownCart = cart.value(0).toString();
        }
        if (itemType == nitStory && category == kArchive)
            followers = archiveStoryAudio(*connection, reference, now);
        if (!transaction.commit()) {
            WriteTrace(QStringLiteral("MoveItemToCategory - couldn't commit the move - ") + connection->lastError(),
                       qlGeneral::kTraceEntryLevel);
            return std::nullopt;
        }
    }

    Moved moved;
    moved.followers = followers;
    if (itemType == nitAudio && category == kArchive)
        moved.archived = ArchivedAudio{reference, ownCart};
    return moved;
}

void ItemMover::logMove(Connection &connection, enNewsItemType itemType, int32_t reference, int32_t category,
                        const Moment &now)
{
    WriteTrace(QStringLiteral("Adding to Edit History"), -1);
    directory::DirectoryTree::Ptr tree;
    switch (itemType) {
    case nitStory:
        tree = m_storyCategories;
        break;
    case nitAudio:
        tree = m_audioCategories;
        break;
    default:
        tree = m_bulletinCategories;
        break;
    }
    const QString note = moveNote(itemTableOf(itemType)->noun, tree, category);
    WriteSideRecord(connection, "edit history",
                    [&] { return EditHistory::Log(m_context, itemType, reference, now.local, QString(), note); });
}

QList<ItemMover::ArchivedAudio> ItemMover::archiveStoryAudio(Connection &connection, int32_t story, const Moment &now)
{
    namespace A = schema::Audio;
    namespace SA = schema::StoriesAudio;
    // Each audio item once, in the order of the story's carts; carts without
    // an [Audio] row, and items already archived, stay as they are.
    QList<ArchivedAudio> candidates;
    if (!connection.savepoint(kStoryAudioSavepoint))
        return {};
    {
        database::Query rows =
            connection.query(QStringLiteral("SELECT a.%1, a.%2 FROM %3 sa INNER JOIN %4 a ON sa.%5 = a.%2"
                                            " WHERE sa.%6 = ? AND a.%7 <> ? GROUP BY a.%1, a.%2 ORDER BY MIN(sa.%8)")
                                 .arg(Connection::quote(A::Reference), Connection::quote(A::HDReference),
                                      Connection::quote(SA::Table), Connection::quote(A::Table),
                                      Connection::quote(SA::HDReference), Connection::quote(SA::StoryReference),
                                      Connection::quote(A::Category), Connection::quote(SA::Position)),
                             {story, kArchive});
        if (!rows.isOk())
            WriteTrace(QStringLiteral("Couldn't list the story's audio - ") + rows.error(),
                       qlGeneral::kTraceEntryLevel);
        while (rows.isOk() && rows.next())
            candidates << ArchivedAudio{rows.value(0).toInt(), rows.value(1).toString()};
    }
    if (!connection.rollbackToSavepoint(kStoryAudioSavepoint) || !connection.releaseSavepoint(kStoryAudioSavepoint))
        return {};

    const ItemTable audioTable = *itemTableOf(nitAudio);
    QList<ArchivedAudio> moved;
    for (const ArchivedAudio &audio : std::as_const(candidates)) {
        if (!connection.savepoint(kFollowerSavepoint))
            break;
        int rows = 0;
        if (connection.exec(updateStatement(audioTable), {kArchive, now.utc, audio.reference}, &rows) && rows > 0) {
            logMove(connection, nitAudio, audio.reference, kArchive, now);
            if (connection.releaseSavepoint(kFollowerSavepoint))
                moved << audio;
            continue;
        }
        WriteTrace(QStringLiteral("Couldn't move audio %1 with its story - %2")
                       .arg(audio.reference)
                       .arg(connection.lastError()),
                   qlGeneral::kTraceEntryLevel);
        if (!connection.rollbackToSavepoint(kFollowerSavepoint) || !connection.releaseSavepoint(kFollowerSavepoint))
            break;
    }
    return moved;
}

void ItemMover::OfferArchiveCart(const ArchivedAudio &audio)
{
    const std::shared_ptr<audiostore::DuzoRazAudio> store = m_context.audioStore;
    if (!store || audio.cart.isEmpty())
        return;
    const cNewsDBSettings &settings = *m_context.settings;
    const QString archiveFirst = QString::number(settings.ArchiveAudioRangeStart());
    const QString archiveLast = QString::number(settings.ArchiveAudioRangeEnd());
    // Only a cart the person may alter is offered, by the test the deletion
    // uses: the alter range and the person's own cart rights.
    if (!CartAlterTest::CanAutoAlterAudio(m_context, CartAlterTest::WorkstationCaller(m_context), audio.cart) ||
        store->IsHDReferenceInRange(audio.cart, archiveFirst, archiveLast))
        return;

    const QString freeCart = freeArchiveCart(archiveFirst, archiveLast);
    // These boxes belong to the person's own archive command: silent mode
    // does not hide them.
    if (freeCart.isEmpty()) {
        services::msgBox(kNoFreeArchiveCart, services::vbInformation);
        return;
    }
    const QString question = QStringLiteral("Do you want Cart %1 to be moved to Cart %2 in the Archive Audio area?")
                                 .arg(audio.cart, freeCart);
    if (services::msgBox(question, services::vbYesNo | services::vbQuestion | services::vbDefaultButton1) !=
        services::vbYes) {
        // Kept for the move until the answer: free again.
        store->ReleaseCart(freeCart);
        return;
    }
    if (!store->MoveHDItem(audio.cart, freeCart, 0, false)) {
        store->ReleaseCart(freeCart);
        qlGeneral::ReportProblem(
            QStringLiteral("moving Cart %1 to Cart %2 in the Archive Audio area").arg(audio.cart, freeCart),
            store->LastError(), m_context.silentMode);
        return;
    }
    followMovedCart(audio.reference, audio.cart, store->NormaliseCart(freeCart));
}

QString ItemMover::freeArchiveCart(const QString &first, const QString &last)
{
    namespace A = schema::Audio;
    namespace SA = schema::StoriesAudio;
    const std::shared_ptr<audiostore::DuzoRazAudio> store = m_context.audioStore;
    Connection &connection = *m_context.connection;
    const QString named = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? UNION SELECT 1 FROM %3 WHERE %4 = ?")
                              .arg(Connection::quote(A::Table), Connection::quote(A::HDReference),
                                   Connection::quote(SA::Table), Connection::quote(SA::HDReference));
    // Each round starts after the cart found before, so the walk ends at
    // the end of the range.
    QString from = first;
    while (!from.isEmpty()) {
        const QString candidate = store->GetNextEmptyCart(from, last);
        if (candidate.isEmpty())
            return {};
        database::Query rows = connection.query(named, {candidate, candidate});
        if (!rows.isOk()) {
            // The store's answer stands when the news database cannot say.
            WriteTrace(QStringLiteral("Couldn't look for rows of cart %1 - %2").arg(candidate, rows.error()),
                       qlGeneral::kTraceEntryLevel);
            return candidate;
        }
        if (!rows.next())
            return candidate;
        store->ReleaseCart(candidate);
        from = store->GetNextCart(candidate);
    }
    return {};
}

void ItemMover::followMovedCart(int32_t reference, const QString &from, const QString &to)
{
    namespace A = schema::Audio;
    Connection &connection = *m_context.connection;
    const QDateTime now = ql::utcOleToDateTime(ql::dateUtility().NowUTC());
    // Matches nothing when the store's event has renumbered the row already.
    if (!connection.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %2 = ?")
                             .arg(Connection::quote(A::Table), Connection::quote(A::HDReference),
                                  Connection::quote(A::LastModified), Connection::quote(A::Reference)),
                         {to, now, reference, from}))
        qlGeneral::ReportProblem(QStringLiteral("changing the audio item's cart from %1 to %2").arg(from, to),
                                 connection.lastError(), m_context.silentMode);
}

} // namespace newscore
