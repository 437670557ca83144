#include "CartAlterTest.h"

#include "newscore/database/CartRanges.h"
#include "newscore/settings/cNewsDBSettings.h"

namespace newscore::CartAlterTest {

directory::Caller WorkstationCaller(const StorageContext &context)
{
    if (context.applicationType == natEdit && !context.houseKeeping)
        return directory::Caller::Person(context.currentUser);
    return directory::Caller::System(context.currentUser);
}

directory::Caller SystemCaller(const StorageContext &context)
{
    return directory::Caller::System(context.currentUser);
}

bool CanAutoAlterAudio(const StorageContext &context, const directory::Caller &caller, const QString &hdReference)
{
    const CartRangeTest rangeTest = context.audioStore ? AudioStoreRangeTest() : CartRangeTest();
    const cNewsDBSettings &settings = *context.settings;
    const CartRange alterRange{settings.AlterAudioRangeStart(), settings.AlterAudioRangeEnd()};
    return newscore::CanAutoAlterAudio(rangeTest, caller, alterRange, hdReference);
}

} // namespace newscore::CartAlterTest
