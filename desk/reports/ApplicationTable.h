#pragma once
// The station's programs as the directory history shows them: the filter's
// entries with their codes, and for the rows each program's name and icon.

#include <QIcon>
#include <QList>
#include <QString>
#include <cstdint>

namespace desk {

struct HistoryApplication {
    const char *entry;   // in the application filter
    int32_t code;        // 0: all applications
    const char *name;    // in the rows
    const char *iconKey; // in the window's image list
};

// The filter's entries, in order, "All Applications" first.
const QList<HistoryApplication> &HistoryApplications();
// The name a row shows for an application code: "<Other>" for a code
// outside the table.
QString HistoryApplicationName(int32_t code);
// The icon key of a code; "" for a code outside the table.
QString HistoryApplicationIconKey(int32_t code);
// The small picture drawn for an icon key.
QIcon HistoryApplicationIcon(const QString &key);

} // namespace desk
