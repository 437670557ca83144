/*
 * Follows audio store events into the news database. Handle checks the connection and the setting,
 * then passes each event to its own method. A saved cart goes through CartSync, while moves and
 * deletions share rewriteStoriesOf, which changes the story entries and stamps the stories in one
 * transaction. Hooks and change notices for the stories come only after that transaction has
 * committed, so listeners never hear of a story change that was rolled back.
 */
#include "AudioEngineEvents.h"

#include "StoredValues.h"

#include "AudioReader.h"
#include "CartAlterTest.h"
#include "CartSync.h"
#include "ChangeNotices.h"
#include "StoredCartNumber.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/IAudioCallback.h"
#include "database/Connection.h"
#include "database/Transaction.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <functional>
#include <optional>

namespace newscore {

namespace {

namespace S = schema::Stories;
namespace SA = schema::StoriesAudio;
namespace A = schema::Audio;
using database::Connection;
using database::Identifier;
using qlGeneral::WriteTrace;

constexpr Identifier kRenumberSavepoint{"AudioRenumber"};

QString qualified(Identifier table, Identifier column)
{
    return Connection::quote(table) + QLatin1Char('.') + Connection::quote(column);
}

// The stories whose cart lists name the cart, in Reference order.
bool storiesUsing(Connection &connection, const QString &cart, QList<int32_t> *stories)
{
    // DISTINCT keeps a story that lists the cart twice from being stamped and announced twice.
    database::Query query = connection.query(
        QStringLiteral("SELECT DISTINCT %1 FROM %2 INNER JOIN %3 ON %1 = %4 WHERE %5 = ? ORDER BY %1")
            .arg(qualified(S::Table, S::Reference), Connection::quote(S::Table), Connection::quote(SA::Table),
                 qualified(SA::Table, SA::StoryReference), qualified(SA::Table, SA::HDReference)),
        {cart});
    if (!query.isOk())
        return false;
    while (query.next())
        *stories << query.value(0).toInt();
    return true;
}

// An empty list succeeds without running a statement, so a cart that no story uses does not fail
// the transaction.
bool stampStories(Connection &connection, const QList<int32_t> &stories, const QDateTime &nowUtc)
{
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
            .arg(Connection::quote(S::Table), Connection::quote(S::LastModified), Connection::quote(S::Reference));
    for (int32_t story : stories) {
        if (!connection.exec(sql, {nowUtc, story}))
            return false;
    }
    return true;
}

// One transaction over the stories whose cart lists name `cart`: `changeEntries`
// changes their cart entries, each gets `now` as its LastModified, then
// `more` runs (when given). The stories it changed; nothing, with the
// connection's error in `failure`, when any step fails (then nothing changed).
std::optional<QList<int32_t>> rewriteStoriesOf(Connection &connection, const QString &cart, double now,
                                               const std::function<bool()> &changeEntries,
                                               const std::function<bool()> &more, QString *failure)
{
    // The order of the chain matters. The stories are read first, because once changeEntries has
    // run their entries no longer name the cart. Each step runs only if the one before it
    // succeeded, and a failure anywhere skips the commit.
    QList<int32_t> stories;
    database::Transaction transaction(connection);
    const bool written = transaction.isOpen() && storiesUsing(connection, cart, &stories) && changeEntries() &&
                         stampStories(connection, stories, UtcOf(now)) && (!more || more()) && transaction.commit();
    if (!written) {
        *failure = connection.lastError();
        // The error text is copied while the transaction object still exists, before its end can
        // touch the connection. No value means failure; an empty list means success with no story
        // affected.
        return std::nullopt;
    }
    return stories;
}

} // namespace

int32_t AudioEngineEvents::Handle(int32_t eventReference, const QString &cart, const QString &newCart)
{
    // The methods for moved and deleted carts dereference the connection without a test of their
    // own and rely on this check.
    const std::shared_ptr<Connection> connection = m_context.connection;
    if (!connection || !connection->isOpen() || !m_context.settings->UpdateStoriesWithAudioChanges())
        return 0;
    switch (eventReference) {
    case audiostore::kEventCartSaved:
        return cartSaved(cart);
    case audiostore::kEventCartMoved:
        return cartMoved(cart, newCart);
    case audiostore::kEventCartDeleted:
        return cartDeleted(cart);
    default:
        return 0;
    }
}

int32_t AudioEngineEvents::cartSaved(const QString &cart)
{
    WriteTrace(QStringLiteral("iAudiocallback HDSaved ") + cart, qlGeneral::kTraceEntryLevel);
    const std::shared_ptr<audiostore::DuzoRazAudio> store = m_context.audioStore;
    if (!store)
        return 0;
    const bool alterable = CartAlterTest::CanAutoAlterAudio(m_context, CartAlterTest::SystemCaller(m_context), cart);
    if (alterable) {
        WriteTrace(QStringLiteral("Can alter audio"), qlGeneral::kTraceEntryLevel);
    } else {
        WriteTrace(QStringLiteral("Can't alter audio"), qlGeneral::kTraceEntryLevel);
        // A cart that may not be altered goes on only if it already has a row. An alterable one
        // goes on either way, so a new row can be added for it.
        if (AudioReader(m_context).ReferenceByCart(cart) == 0)
            return 0;
        WriteTrace(QStringLiteral("Will update audio as is manually in the DB"), qlGeneral::kTraceEntryLevel);
    }
    const std::shared_ptr<audiostore::HDItem> item = store->GetHDItem(cart, audiostore::kLoadForReading);
    // Without an item the result must not be 0, which would report success, so srInvalidCart
    // stands in when the store gives no error number.
    if (!item)
        return store->LastErrorNumber() != 0 ? store->LastErrorNumber() : int32_t(audiostore::srInvalidCart);
    if (item->Length() < 0)
        return 0;
    // Stays empty unless CartSync reports a written row, and then no audioSaved is raised.
    std::optional<int32_t> saved;
    CartSync(m_context, m_audioCategories).InsertOrUpdate(item.get(), alterable, &saved);
    if (saved)
        m_hooks.audioSaved(*saved);
    return 0;
}

// Example: cart 100, listed by stories 5 and 9, moves to 200. Both stories' entries become 200 and
// both are stamped; then the [Audio] row is renumbered, or stays at 100 if 200 already has one.
// After the commit, stories 5 and 9 are announced.
int32_t AudioEngineEvents::cartMoved(const QString &oldCart, const QString &newCart)
{
    const auto store = m_context.audioStore;
    const QString from = StoredCartNumber(store.get(), oldCart);
    const QString to = StoredCartNumber(store.get(), newCart);
    // Numbers that differ only in case count as the same cart, so such a move stamps and announces
    // nothing.
    if (from.isEmpty() || to.isEmpty() || from.compare(to, Qt::CaseInsensitive) == 0)
        return 0;
    Connection &connection = *m_context.connection;
    // One moment serves the story stamps, the [Audio] row and the change notices, so that they
    // agree.
    const double now = ql::dateUtility().CurrentDateTime();
    auto renumberEntries = [&] {
        return connection.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                   .arg(Connection::quote(SA::Table), Connection::quote(SA::HDReference)),
                               {to, from});
    };
    // The savepoint confines a refused update to itself. Rolling back to it returns true when that
    // worked, so the transaction can still commit the story changes made before it.
    auto renumberRow = [&] {
        if (!connection.savepoint(kRenumberSavepoint))
            return false;
        // Refused when the new number has a row already (one row per
        // cart): the old row keeps its number, the stories follow the cart.
        if (connection.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %3 = ?")
                                .arg(Connection::quote(A::Table), Connection::quote(A::LastModified),
                                     Connection::quote(A::HDReference)),
                            {UtcOf(now), to, from}))
            return connection.releaseSavepoint(kRenumberSavepoint);
        WriteTrace(QStringLiteral("The audio item of Cart %1 keeps its number - %2").arg(from, connection.lastError()));
        return connection.rollbackToSavepoint(kRenumberSavepoint);
    };
    QString failure;
    const std::optional<QList<int32_t>> stories =
        rewriteStoriesOf(connection, from, now, renumberEntries, renumberRow, &failure);
    if (!stories) {
        WriteTrace(QStringLiteral("Could not follow the move of Cart %1 to %2 - %3").arg(from, to, failure));
        return audiostore::srDatabase;
    }
    announceStories(*stories, now);
    return 0;
}

