#pragma once
// Plain text import lists: one file a line, as the file page saves them and
// as other programs write them.
#include "ImportListLoad.h"

#include <QStringList>

namespace desk::importwizard {

// The path a line of a text list names: a line beginning with a double quote
// gives the text up to the next single one (to the end of the line when there
// is none), a doubled quote inside standing for one (without
// `doubledQuotes`: up to the next quote); any other line is the path as
// written. A line naming no file in the first reading is read the second way.
QString TextListLinePath(const QString &line, bool doubledQuotes = true);

// Why these paths cannot be written as a text list ("" when they can): a
// name holding a line break, which no line can keep.
QString TextListRefusal(const QStringList &paths);

// Adds every existing file the list names, relative paths taken from the
// list's folder; empty lines and missing files are passed over. A list that
// cannot be read adds nothing.
ListRead ReadTextList(ImportListLoad &load);

// Writes the paths one a line between double quotes (a quote inside doubled),
// with CR LF, as UTF-8; refuses paths TextListRefusal refuses.
// The new list is written beside the old one and only then takes its place,
// so a failure keeps what was there; false with the reason in `error`.
bool WriteTextList(const QString &path, const QStringList &paths, QString &error);

} // namespace desk::importwizard
