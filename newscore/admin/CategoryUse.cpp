#include "CategoryUse.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/items/cTwitterRSSFeed.h"

#include "database/Connection.h"
#include "database/Query.h"

namespace newscore::admin {

namespace {

using database::Connection;
using database::Identifier;
namespace S = schema;

QString countWhere(Identifier counted, Identifier table, Identifier column)
{
    return QStringLiteral("SELECT COUNT(%1) FROM %2 WHERE %3 = ?")
        .arg(Connection::quote(counted), Connection::quote(table), Connection::quote(column));
}

QString countFeeds()
{
    namespace F = S::TwitterRSSFeeds;
    return QStringLiteral("SELECT COUNT(%1) FROM %2 WHERE %3 = ? AND %4 = ?")
        .arg(Connection::quote(F::Reference), Connection::quote(F::Table), Connection::quote(F::FeedType),
             Connection::quote(F::Category));
}

} // namespace

UseCount CountCategoryUse(database::Connection *connection, CategoryUse use, int16_t number)
{
    UseCount result;
    if (!connection || !connection->isOpen()) {
        result.error = QStringLiteral("The news database is not open");
        return result;
    }
    QString sql;
    QVariantList values{int32_t(number)};
    switch (use) {
    case CategoryUse::StoriesInCategory:
        sql = countWhere(S::Stories::Reference, S::Stories::Table, S::Stories::Category);
        break;
    case CategoryUse::AudioInCategory:
        sql = countWhere(S::Audio::Reference, S::Audio::Table, S::Audio::Category);
        break;
    case CategoryUse::BulletinsInCategory:
        sql = countWhere(S::Bulletins::Reference, S::Bulletins::Table, S::Bulletins::Category);
        break;
    case CategoryUse::StoriesMarkedForDestination:
        sql = countWhere(S::StoryDestinations::StoryReference, S::StoryDestinations::Table,
                         S::StoryDestinations::DestinationItemNumber);
        break;
    case CategoryUse::RSSFeedsInCategory:
        sql = countFeeds();
        values.prepend(int32_t(enRSS));
        break;
    case CategoryUse::TwitterFeedsInCategory:
        sql = countFeeds();
        values.prepend(int32_t(enTwitter));
        break;
    }
    database::Query rows = connection->query(sql, values);
    if (!rows.isOk()) {
        result.error = rows.error();
        return result;
    }
    if (rows.next())
        result.count = rows.value(0).isNull() ? 0 : rows.value(0).toInt();
    else if (rows.readFailed()) {
        result.error = rows.error();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace newscore::admin
