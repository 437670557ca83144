#pragma once
// Plain text import lists: one file a line, as the file page saves them and
// as other programs write them.
#include "ImportListLoad.h"

#include <QStringList>

namespace desk::importwizard {

// The path a line of a text list names: a line beginning with a double quote
// gives the text up to the next one (to the end of the line when there is
// none); any other line is the path as written.
QString TextListLinePath(const QString &line);

// Adds every existing file the list names, relative paths taken from the
// list's folder; empty lines and missing files are passed over. A list that
// cannot be read adds nothing.
ListRead ReadTextList(ImportListLoad &load);

// Writes the paths one a line between double quotes, with CR LF, as UTF-8.
// The new list is written beside the old one and only then takes its place,
// so a failure keeps what was there; false with the reason in `error`.
bool WriteTextList(const QString &path, const QStringList &paths, QString &error);

} // namespace desk::importwizard
