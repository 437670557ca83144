#pragma once
// A recently used list: entries joined by "|", the most recent first, at
// most ten. The item added goes in front; an entry equal to it (ignoring
// letter case) is taken out first, so it occurs once.
#include <QString>

namespace desk {

QString UpdateMRUList(const QString &item, const QString &list);

} // namespace desk
