#include "MRUList.h"

#include <QStringList>

namespace desk {

QString UpdateMRUList(const QString &item, const QString &list)
{
    const QString trimmed = item.trimmed();
    if (list.isEmpty())
        return trimmed;
    QStringList entries = list.split(QLatin1Char('|'));
    const QString key = trimmed.toLower();
    if (entries.size() == 1)
        return entries.first().toLower() != key ? trimmed + QLatin1Char('|') + list : list;
    const int last = int(std::min<qsizetype>(9, entries.size() - 1));
    for (int i = 0; i <= last; ++i)
        if (entries[i].toLower() == key) {
            entries.removeAt(i);
            break;
        }
    while (entries.size() > 9)
        entries.removeLast();
    return trimmed + QLatin1Char('|') + entries.join(QLatin1Char('|'));
}

} // namespace desk
