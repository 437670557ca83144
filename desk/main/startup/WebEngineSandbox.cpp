#include "WebEngineSandbox.h"

#include <QByteArray>
#include <QtGlobal>
#include <unistd.h>

namespace desk {

void AllowWebEngineForTheAccount()
{
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
}

} // namespace desk
