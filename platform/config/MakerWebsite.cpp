#include "MakerWebsite.h"

#include "RegistryUtility.h"

namespace config {

namespace {
constexpr const char *kSupportKey = "SOFTWARE\\Quenlow\\Support";
constexpr const char *kMakerWebsiteValue = "MakerWebsite";
} // namespace

QString MakerWebsite()
{
    return RegistryUtility()
        .ReadString(RegistryRoot::LocalMachine, QString::fromLatin1(kSupportKey),
                    QString::fromLatin1(kMakerWebsiteValue))
        .trimmed();
}

QUrl MakerWebPage(const QString &path)
{
    const QString host = MakerWebsite();
    if (host.isEmpty())
        return QUrl();
    QUrl address = QUrl::fromUserInput(host);
    address.setPath(path);
    return address;
}

} // namespace config
