#include "NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/rights/WriteGuard.h"

namespace desk {

NewsProgram &newsProgram()
{
    static NewsProgram program;
    return program;
}

bool MayWriteNews(newscore::GuardedWrite write)
{
    const auto &db = newsProgram().NewsDB;
    return db && newscore::WriteGuard::Check(db->Caller(), write, false);
}

bool NewsWritePermitted(newscore::GuardedWrite write)
{
    const auto &db = newsProgram().NewsDB;
    return db && db->Permits(write);
}

} // namespace desk
