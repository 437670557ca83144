#include "ConfigRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace services {

namespace {
std::mutex g_mutex;
QString g_machine;
QString g_user;

QString envFolder(const char *name, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty())
        return value;
    return QDir::homePath() + fallbackBelowHome;
}
} // namespace

QString userConfigFolder()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_user.isEmpty())
            return g_user;
    }
    return envFolder("XDG_CONFIG_HOME", "/.config") + "/quenlow";
}

QString machineConfigFolder()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_machine.isEmpty())
            return g_machine;
    }
    const QString fromEnv = qEnvironmentVariable("QUENLOW_MACHINE_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QFileInfo(QStringLiteral("/etc/quenlow")).isDir())
        return QStringLiteral("/etc/quenlow");
    return userConfigFolder();
}

void setConfigFolders(const QString &machineFolder, const QString &userFolder)
{
    std::lock_guard lock(g_mutex);
    g_machine = machineFolder;
    g_user = userFolder;
}

QString userStateFolder()
{
    return envFolder("XDG_STATE_HOME", "/.local/state") + "/quenlow";
}

} // namespace services
