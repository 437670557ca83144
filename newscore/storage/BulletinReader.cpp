#include "BulletinReader.h"

#include "SaveConflicts.h"

#include "AudioReader.h"
#include "BulletinLists.h"
#include "StorageErrors.h"
#include "StoryReader.h"

#include "ListQuery.h"

#include "newscore/EngineError.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include "database/Connection.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QList>
#include <QStringList>
#include <cmath>
#include <limits>

namespace newscore {

namespace {

namespace B = schema::Bulletins;
namespace BI = schema::BulletinItems;
using database::Connection;
using database::Identifier;

[[noreturn]] void raise(int32_t number)
{
    throw EngineError(number, qlGeneral::RunTimeErrorText(number));
}

// A stored number as T, rounded as stored whole numbers are; `ifNull` for
// NULL. A value that is no number, or out of T's range, is an error.
template <typename T> T numberOf(const QVariant &value, T ifNull)
{
    if (!value.isValid() || value.isNull())
        return ifNull;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        raise(kTypeMismatchError);
    if constexpr (std::is_floating_point_v<T>) {
        if (std::fabs(number) > double(std::numeric_limits<T>::max()))
            raise(kOverflowError);
        return T(number);
    } else {
        const double rounded = ql::vbRound(number);
        if (rounded < double(std::numeric_limits<T>::min()) || rounded > double(std::numeric_limits<T>::max()))
            raise(kOverflowError);
        return T(rounded);
    }
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Null and 0 are empty: an empty flag is off, an empty reference names no item.
bool isSet(const QVariant &value)
{
    return !ql::globalUtility().IsEmptyValue(value);
}

// A stored UTC date as a local OLE date; nothing for NULL or the zero date.
std::optional<double> localDateOf(const database::Query &row, Identifier column)
{
    const QDateTime stored = row.dateValue(column.toString());
    if (!stored.isValid())
        return std::nullopt;
    const double utc = ql::dateTimeToUtcOle(stored);
    if (utc == 0)
        return std::nullopt;
    return ql::dateUtility().UtcToLocal(utc);
}

// One [BulletinItems] row, read before any item is: the item readers run
// queries of their own on the same connection.
struct ItemRow {
    QVariant itemType;
    QVariant itemReference;
    QVariant locked;
    QVariant bulletinAmends;
    QVariant audioDuration;
    QVariant referenceTime;
};

} // namespace

bool BulletinReader::databaseOpen() const
{
    return m_context.databaseOpen();
}

BulletinReader::BulletinPtr BulletinReader::NewBulletin()
{
    auto bulletin = std::make_shared<cNewsBulletin>();
    bulletin->setCategory(0);
    return bulletin;
}

void BulletinReader::fill(cNewsBulletin &b, int32_t reference, const database::Query &row)
{
    auto value = [&row](Identifier column) { return row.value(column.toString()); };
    b.setReference(reference);
    b.setCategory(numberOf<int16_t>(value(B::Category), 0));
    // The title goes in before the scheduled time: a stored title ends the
    // generated one, so the time does not rebuild it. A NULL title reads as
    // none, which a save stores as "Untitled Bulletin".
    b.setTitle(textOf(value(B::Title)));
    b.setBulletinType(enBulletinType(numberOf<int32_t>(value(B::BulletinType), btDynamic)));
    b.setBulletinTime(numberOf<float>(value(B::BulletinTime), -1.0f));
    b.setRecordHDReference(textOf(value(B::RecordHDReference)));
    b.setMaxRecordingLength(numberOf<float>(value(B::MaxRecordingLength), 0.0f));
    b.setPostRecordingTasks(textOf(value(B::PostRecordingTasks)));
    if (const auto created = localDateOf(row, B::Created))
        b.setCreated(*created);
    if (const auto lastModified = localDateOf(row, B::LastModified))
        b.setLastModified(*lastModified);
    b.setRowStamp(SaveConflicts::StampOf(row.dateValue(B::LastModified.toString())));
    b.setImportAdverts(isSet(value(B::ImportAdverts)));
    b.setStationDatabase(textOf(value(B::StationDatabase)));
    b.setPadList(textOf(value(B::PadList)));
    b.setPadPauses(numberOf<int16_t>(value(B::PadPauses), 0));
    b.setUsedCount(numberOf<int32_t>(value(B::UsedCount), 0));
    b.setUsedHistory(textOf(value(B::UsedHistory)));
    b.setLocked(isSet(value(B::Locked)));
}

BulletinReader::BulletinPtr BulletinReader::Bulletin(int32_t reference) const
{
    if (!databaseOpen() || reference <= 0)
        return nullptr;
    Connection &connection = *m_context.connection;
    BulletinPtr bulletin;
    {
        database::Query row = connection.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                                   .arg(Connection::quote(B::Table), Connection::quote(B::Reference)),
                                               {reference});
        if (!row.isOk())
            throw QueryFailed(connection, row);
        if (!row.next())
            return nullptr;
        bulletin = std::make_shared<cNewsBulletin>();
        fill(*bulletin, reference, row);
    }
    cNewsBulletin &b = *bulletin;
    readRunningOrder(b);
    b.setEdited(false);
    return bulletin;
}

void BulletinReader::readRunningOrder(cNewsBulletin &bulletin) const
{
    Connection &connection = *m_context.connection;
    QList<ItemRow> rows;
    {
        database::Query query =
            connection.query(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ? ORDER BY %9")
                                 .arg(Connection::quote(BI::ItemType), Connection::quote(BI::ItemReference),
                                      Connection::quote(BI::Locked), Connection::quote(BI::BulletinAmends),
                                      Connection::quote(BI::AudioDuration), Connection::quote(BI::ReferenceTime),
                                      Connection::quote(BI::Table), Connection::quote(BI::BulletinReference),
                                      Connection::quote(BI::Position)),
                             {bulletin.Reference()});
        if (!query.isOk())
            throw QueryFailed(connection, query);
        while (query.next())
            rows.append(
                {query.value(0), query.value(1), query.value(2), query.value(3), query.value(4), query.value(5)});
    }

    for (const ItemRow &row : rows) {
        if (row.itemType.isNull())
            continue;
        const int32_t itemReference = numberOf<int32_t>(row.itemReference, 0);
        const bool placeholder = !isSet(row.itemReference);
        std::shared_ptr<iNewsItem> item;
        switch (numberOf<int32_t>(row.itemType, nitUnknown)) {
        case nitStory: {
            const StoryReader stories(m_context);
            std::shared_ptr<cNewsStory> story = placeholder ? stories.NewStory() : stories.Story(itemReference);
            if (story)
                story->setBulletinAmends(textOf(row.bulletinAmends));
            item = story;
            break;
        }
        case nitAudio:
            item = placeholder ? AudioReader(m_context).NewAudio() : AudioReader(m_context).Audio(itemReference);
            break;
        case nitAdvert: {
            auto advert = std::make_shared<cNewsAdvert>();
            // A NULL column keeps the break's own default; a stored 0 is a
            // break of no length (or at midnight), not an empty column.
            if (!row.audioDuration.isNull())
                advert->setAudioDuration(numberOf<float>(row.audioDuration, 0.0f));
            if (!row.referenceTime.isNull())
                advert->setReferenceTime(numberOf<float>(row.referenceTime, 0.0f));
            item = advert;
            break;
        }
        default:
            break;
        }
        if (!item)
            continue;
        // A clear column leaves the item's own lock as it is.
        if (isSet(row.locked))
            item->setLocked(true);
        bulletin.AppendItem(item);
    }
}

std::optional<database::Query> BulletinReader::DisplayRows(const QString &where, const QString &order,
                                                           const QVariantList &values) const
{
    const QString action = QStringLiteral("reading the Bulletins for Display from the database");
    auto makeSql = [&](Connection &) {
        return WithClauses(BulletinLists::ListStatement(), where, order);
    };
    return RunListQuery("GetBulletinsDisplayRS", m_context.connection, makeSql, values, action,
                        m_context.silentMode);
}

std::optional<database::Query> BulletinReader::DisplayRow(int32_t reference) const
{
    if (!databaseOpen() || reference <= 0)
        return std::nullopt;
    return ListRow(*m_context.connection,
                   BulletinLists::ListStatement() +
                       QStringLiteral(" WHERE %1 = ?").arg(Connection::quote(B::Reference)),
                   {reference});
}

} // namespace newscore
