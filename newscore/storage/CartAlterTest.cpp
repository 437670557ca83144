#include "CartAlterTest.h"

#include "newscore/database/CartRanges.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"

namespace newscore::CartAlterTest {

directory::Caller WorkstationCaller(const cNewsDB &newsDB)
{
    if (newsDB.ApplicationType() == natEdit && !newsDB.HouseKeeping())
        return directory::Caller::Person(newsDB.CurrentUser());
    return directory::Caller::System(newsDB.CurrentUser());
}

directory::Caller SystemCaller(const cNewsDB &newsDB)
{
    return directory::Caller::System(newsDB.CurrentUser());
}

bool CanAutoAlterAudio(const cNewsDB &newsDB, const directory::Caller &caller, const QString &hdReference)
{
    const CartRangeTest rangeTest = newsDB.PlayoutSysAudio() ? AudioStoreRangeTest() : CartRangeTest();
    const cNewsDBSettings &settings = *newsDB.Settings();
    const CartRange alterRange{settings.AlterAudioRangeStart(), settings.AlterAudioRangeEnd()};
    return newscore::CanAutoAlterAudio(rangeTest, caller, alterRange, hdReference);
}

} // namespace newscore::CartAlterTest
