#pragma once
// The host program as the news database object names it in the last-access
// stamp: its title and version ("Kelvane v4.1.7").

#include <QString>
#include <cstdint>

namespace newscore {

struct HostApplication {
    QString Title;
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Revision = 0;

    // Title + " v" + major.minor.revision
    QString SoftwareText() const
    {
        return Title + QStringLiteral(" v%1.%2.%3").arg(Major).arg(Minor).arg(Revision);
    }
};

} // namespace newscore
