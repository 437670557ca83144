#include "SystemInfoUtility.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace ql {

QString SystemInfoUtility::ComputerName() const
{
    return QSysInfo::machineHostName();
}

QString SystemInfoUtility::UserName(const QString &, bool) const
{
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

void SystemInfoUtility::GetOsVersion(OsVersionRecord &record) const
{
    record = OsVersionRecord{};
    const QStringList parts = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    record.MajorVersion = parts.value(0).toInt();
    record.MinorVersion = parts.value(1).toInt();
    record.BuildNumber = parts.value(2).toInt();
    record.PlatformId = kPlatformNT;
    record.CSDVersion = QSysInfo::prettyProductName().left(128);
}

} // namespace ql
