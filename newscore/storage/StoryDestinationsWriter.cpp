/*
 * Brings the stored destination rows of one story into line with a list, by one upsert per
 * destination and then a single DELETE. The loop that upserts also lengthens the DELETE by each
 * number written, so both work from the same list. The first statement that fails ends the run,
 * leaving earlier upserts for the caller's transaction to undo.
 */
#include "StoryDestinationsWriter.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/items/cStoryDestination.h"

#include "database/Connection.h"
#include "utility/UtilityObjects.h"

#include <QDateTime>
#include <QStringList>

namespace newscore::StoryDestinationsWriter {

namespace D = schema::StoryDestinations;
using database::Connection;

namespace {

QVariant sentValue(double local)
{
    // A date of zero or below becomes a typed NULL and skips the UTC conversion.
    if (local <= 0)
        return QVariant(QMetaType::fromType<QDateTime>());
    return ql::utcOleToDateTime(ql::dateUtility().LocalToUtc(local));
}

} // namespace

bool Write(Connection &connection, int32_t storyReference,
           const QList<std::shared_ptr<cStoryDestination>> &destinations)
{
    const QString table = Connection::quote(D::Table);
    const QString story = Connection::quote(D::StoryReference);
    const QString number = Connection::quote(D::DestinationItemNumber);
    const QString sent = Connection::quote(D::DateSent);
    const QString status = Connection::quote(D::Status);

    // A destination stored already keeps its row: its sent time and status
    // are brought up to date.
    const QString upsert = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?) "
                                          "ON CONFLICT (%2, %3) DO UPDATE SET %4 = excluded.%4, %5 = excluded.%5")
                               .arg(table, story, number, sent, status);
    // Grows by one exclusion per destination: with 3 and 7 on story 12 it binds 12, 3, 7 and
    // spares those two rows. An empty list adds none, so all the story's rows go.
    QString cleanUp = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, story);
    QVariantList kept{storyReference};
    for (const auto &destination : destinations) {
        if (!destination)
            continue;
        if (!connection.exec(upsert, {storyReference, destination->DestinationItemNumber,
                                      sentValue(destination->DateSent), destination->Status}))
            return false;
        cleanUp += QStringLiteral(" AND %1 <> ?").arg(number);
        kept << destination->DestinationItemNumber;
    }
    return connection.exec(cleanUp, kept);
}

} // namespace newscore::StoryDestinationsWriter
