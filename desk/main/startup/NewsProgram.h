#pragma once
// The main program's own program-wide objects above the run's layers
// (run/ProgramObjects.h): the one news database object and the program
// settings of the profile. The start-up makes them, the shut-down releases
// them.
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

// "Orvella News", the product name of messages and logins.
inline constexpr const char *kProductName = "Orvella News";
// The program's version, company and notice, as the splash and the news
// database's host application name them.
inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 0;
inline constexpr const char *kCompanyName = "Quenlow";
inline constexpr const char *kLegalNotice = "Copyright \u00a9 Quenlow. All rights reserved.";
// The user-scope key of the main window's position and "LastV4Database".
inline constexpr const char *kNewsKey = "Software\\Quenlow\\Orvella News v4";

} // namespace desk
