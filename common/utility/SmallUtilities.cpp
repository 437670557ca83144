#include "SmallUtilities.h"

#include <QDir>

namespace ql {

QString DefaultFolderUtility::DefaultFolder() const
{
    return QDir::homePath();
}

} // namespace ql
