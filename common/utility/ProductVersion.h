#pragma once
// The product, its version, company and notice: one place for every program
// of the product, so the splash, the about box, the setup wizard and the
// support file all name the same version.

#include <QString>

namespace ql {

// "Orvella News", the product name of messages and logins.
inline constexpr const char *kProductName = "Orvella News";
// The project's version, set once in the top CMakeLists.txt
// (ProductVersion.cpp is given it as it is compiled).
extern const int kVersionMajor;
extern const int kVersionMinor;
extern const int kVersionRevision;
inline constexpr const char *kCompanyName = "Quenlow";
inline constexpr const char *kLegalNotice = "Copyright \u00a9 Quenlow. All rights reserved.";

// The version as the programs show it: "4.1.0".
QString VersionText();

} // namespace ql
