#include "LocalServer.h"

namespace testsupport {

QString LocalServer::supportFolder()
{
    return QStringLiteral(NEWSROOM_TEST_SUPPORT_DIR);
}

} // namespace testsupport
