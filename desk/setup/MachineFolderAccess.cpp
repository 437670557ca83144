#include "MachineFolderAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

bool mayWrite(const QString &path, int how)
{
    return ::access(QFile::encodeName(path).constData(), how) == 0;
}

QString groupName(gid_t group)
{
    const struct group *entry = ::getgrgid(group);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

QString accountName()
{
    const struct passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

} // namespace

QString MachineFolderRefusal(const QString &folder)
{
    struct stat info {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    const QString settings = folder + QStringLiteral("/registry.ini");
    if (mayWrite(folder, W_OK | X_OK) && (!QFileInfo::exists(settings) || mayWrite(settings, R_OK | W_OK)))
        return {};
    const QString group = groupName(info.st_gid);
    const QString account = accountName();
    return QCoreApplication::translate("setup::frmSetupWizard",
                                       "This account (%1) may not change the settings this computer shares in the "
                                       "folder '%2', so the set-up cannot be saved.\n\nAsk an administrator to add "
                                       "this account to the group '%3' (for instance: usermod -a -G %3 %1), then log "
                                       "out, log in again and start the set-up again.")
        .arg(account, folder, group);
}

} // namespace setup
