#pragma once
// The main program's own program-wide objects above the run's layers
// (run/ProgramObjects.h): the one news database object and the program
// settings of the profile. The start-up makes them, the shut-down releases
// them.
#include "utility/ProductVersion.h"

#include <memory>

namespace newscore {
class cNewsDB;
}
namespace setup {
class cSettings;
}

namespace desk {

struct NewsProgram {
    std::shared_ptr<newscore::cNewsDB> NewsDB;
    std::shared_ptr<setup::cSettings> ProgramSettings;
};

NewsProgram &newsProgram();

// The product, version, company and notice of every program of the product.
using ql::kCompanyName;
using ql::kLegalNotice;
using ql::kProductName;
using ql::kVersionMajor;
using ql::kVersionMinor;
using ql::kVersionRevision;
// The user-scope key of the main window's position and "LastV4Database".
inline constexpr const char *kNewsKey = "Software\\Quenlow\\Orvella News v4";

} // namespace desk
