#pragma once
// The main program's own program-wide objects above the run's layers
// (run/ProgramObjects.h): the one news database object and the program
// settings of the profile. The start-up makes them, the shut-down releases
// them.
#include "utility/ProductVersion.h"

#include <memory>

namespace newscore {
class cNewsDB;
enum class GuardedWrite;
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

// Whether the news database's caller (the person logged on) may make the
// write, by the engine's own rule (newscore/rights/WriteGuard.h); a refusal
// shows the engine's warning. No news database: refused, silently.
bool MayWriteNews(newscore::GuardedWrite write);
// The same without showing anything, for a menu to grey.
bool NewsWritePermitted(newscore::GuardedWrite write);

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
