#include "StoryCartsWriter.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QDateTime>
#include <algorithm>

namespace newscore::StoryCartsWriter {

namespace SA = schema::StoriesAudio;
namespace A = schema::Audio;
using database::Connection;

namespace {

// A text as stored: an empty one too (a null QString would bind NULL).
QString text(const QString &value, int32_t size = schema::kTextSize)
{
    return value.isNull() ? QString::fromLatin1("") : value.left(size);
}

struct StoredRow {
    int32_t position = 0;
    QString cart;
};

bool readRows(Connection &connection, int32_t storyReference, QList<StoredRow> *rows)
{
    database::Query query =
        connection.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                             .arg(Connection::quote(SA::Position), Connection::quote(SA::HDReference),
                                  Connection::quote(SA::Table), Connection::quote(SA::StoryReference)),
                         {storyReference});
    if (!query.isOk())
        return false;
    while (query.next())
        rows->append({query.value(0).toInt(), query.value(1).toString()});
    return true;
}

bool addAudioRow(Connection &connection, const Cart &cart, const AudioDetails &details)
{
    qlGeneral::WriteTrace(QStringLiteral("Check/Inserting Audio ") + cart.number, qlGeneral::kTraceEntryLevel);
    const QDateTime now = ql::utcOleToDateTime(ql::dateUtility().NowUTC());
    // The cart's number is unique in [Audio]: a cart with a row keeps it.
    return connection.exec(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9, %10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (%2) DO NOTHING")
            .arg(Connection::quote(A::Table), Connection::quote(A::HDReference), Connection::quote(A::Title),
                 Connection::quote(A::TitleSoundEx), Connection::quote(A::Created), Connection::quote(A::LastModified),
                 Connection::quote(A::Category), Connection::quote(A::OutCue), Connection::quote(A::Author))
            .arg(Connection::quote(A::AudioDuration)),
        {cart.number, details.title.left(schema::kTextSize), details.titleSoundEx.left(schema::kTextSize), now, now,
         details.category, details.outCue.left(schema::kTextSize), details.author.left(schema::kTextSize), cart.extro});
}

} // namespace

bool Write(Connection &connection, int32_t storyReference, const QList<Cart> &carts, const AudioDetails &details)
{
    const QString table = Connection::quote(SA::Table);
    const QString story = Connection::quote(SA::StoryReference);
    const QString position = Connection::quote(SA::Position);
    const QString cartColumn = Connection::quote(SA::HDReference);

    if (carts.isEmpty())
        return connection.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, story), {storyReference});
    QList<StoredRow> stored;
    if (!readRows(connection, storyReference, &stored))
        return false;

    int32_t lastPosition = 0;
    for (qsizetype i = 0; i < carts.size(); ++i) {
        const Cart &cart = carts.at(i);
        if (i < stored.size()) {
            lastPosition = stored.at(i).position;
            if (stored.at(i).cart != cart.number &&
                !connection.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                                     .arg(table, cartColumn, story, position),
                                 {text(cart.number), storyReference, lastPosition}))
                return false;
        } else {
            // A stored list with gaps in its positions (a cart taken out of it)
            // must not have a new row land on a position still in use.
            lastPosition = std::max<int32_t>(int32_t(i + 1), lastPosition + 1);
            if (!connection.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                     .arg(table, story, cartColumn, position),
                                 {storyReference, text(cart.number), lastPosition}))
                return false;
        }
        if (cart.alterable && !addAudioRow(connection, cart, details))
            return false;
    }
    // The rows beyond the story's carts.
    if (stored.size() > carts.size())
        return connection.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 > ?").arg(table, story, position),
                               {storyReference, lastPosition});
    return true;
}

} // namespace newscore::StoryCartsWriter
