#include "ReaderLinks.h"

#include <QFileInfo>

namespace desk {

ReaderLink ClassifyReaderLink(const QString &address)
{
    const QString trimmed = address.trimmed();
    ReaderLink link;
    if (trimmed.startsWith(QLatin1String("audioclick:"), Qt::CaseInsensitive)) {
        link.kind = ReaderLink::Cart;
        return link;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    link.address = url;
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("ftp"))) {
        link.kind = ReaderLink::WebWindow;
    } else if (url.isValid() && scheme == QLatin1String("mailto") && !url.path().trimmed().isEmpty()) {
        link.kind = ReaderLink::Mail;
    } else if (url.isValid() && url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        if (file.isFile()) {
            link.kind = ReaderLink::WebWindow;
        } else {
            link.reason = QStringLiteral("The file \"%1\" that this story links to is not there, so it cannot be "
                                         "shown.")
                              .arg(url.toLocalFile());
        }
    } else {
        link.reason = QStringLiteral("The link \"%1\" cannot be opened from the bulletin: only web, FTP, file and "
                                     "e-mail links are followed.")
                          .arg(trimmed);
    }
    return link;
}

} // namespace desk
