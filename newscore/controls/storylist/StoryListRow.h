#pragma once
// One formatted row of the story list's grid: what the row formatter makes of
// a display record and what the grid's model shows. Column numbers are the
// grid's: 0 Reference (hidden), 1 icon, 2 Date, 3 Cut (hidden), 4 Title,
// 5 Cart, 6 DateSerial (hidden).

#include "newscore/items/NewsItemTypes.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

namespace newscore {

inline constexpr int kStoryListColumns = 7;
enum StoryListColumn { colReference = 0, colIcon = 1, colDate = 2, colCut = 3, colTitle = 4, colCart = 5, colDateSerial = 6 };

// The row's own pictures when no category icon is drawn.
enum class RowPicture { None, Page, Locked, Waveform, Clipboard };

// A display record of any kind, read once from its row.
struct StoryListRecord {
    enNewsItemType kind = nitStory;
    int32_t reference = 0;
    int32_t category = 0;
    int32_t priority = 0;
    int32_t hasHighlightWords = 0;
    int32_t flags = 0;
    QString title;
    QDateTime created; // UTC; invalid for none
    QDateTime lastModified;
    QString carts; // stories: carts joined by ","; audio: its cart
};

struct StoryListRow {
    int32_t reference = 0;
    std::array<QString, kStoryListColumns> texts; // the reference's is made by the model
    int32_t backColour = 0;    // OLE colour of columns 0 to 4
    int32_t textColour = 0;    // OLE colour of columns 0 to 4
    int32_t cartBackColour = 0; // OLE colour of column 5
    bool boldDate = false;      // columns 0 to 2
    bool boldTitle = false;     // columns 3 and 4
    bool captured = false;
    RowPicture picture = RowPicture::None;
    QString iconKey;  // the category icon to draw, if the image list has it
    QImage icon;      // what column 1 shows, set by the list from the key and picture
    QDateTime moment; // the moment of the shown date (column 6's value), in UTC; invalid for none
    bool doubleHeight = false;
    // The whole title in proper case and what follows it in the title cell
    // (a double-height row's second line): the cell is cut again from them
    // when the column's width changes.
    QString wholeTitle;
    QString titleTail;
};

// Reads display records of `kind` from the rows of a reading or a query
// (anything with record(), value(int) and dateValue(int)): the columns are
// found by name once, from the first row, and read by position after that.
class StoryListRecordReader {
public:
    explicit StoryListRecordReader(enNewsItemType kind) : m_kind(kind) {}

    template <typename Row>
    StoryListRecord read(const Row &row)
    {
        if (!m_found)
            find(row.record());
        StoryListRecord r;
        r.kind = m_kind;
        r.reference = wholeNumber(row.value(m_reference));
        r.category = wholeNumber(row.value(m_category));
        r.title = row.value(m_title).toString();
        r.created = row.dateValue(m_created);
        r.lastModified = row.dateValue(m_lastModified);
        if (m_kind == nitStory) {
            r.priority = wholeNumber(row.value(m_priority));
            r.hasHighlightWords = wholeNumber(row.value(m_highlight));
            r.flags = wholeNumber(row.value(m_flags));
        }
        if (m_carts >= 0)
            r.carts = row.value(m_carts).toString();
        return r;
    }

private:
    // A whole number as the engine gives it (SQLite's 64-bit, the server's
    // 32-bit; none for an empty column, which SQLite types by the column's
    // declared type), read without Qt's general conversion, which costs more
    // than the row's other columns.
    static int32_t wholeNumber(const QVariant &value)
    {
        if (value.isNull())
            return 0;
        switch (value.metaType().id()) {
        case QMetaType::Int:
            return *static_cast<const int *>(value.constData());
        case QMetaType::LongLong:
            return static_cast<int32_t>(*static_cast<const qlonglong *>(value.constData()));
        default:
            return value.toInt();
        }
    }

    template <typename Record>
    void find(const Record &record)
    {
        m_reference = record.indexOf(QStringLiteral("Reference"));
        m_category = record.indexOf(QStringLiteral("Category"));
        m_title = record.indexOf(QStringLiteral("Title"));
        m_created = record.indexOf(QStringLiteral("Created"));
        m_lastModified = record.indexOf(QStringLiteral("LastModified"));
        m_priority = record.indexOf(QStringLiteral("Priority"));
        m_highlight = record.indexOf(QStringLiteral("HasHighlightWords"));
        m_flags = record.indexOf(QStringLiteral("Flags"));
        m_carts = m_kind == nitStory   ? record.indexOf(QStringLiteral("HDReferences"))
                  : m_kind == nitAudio ? record.indexOf(QStringLiteral("HDReference"))
                                       : -1;
        m_found = true;
    }

    enNewsItemType m_kind;
    bool m_found = false;
    int m_reference = -1, m_category = -1, m_title = -1, m_created = -1, m_lastModified = -1, m_priority = -1,
        m_highlight = -1, m_flags = -1, m_carts = -1;
};

} // namespace newscore
