#pragma once
// Facts about the machine and the person logged on to it.

#include <QString>
#include <cstdint>

namespace ql {

// The operating-system version record of the design. Linux counts as the NT
// family (platform 2): the memory figures of the trace are taken from /proc.
struct OsVersionRecord {
    int32_t OSVersionInfoSize = sizeof(OsVersionRecord);
    int32_t MajorVersion = 0;
    int32_t MinorVersion = 0;
    int32_t BuildNumber = 0;
    int32_t PlatformId = 0;
    QString CSDVersion;
};

constexpr int32_t kPlatformNT = 2;

class SystemInfoUtility {
public:
    QString ComputerName() const;
    // The operating-system login name of the person running the program.
    QString UserName(const QString &server = {}, bool option = false) const;
    void GetOsVersion(OsVersionRecord &record) const;
};

} // namespace ql
