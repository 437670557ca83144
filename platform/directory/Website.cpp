/*
 * Reduces web addresses to comparable forms by plain text edits, without parsing them as URLs.
 */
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

QString Website::NormalisedAddress(const QString &address)
{
    QString normalised = address.toLower();
    normalised.remove(QLatin1String("http://"));
    if (!normalised.endsWith(QLatin1Char('/')))
        normalised += QLatin1Char('/');
    return normalised;
}

} // namespace directory
