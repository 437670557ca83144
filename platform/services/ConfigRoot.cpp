#include "ConfigRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace services {

namespace {
std::mutex g_mutex;
QString g_machine;
QString g_user;
// Whether the account's own folder held a set-up of its own, and for which.
QString g_ownHeldFor;
bool g_ownHolds = false;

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
    // An account set up before the shared folder was made keeps its own
    // set-up until an administrator moves it there.
    if (!QFileInfo(kSharedMachineConfigFolder).isDir())
        return userConfigFolder();
    const QString own = userConfigFolder();
    // Asked once a run for each folder: the machine scope does not move
    // under a running program.
    {
        std::lock_guard lock(g_mutex);
        if (g_ownHeldFor == own)
            return g_ownHolds ? own : kSharedMachineConfigFolder;
    }
    const bool holds = HoldsMachineSettings(own);
    std::lock_guard lock(g_mutex);
    g_ownHeldFor = own;
    g_ownHolds = holds;
    return holds ? own : kSharedMachineConfigFolder;
}

bool HoldsMachineSettings(const QString &folder)
{
    // The set-up writes its marks into the machine scope only: a settings
    // file with one of them was this account's machine scope.
    QFile file(folder + QStringLiteral("/registry.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(4 * 1024 * 1024).toLower();
    return text.contains("\\setupwizard]");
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
