#include "audiostore/CartFileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace audiostore {

QString CartFileIdentity(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QString();
    return QStringLiteral("%1:%2.%3:%4")
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(qint64(info.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
        .arg(quint64(info.st_ino));
}

} // namespace audiostore
