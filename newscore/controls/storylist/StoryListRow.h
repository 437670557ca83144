#pragma once
// One formatted row of the story list's grid: what the row formatter makes of
// a display record and what the grid's model shows. Column numbers are the
// grid's: 0 Reference (hidden), 1 icon, 2 Date, 3 Cut (hidden), 4 Title,
// 5 Cart, 6 DateSerial (hidden).

#include "newscore/items/NewsItemTypes.h"

#include <QDateTime>
#include <QImage>
#include <QString>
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
    std::array<QString, kStoryListColumns> texts;
    int32_t backColour = 0;    // OLE colour of columns 0 to 4
    int32_t textColour = 0;    // OLE colour of columns 0 to 4
    int32_t cartBackColour = 0; // OLE colour of column 5
    bool boldDate = false;      // columns 0 to 2
    bool boldTitle = false;     // columns 3 and 4
    bool captured = false;
    RowPicture picture = RowPicture::None;
    QString iconKey;  // the category icon to draw, if the image list has it
    QImage icon;      // what column 1 shows, set by the list from the key and picture
    QDateTime moment; // the shown date in local time (column 6's value); invalid for none
    bool doubleHeight = false;
};

// Reads a display record of `kind` from a reading or a query row (anything
// with value(name) and dateValue(name)).
template <typename Row>
StoryListRecord StoryListRecordOf(enNewsItemType kind, const Row &row)
{
    StoryListRecord r;
    r.kind = kind;
    r.reference = row.value(QStringLiteral("Reference")).toInt();
    r.category = row.value(QStringLiteral("Category")).toInt();
    r.title = row.value(QStringLiteral("Title")).toString();
    r.created = row.dateValue(QStringLiteral("Created"));
    r.lastModified = row.dateValue(QStringLiteral("LastModified"));
    if (kind == nitStory) {
        r.priority = row.value(QStringLiteral("Priority")).toInt();
        r.hasHighlightWords = row.value(QStringLiteral("HasHighlightWords")).toInt();
        r.flags = row.value(QStringLiteral("Flags")).toInt();
        r.carts = row.value(QStringLiteral("HDReferences")).toString();
    } else if (kind == nitAudio) {
        r.carts = row.value(QStringLiteral("HDReference")).toString();
    }
    return r;
}

} // namespace newscore
