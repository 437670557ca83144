#include "DatabaseAddress.h"

#include <QDir>

namespace database {

QString DatabaseAddress::sqliteFileName(const QString &name)
{
    if (name.endsWith(kSqliteFileExtension, Qt::CaseInsensitive))
        return name;
    return name + kSqliteFileExtension;
}

QString DatabaseAddress::filePath() const
{
    return QDir(location).filePath(sqliteFileName(name));
}

} // namespace database
