/*
 * Looks up the name of the effective user id with the reentrant getpwuid_r, in a buffer of its
 * own.
 */
#include "SystemAccount.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace directory {

QString SystemAccount::Current()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd *found = nullptr;
    int status = 0;
    // ERANGE means the buffer was too small; it doubles up to 1 MiB, so 16384 bytes can grow six
    // times.
    while ((status = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (status != 0 || !found || !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

} // namespace directory
