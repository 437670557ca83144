#include "EditHistoryQuery.h"

#include "database/Connection.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/storage/ItemListFilter.h"
#include "services/Clock.h"
#include "text/SqlText.h"

#include <QDateTime>
#include <QTimeZone>

namespace desk {

namespace {

namespace E = newscore::schema::EditHistory;
namespace S = newscore::schema::Stories;
namespace A = newscore::schema::Audio;
using database::Connection;
using database::Identifier;

QString column(Identifier table, Identifier name)
{
    return Connection::quote(table) + QLatin1Char('.') + Connection::quote(name);
}

// The moment local midnight starts the day, in the clock's zone.
QDateTime midnightUtc(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), services::localZone()).toUTC();
}

} // namespace

EditHistoryStatement EditHistoryQuery(const EditHistoryFilter &filter)
{
    EditHistoryStatement statement;
    QString &sql = statement.sql;
    sql = QStringLiteral("SELECT %1.*, %2 AS \"%3\", %4 AS \"%5\" FROM %1")
              .arg(Connection::quote(E::Table), column(S::Table, S::Title), QLatin1String(kStoryTitleColumn),
                   column(A::Table, A::Title), QLatin1String(kAudioTitleColumn));
    const auto join = [&](Identifier table, Identifier reference, newscore::enNewsItemType type) {
        sql += QStringLiteral(" LEFT OUTER JOIN %1 ON %2 = %3 AND %4 = %5")
                   .arg(Connection::quote(table), column(E::Table, E::ItemReference), column(table, reference),
                        column(E::Table, E::ItemType))
                   .arg(int(type));
    };
    join(S::Table, S::Reference, newscore::nitStory);
    join(A::Table, A::Reference, newscore::nitAudio);
    sql += QStringLiteral(" WHERE %1 > 0").arg(column(E::Table, E::Reference));
    const auto equals = [&](Identifier name, const QVariant &value) {
        sql += QStringLiteral(" AND %1 = ?").arg(column(E::Table, name));
        statement.values << value;
    };
    if (filter.itemType != 0)
        equals(E::ItemType, filter.itemType);
    if (!filter.computerName.isEmpty())
        equals(E::ComputerName, filter.computerName);
    if (!filter.loginName.isEmpty())
        equals(E::LoginName, filter.loginName);
    const QString notes = filter.notes.trimmed();
    if (!notes.isEmpty()) {
        sql += QStringLiteral(" AND %1 LIKE ?").arg(column(E::Table, E::Notes)) + qlGeneral::LikeEscapeClause();
        statement.values << QStringLiteral("%") + newscore::LikeLiteral(notes) + QStringLiteral("%");
    }
    sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(column(E::Table, E::ActionDate));
    statement.values << midnightUtc(filter.firstDay) << midnightUtc(filter.lastDay.addDays(1));
    sql += QStringLiteral(" ORDER BY %1 ASC").arg(column(E::Table, E::ActionDate));
    return statement;
}

} // namespace desk
