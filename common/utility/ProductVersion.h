#pragma once
// The product, its version, company and notice: one place for every program
// of the product, so the splash, the about box, the setup wizard and the
// support file all name the same version.

#include <QString>

namespace ql {

// "Orvella News", the product name of messages and logins.
inline constexpr const char *kProductName = "Orvella News";
inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 0;
inline constexpr const char *kCompanyName = "Quenlow";
inline constexpr const char *kLegalNotice = "Copyright \u00a9 Quenlow. All rights reserved.";

// The version as the programs show it: "4.1.0".
inline QString VersionText()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

} // namespace ql
