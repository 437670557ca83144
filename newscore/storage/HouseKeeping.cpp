/*
 * Walks the category tree depth first and deletes expired stories through the caller's hooks.
 * ExpireCategoryStories lets ExpiredStories finish its query into a list, then hands over the
 * references one at a time, and finally calls itself for the children.
 */
#include "HouseKeeping.h"

#include "StorageErrors.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"

#include "services/Clock.h"

namespace newscore::HouseKeeping {

namespace {

namespace S = schema::Stories;
using database::Connection;

// The notices come before rows 1, 12, 23, ...
constexpr int kRowsPerNotice = 11;

} // namespace

QList<int32_t> ExpiredStories(Connection &connection, int16_t category, int32_t killHours, const QDateTime &nowUtc)
{
    // Widened to 64 bits before multiplying, as 3600 times anything above 596523 hours overflows
    // 32 bits. With 48 hours the limit lies two days before nowUtc.
    const QDateTime createdBefore = nowUtc.addSecs(-qint64(killHours) * 3600);
    database::Query rows = connection.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND ((%4 IS NOT NULL AND %4 < ?) OR %5 < ?) ORDER BY %1")
            .arg(Connection::quote(S::Reference), Connection::quote(S::Table), Connection::quote(S::Category),
                 Connection::quote(S::KillDate), Connection::quote(S::Created)),
        {category, nowUtc, createdBefore});
    if (!rows.isOk())
        throw QueryFailed(connection, rows);
    QList<int32_t> references;
    while (rows.next())
        references << rows.value(0).toInt();
    return references;
}

void ExpireCategoryStories(Connection &connection, const directory::DirectoryTree::Ptr &category, const Hooks &hooks)
{
    if (!category)
        return;
    if (category->KillHours() > 0) {
        hooks.categoryAction(category->ItemNumber(), QStringLiteral("Expiring Stories"));
        const QList<int32_t> expired =
            ExpiredStories(connection, category->ItemNumber(), category->KillHours(), services::nowUtc());
        for (qsizetype i = 0; i < expired.size(); ++i) {
            const qsizetype count = i + 1;
            // Count starts at 1, and 1, 12 and 23 all leave 1 when divided by 11, so even a single
            // expired story gives a notice.
            if (count % kRowsPerNotice == 1) {
                hooks.yield();
                hooks.categoryAction(category->ItemNumber(), QStringLiteral("Expired %1 Stories").arg(count));
            }
            hooks.deleteStory(expired[i]);
        }
    }
    // Children count from 1, and this loop stands outside the KillHours test so that a category
    // that keeps its stories still passes the walk on.
    for (int16_t child = 1; child <= category->ChildCount(); ++child)
        ExpireCategoryStories(connection, category->ChildAt(child), hooks);
}

} // namespace newscore::HouseKeeping
