#pragma once
// A report-style list written to a separated-text file: a line of the column
// captions, then one line per row (all rows, or only the selected ones), in
// UTF-8 with CR LF line ends. A field holding the separator, a double quote,
// a carriage return or a line feed is put in double quotes, its own double
// quotes doubled. The file is replaced only when written whole.

#include <QString>

class QTreeWidget;

namespace desk {

bool WriteListViewToFile(const QTreeWidget &list, const QString &path, const QString &separator, bool selectedOnly,
                         QString *error);

} // namespace desk