// Works in two stages: the stories' entries go in one transaction, then the [Audio] rows go
// through the hook, outside it. A failure in the first stage does not stop the second, but its
// srDatabase is kept in the result.
int32_t AudioEngineEvents::cartDeleted(const QString &deletedCart)
{
    const QString cart = StoredCartNumber(m_context.audioStore.get(), deletedCart);
    if (cart.isEmpty())
        return 0;
    Connection &connection = *m_context.connection;
    const double now = ql::dateUtility().CurrentDateTime();
    auto removeEntries = [&] {
        return connection.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                   .arg(Connection::quote(SA::Table), Connection::quote(SA::HDReference)),
                               {cart});
    };
    QString failure;
    // The empty function means there is no further step between stamping the stories and the
    // commit.
    const std::optional<QList<int32_t>> stories = rewriteStoriesOf(connection, cart, now, removeEntries, {}, &failure);
    int32_t result = 0;
    if (stories) {
        announceStories(*stories, now);
    } else {
        WriteTrace(QStringLiteral("Could not take Cart %1 out of the stories - %2").arg(cart, failure));
        result = audiostore::srDatabase;
    }

    // Each deletion is logged and announced by DeleteAudio. The walk ends as
    // soon as a deletion fails or leaves its row behind.
    const AudioReader rows(m_context);
    // Looks the cart up again after each deletion. With rows 7 and 9, it deletes 7, finds 9,
    // deletes that, finds 0 and ends. Finding 7 again after deleting it would otherwise loop for
    // ever, so that counts as a database failure.
    int32_t reference = rows.ReferenceByCart(cart);
    while (reference > 0) {
        if (!m_hooks.deleteAudio(reference)) {
            result = audiostore::srDatabase;
            break;
        }
        const int32_t next = rows.ReferenceByCart(cart);
        if (next == reference) {
            result = audiostore::srDatabase;
            break;
        }
        reference = next;
    }
    return result;
}

// Expects stories whose changes are already committed. Both notices are written before the first
// storySaved, so a listener that looks at them finds them stamped. An empty list writes no notice
// at all.
void AudioEngineEvents::announceStories(const QList<int32_t> &stories, double now)
{
    if (stories.isEmpty())
        return;
    ChangeNotices::WriteNotice(*m_context.settings, nitStory, now);
    ChangeNotices::WriteNotice(*m_context.settings, nitAudio, now);
    for (int32_t story : stories)
        m_hooks.storySaved(story);
}

} // namespace newscore
