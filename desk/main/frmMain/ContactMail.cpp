#include "ContactMail.h"

#include "directory/store/UserStore.h"

namespace desk {

QUrl ContactMailUrl(const directory::ContactDetails &details)
{
    for (const QString &address : {details.EMail1, details.EMail2, details.EMail3}) {
        if (address.isEmpty())
            continue;
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(address, QUrl::DecodedMode);
        return url;
    }
    return {};
}

} // namespace desk
