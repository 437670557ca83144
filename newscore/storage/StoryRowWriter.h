#pragma once
// The [Stories] row of a story save: its columns, in the order the save
// writes them, and the write itself (the story's existing row, or a new one
// when it has none).

#include "database/Identifier.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
}

namespace newscore {

class cNewsStory;
class cNewsDBSettings;

namespace StoryRowWriter {

// What the save decided for the story before the write; the story itself
// still holds what the caller gave until the save has succeeded.
struct SaveValues {
    QString title;
    QString guid;
    double created = 0;      // local OLE date
    double lastModified = 0; // local OLE date
    bool hasHighlightWords = false;
    QString plainBody; // the body's plain text, for its SoundEx code
};

struct Column {
    database::Identifier name;
    QVariant value;
};
using Row = QList<Column>;

// Which SoundEx columns the database fills (the others are emptied).
struct SoundExSwitches {
    bool title = false, body = false, webTitle = false, webSubTitle = false, webBody = false, webBodyShort = false,
         notes = false;
    static SoundExSwitches of(const cNewsDBSettings &settings);
};

// Every column but the key. Texts are cut to their column sizes; dates go
// from local time to UTC, and the zero date is NULL; the five HTML texts are
// stored as StoryTextFilter gives them.
Row Columns(const cNewsStory &story, const SaveValues &values, const SoundExSwitches &soundEx);

// Writes the row of `reference`, or a new row when the reference is 0 or
// less or no row has it (another workstation deleted it). The key of the
// row written; nothing when a statement failed (the connection says why).
std::optional<int32_t> Write(database::Connection &connection, int32_t reference, const Row &row);

// Whether the story still has its row, held (on PostgreSQL) until the
// transaction ends so no deletion slips in before the write; nothing when
// the query failed.
std::optional<bool> RowExists(database::Connection &connection, int32_t reference);

} // namespace StoryRowWriter

} // namespace newscore
