#include "ChangeNotices.h"

#include "StorageErrors.h"

#include "newscore/EngineError.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "database/Connection.h"
#include "text/TextRoutines.h"
#include "utility/UtilityObjects.h"

#include <QStringList>

#include <cmath>

namespace newscore::ChangeNotices {

namespace S = schema;
using database::Connection;
using database::Identifier;

namespace {

struct ItemTable {
    Identifier table;
    Identifier reference;
    Identifier title;
};

std::optional<ItemTable> itemTable(enNewsItemType itemType)
{
    switch (itemType) {
    case nitStory:
        return ItemTable{S::Stories::Table, S::Stories::Reference, S::Stories::Title};
    case nitAudio:
        return ItemTable{S::Audio::Table, S::Audio::Reference, S::Audio::Title};
    case nitBulletin:
        return ItemTable{S::Bulletins::Table, S::Bulletins::Reference, S::Bulletins::Title};
    default:
        return std::nullopt;
    }
}

// The statement that reads the kind's highest reference.
QString newestReference(const ItemTable &item)
{
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1")
        .arg(Connection::quote(item.reference), Connection::quote(item.table));
}

} // namespace

std::optional<QString> NoticeKey(enNewsItemType itemType)
{
    switch (itemType) {
    case nitStory:
        return QStringLiteral("Stories.LastItemFiledXML");
    case nitAudio:
        return QStringLiteral("Audio.LastItemFiledXML");
    case nitBulletin:
        return QStringLiteral("Bulletins.LastItemFiledXML");
    default:
        return std::nullopt;
    }
}

QString NoticeText(double localDate)
{
    if (!(localDate > 0))
        return {};
    const ql::DateUtility &dates = ql::dateUtility();
    ql::DayAndTime utc = dates.LocalDayAndTimeToUtc(dates.DateToDayAndTime(localDate), 0);
    // Whole seconds: a fraction is dropped, never rounded into the next second.
    utc.Seconds = std::floor(utc.Seconds);
    return qlGeneral::FormatISODateTime(utc);
}

bool WriteNotice(cNewsDBSettings &settings, enNewsItemType itemType, double localDate)
{
    const std::optional<QString> key = NoticeKey(itemType);
    return key && settings.setDatabaseSetting(*key, QString(), NoticeText(localDate));
}

double NoticeDate(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const ql::DateUtility &dates = ql::dateUtility();
    const ql::DayAndTime utc = dates.ParseIsoDateTime(text);
    if (utc.Day <= 0)
        return 0;
    return dates.UtcToLocal(dates.DayAndTimeToDate(utc));
}

int32_t LastItemReference(Connection &connection, enNewsItemType itemType)
{
    const std::optional<ItemTable> item = itemTable(itemType);
    if (!item)
        return 0;
    database::Query newest = connection.query(newestReference(*item));
    if (!newest.isOk() || !newest.next())
        return 0;
    return newest.value(0).toInt();
}

std::array<ChangeStamp, 3> ReadStamps(Connection &connection)
{
    // One scalar subquery per value, the notice keys bound as values; a
    // missing row reads as NULL, as a missing notice or an empty table does.
    const QString notice = QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = ?)")
                               .arg(Connection::quote(S::Settings::Value), Connection::quote(S::Settings::Table),
                                    Connection::quote(S::Settings::Item));
    QStringList columns;
    QVariantList keys;
    for (const enNewsItemType type : kNoticeTypes) {
        const ItemTable item = *itemTable(type);
        columns << notice << QLatin1Char('(') + newestReference(item) + QLatin1Char(')');
        keys << *NoticeKey(type);
    }
    std::array<ChangeStamp, 3> stamps{};
    database::Query row = connection.queryKept(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), keys);
    if (!row.isOk() || !row.next())
        return stamps;
    for (int i = 0; i < 3; ++i) {
        stamps[i].filed = NoticeDate(row.value(2 * i).toString());
        stamps[i].highest = row.value(2 * i + 1).toInt();
    }
    return stamps;
}

std::optional<QString> ItemTitle(Connection &connection, enNewsItemType itemType, int32_t reference, bool extended)
{
    const std::optional<ItemTable> item = itemTable(itemType);
    if (!item)
        return std::nullopt;
    const bool withCart = itemType == nitAudio;
    const QString columns =
        withCart ? Connection::quote(item->title) + QStringLiteral(", ") + Connection::quote(S::Audio::HDReference)
                 : Connection::quote(item->title);
    database::Query row =
        connection.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(columns, Connection::quote(item->table), Connection::quote(item->reference)),
                         {reference});
    if (!row.isOk())
        throw QueryFailed(connection, row);
    if (!row.next())
        return std::nullopt;
    const QString title = row.value(0).toString();
    if (withCart && extended)
        return row.value(1).toString() + u':' + title;
    return title;
}

} // namespace newscore::ChangeNotices
