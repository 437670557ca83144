#include "ProductVersion.h"

namespace ql {

const int kVersionMajor = NEWSROOM_VERSION_MAJOR;
const int kVersionMinor = NEWSROOM_VERSION_MINOR;
const int kVersionRevision = NEWSROOM_VERSION_PATCH;

QString VersionText()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

} // namespace ql
