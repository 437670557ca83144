#include "newscore/items/cNewsBulletin.h"

#include "newscore/items/ItemDateText.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"

#include "utility/UtilityObjects.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace newscore {

cNewsBulletin::cNewsBulletin(QObject *parent) : iNewsItem(parent) { Clear(); }

void cNewsBulletin::setEdited(bool edited)
{
    m_edited = edited;
    if (m_raiseEditedEvents)
        emit BulletinEdited(edited);
}

void cNewsBulletin::Clear()
{
    m_items.clear();
    makeDefaultTitle();
    m_length = 0.0f;
    m_lastModified = 0.0;
    m_usedCount = 0;
    m_usedHistory.clear();
    setEdited(false);
}

void cNewsBulletin::makeDefaultTitle()
{
    const ql::DateUtility &dates = ql::dateUtility();
    if (m_bulletinTime >= 0.0f) {
        m_title = dates.FormatSeconds(m_bulletinTime, ql::tsHMS);
    } else {
        const ql::DayAndTime now = dates.DateToDayAndTime(dates.CurrentDateTime());
        const int32_t seconds = int32_t(std::lround(now.Seconds));
        const int32_t hourStart = (seconds / 3600) * 3600;
        const int32_t pastHour = seconds % 3600;
        // Bands share their ends and the first wins: exactly on a quarter
        // names that quarter, exactly on the hour a quarter past.
        int32_t step = 3600;
        if (pastHour <= 900)
            step = 900;
        else if (pastHour <= 1800)
            step = 1800;
        else if (pastHour <= 2700)
            step = 2700;
        // The add carries into the next day after 23:45.
        const ql::DayAndTime next = dates.AddSeconds(float(hourStart + step), {now.Day, 0.0f});
        m_title = QLocale().toString(ql::dateOfDayNumber(next.Day), QStringLiteral("dd MMM yyyy")) +
                  QStringLiteral(", ") + dates.FormatSeconds(next.Seconds, ql::tsTimeOfDay);
    }
    m_defaultTitle = true;
}

bool cNewsBulletin::InsertItem(const ItemPtr &cItem, int16_t Index)
{
    if (!cItem)
        return false;
    const int position = std::clamp(int(Index), 1, int(m_items.size()) + 1);
    m_items.insert(position - 1, cItem);
    UpdateLength();
    setEdited(true);
    return true;
}

int16_t cNewsBulletin::AppendItem(const ItemPtr &cItem)
{
    if (!cItem)
        return 0;
    m_items.append(cItem);
    UpdateLength();
    setEdited(true);
    return int16_t(m_items.size());
}

void cNewsBulletin::RemoveItem(int16_t Index)
{
    if (Index < 1 || Index > m_items.size())
        return;
    m_items.removeAt(Index - 1);
    UpdateLength();
    setEdited(true);
}

bool cNewsBulletin::ReplaceItem(int16_t Index, const ItemPtr &NewItem)
{
    if (Index < 1 || Index > m_items.size() || !NewItem)
        return false;
    m_items[Index - 1] = NewItem;
    UpdateLength();
    setEdited(true);
    return true;
}

cNewsBulletin::ItemPtr cNewsBulletin::NewsItem(int16_t Index) const
{
    return Index >= 1 && Index <= m_items.size() ? m_items.at(Index - 1) : nullptr;
}

void cNewsBulletin::setNewsItem(int16_t Index, const ItemPtr &item)
{
    if (Index < 1 || Index > m_items.size())
        return;
    m_items[Index - 1] = item;
    UpdateLength();
}

void cNewsBulletin::UpdateLength()
{
    float total = 0.0f;
    for (const ItemPtr &item : m_items) {
        if (!item)
            continue;
        switch (item->ItemType()) {
        case nitAdvert:
            total += static_cast<cNewsAdvert *>(item.get())->AudioDuration();
            break;
        case nitStory:
            total += static_cast<cNewsStory *>(item.get())->TotalDuration();
            break;
        case nitAudio:
            total += static_cast<cNewsAudio *>(item.get())->AudioDuration();
            break;
        default:
            break;
        }
    }
    m_length = total;
}

void cNewsBulletin::setReference(int32_t reference) { change(m_reference, reference); }

void cNewsBulletin::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_defaultTitle = false;
    m_title = title;
    setEdited(true);
}

void cNewsBulletin::setUsedCount(int32_t count)
{
    m_usedCount = count;
    setEdited(true);
}

void cNewsBulletin::setUsedHistory(const QString &history)
{
    m_usedHistory = history;
    setEdited(true);
}

void cNewsBulletin::IncrementUsedCount()
{
    const QDateTime now = ql::localOleToDateTime(ql::dateUtility().CurrentDateTime());
    const QString stamp = QLocale().toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ') +
                          now.time().toString(QStringLiteral("HH:mm"));
    m_usedHistory = stamp + QStringLiteral("\r\n") + m_usedHistory;
    setUsedCount(m_usedCount + 1);
    setEdited(true);
}

void cNewsBulletin::setCreated(double date) { change(m_created, date); }

QString cNewsBulletin::CreatedString() const { return GeneralDateText(m_created); }

void cNewsBulletin::setCreatedString(const QString &text)
{
    if (const auto date = ParseDateText(text)) {
        m_created = *date;
        setEdited(true);
    }
}

void cNewsBulletin::setLastModified(double date) { change(m_lastModified, date); }

QString cNewsBulletin::LastModifiedString() const { return GeneralDateText(m_lastModified); }

void cNewsBulletin::setLastModifiedString(const QString &text)
{
    if (const auto date = ParseDateText(text)) {
        m_lastModified = *date;
        setEdited(true);
    }
}

void cNewsBulletin::setBulletinType(enBulletinType type) { change(m_bulletinType, type); }

void cNewsBulletin::setBulletinTime(float seconds)
{
    if (seconds == m_bulletinTime)
        return;
    m_bulletinTime = seconds;
    if (m_defaultTitle)
        makeDefaultTitle();
    setEdited(true);
}

void cNewsBulletin::setCategory(int16_t category) { change(m_category, category); }
void cNewsBulletin::setStationDatabase(const QString &name) { change(m_stationDatabase, name); }
void cNewsBulletin::setImportAdverts(bool import) { change(m_importAdverts, import); }
void cNewsBulletin::setPadList(const QString &list) { change(m_padList, list); }
void cNewsBulletin::setRecordHDReference(const QString &cart) { change(m_recordHDReference, cart); }
void cNewsBulletin::setMaxRecordingLength(float seconds) { change(m_maxRecordingLength, seconds); }

void cNewsBulletin::ResetDates()
{
    setLastModified(0.0);
    setCreated(0.0);
}

} // namespace newscore
