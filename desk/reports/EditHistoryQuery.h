#pragma once
// The edit history search as one statement: the [EditHistory] rows of a span
// of local days, with the titles of their stories and audio items, narrowed
// by item type, computer, login and a text in the notes. Every filter value
// travels bound; the notes become a LIKE pattern whose "%" and "_" match
// only themselves.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <cstdint>

namespace desk {

struct EditHistoryFilter {
    int32_t itemType = 0;  // 0: every type
    QString computerName;  // empty: every computer
    QString loginName;     // empty: every login
    QString notes;         // trimmed; empty or blank: any notes
    QDate firstDay;        // local days, both included
    QDate lastDay;
};

struct EditHistoryStatement {
    QString sql;
    QVariantList values;
};

// Oldest first. The days run from local midnight before the first to local
// midnight after the last (excluded), in the clock's zone, as UTC moments.
EditHistoryStatement EditHistoryQuery(const EditHistoryFilter &filter);

// The names of the titles in the rows, beside the table's own columns.
inline constexpr const char *kStoryTitleColumn = "StoryTitle";
inline constexpr const char *kAudioTitleColumn = "AudioTitle";

} // namespace desk
