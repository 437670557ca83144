#pragma once
// One bulletin in memory: its [Bulletins] row and its running order of
// stories, audio items and advert breaks, held as shared iNewsItem.
//
// Edited flag. Every marking let and every change of the running order sets
// the flag through setEdited(true), which raises BulletinEdited on every call
// while RaiseEditedEvents is on, changed or not; with the switch off changes
// mark silently. Most lets mark only when the value differs; UsedCount marks
// on every let; Locked, PadPauses and PostRecordingTasks never mark.
//
// Default title. A new bulletin is titled from the clock: today's date and the
// next quarter hour ("dd MMM yyyy, hh:mm"; after 23:45 the next day's 00:00),
// or from BulletinTime when one is set. While the title is the generated one,
// each BulletinTime change rebuilds it; the first Title let with another text
// makes it the user's for good.
//
// Length: the sum of the advert breaks', stories' total and audio items'
// durations, brought up to date by the running-order changes; a change inside
// an item needs UpdateLength. Positions are 1-based. Dates are local OLE
// dates; 0 is no date.

#include "newscore/items/iNewsItem.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace newscore {

class cNewsBulletin : public iNewsItem {
    Q_OBJECT
public:
    using ItemPtr = std::shared_ptr<iNewsItem>;

    explicit cNewsBulletin(QObject *parent = nullptr);

    bool IsEdited() const { return m_edited; }
    void setEdited(bool edited);
    // Empties the running order, makes the default title, and zeroes Length,
    // LastModified, UsedCount and UsedHistory; then Edited False.
    void Clear();

    int16_t NumberItems() const { return int16_t(m_items.size()); }
    // False for no item. An index below 1 counts as 1; one past the end (or
    // further) appends, so the running order never holds an empty place.
    bool InsertItem(const ItemPtr &cItem, int16_t Index);
    // The new position; 0 for no item.
    int16_t AppendItem(const ItemPtr &cItem);
    void RemoveItem(int16_t Index);
    bool ReplaceItem(int16_t Index, const ItemPtr &NewItem);
    // The item at a position; nothing outside 1 .. NumberItems. Setting takes
    // any item, nothing included, updates the length and does not mark.
    ItemPtr NewsItem(int16_t Index) const;
    void setNewsItem(int16_t Index, const ItemPtr &item);

    int32_t Reference() const override { return m_reference; }
    void setReference(int32_t reference);
    QString Title() const override { return m_title; }
    void setTitle(const QString &title) override;
    bool HasDefaultTitle() const { return m_defaultTitle; }
    int32_t UsedCount() const { return m_usedCount; }
    void setUsedCount(int32_t count);
    // Usage stamps ("<long date> hh:mm" and CR LF each), newest first.
    QString UsedHistory() const { return m_usedHistory; }
    // Engine-internal: the bulletin reader fills the history; marks.
    void setUsedHistory(const QString &history);
    void IncrementUsedCount();
    void UpdateLength();
    float Length() const { return m_length; }

    double Created() const { return m_created; }
    void setCreated(double date);
    // A text that is no date is ignored; a date marks even when equal.
    QString CreatedString() const;
    void setCreatedString(const QString &text);
    double LastModified() const { return m_lastModified; }
    void setLastModified(double date);
    QString LastModifiedString() const;
    // The change stamp of the row when it was read or last saved (see
    // SaveConflicts.h), known only for an object that came from its row.
    bool HasRowStamp() const { return m_hasRowStamp; }
    int64_t RowStamp() const { return m_rowStamp; }
    void setRowStamp(int64_t stamp)
    {
        m_rowStamp = stamp;
        m_hasRowStamp = true;
    }
    void setLastModifiedString(const QString &text);

    enBulletinType BulletinType() const { return m_bulletinType; }
    void setBulletinType(enBulletinType type);
    // Seconds since midnight; negative for no scheduled time.
    float BulletinTime() const { return m_bulletinTime; }
    void setBulletinTime(float seconds);
    int16_t Category() const override { return m_category; }
    void setCategory(int16_t category) override;
    QString StationDatabase() const { return m_stationDatabase; }
    void setStationDatabase(const QString &name);
    bool ImportAdverts() const { return m_importAdverts; }
    void setImportAdverts(bool import);
    QString PadList() const { return m_padList; }
    void setPadList(const QString &list);
    int16_t PadPauses() const { return m_padPauses; }
    void setPadPauses(int16_t pauses) { m_padPauses = pauses; }
    // The cart the read bulletin is recorded into.
    QString RecordHDReference() const { return m_recordHDReference; }
    void setRecordHDReference(const QString &cart);
    float MaxRecordingLength() const { return m_maxRecordingLength; }
    void setMaxRecordingLength(float seconds);
    QString PostRecordingTasks() const { return m_postRecordingTasks; }
    void setPostRecordingTasks(const QString &tasks) { m_postRecordingTasks = tasks; }

    // Engine-internal: the event switch, off around batch changes.
    bool RaiseEditedEvents() const { return m_raiseEditedEvents; }
    void setRaiseEditedEvents(bool raise) { m_raiseEditedEvents = raise; }

    enNewsItemType ItemType() const override { return nitBulletin; }
    void ResetDates() override;
    void ClearReference() override { setReference(0); }

signals:
    void BulletinEdited(bool Edited);

private:
    void makeDefaultTitle();
    template <typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        setEdited(true);
    }

    int32_t m_reference = 0;
    QString m_title;
    int16_t m_category = 0;
    enBulletinType m_bulletinType = btDynamic;
    float m_bulletinTime = -1.0f;
    QString m_recordHDReference;
    float m_maxRecordingLength = 0.0f;
    QString m_postRecordingTasks;
    double m_created = 0.0;
    double m_lastModified = 0.0;
    int64_t m_rowStamp = 0;
    bool m_hasRowStamp = false;
    bool m_importAdverts = false;
    QString m_stationDatabase;
    QString m_padList;
    int16_t m_padPauses = 0;
    int32_t m_usedCount = 0;
    QString m_usedHistory;
    QList<ItemPtr> m_items;
    float m_length = 0.0f;
    bool m_edited = false;
    bool m_raiseEditedEvents = true;
    bool m_defaultTitle = true;
};

} // namespace newscore
