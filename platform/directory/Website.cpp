#include "Website.h"

namespace directory {

QString Website::AddressKey(const QString &address)
{
    QString key = address.trimmed().toLower();
    if (key.startsWith(QLatin1String("http://")))
        key.remove(0, 7);
    if (!key.endsWith(QLatin1Char('/')))
        key += QLatin1Char('/');
    return key;
}

} // namespace directory
