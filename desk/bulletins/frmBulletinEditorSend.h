#pragma once
// Sending a fixed bulletin to the playout side: as one hour of its station
// database's log (with the day's adverts in place of its breaks when it
// imports them), or as the carts of the pad window and its pad list file.

#include "stationlog/LogHourStamp.h"
#include "stationlog/StationLogItemList.h"
#include "utility/DayAndTime.h"

#include <memory>

namespace newscore {
class cNewsBulletin;
}

namespace desk {

// The hour a log send proposes: with no set time (below 0) the next whole
// hour after `now`; otherwise the bulletin's time today while it is still
// ahead, else tomorrow.
ql::DayAndTime ProposedLogHour(float bulletinTime, const ql::DayAndTime &now);

// The hour's entries built from the running order: the header, then the
// stories' carts (each with its own length) or their text, the audio items,
// and each advert break, or the adverts of `adverts` at its time.
stationlog::StationLogItemList BuildLogHour(const newscore::cNewsBulletin &bulletin,
                                            const stationlog::LogHourStamp &stamp,
                                            const stationlog::StationLogItemList *adverts);

// The editor's "sendtolog" and "sendtopad": false where the send stopped
// before its end (a cancelled choice, a database that did not open, an
// hour not to be overwritten), so the editor's focus step does not run.
bool SendBulletinToLog(const std::shared_ptr<newscore::cNewsBulletin> &bulletin);
bool SendBulletinToPad(const std::shared_ptr<newscore::cNewsBulletin> &bulletin);

} // namespace desk
