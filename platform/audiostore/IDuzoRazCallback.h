#pragma once
// The host program's side of the playout system: the general playout object
// and the news database object call it. LogAction asks the host to record an
// action in the directory's event log; LogItemEndingChanged tells it that an
// item's ending changed. Every argument is passed by reference, as the
// host's interface takes them.

#include <QString>
#include <cstdint>

namespace audiostore {

class IDuzoRazCallback {
public:
    virtual ~IDuzoRazCallback() = default;
    // `ApplicationCode` is 16 for the news database; `Success` 1 or 0.
    virtual void LogAction(int32_t &ApplicationCode, int32_t &ActionReference, QString &Action, QString &Notes,
                           int32_t &Success) = 0;
    // `Reference` names the item, `SecondReference` its entry; `NewEnding` the
    // ending it has now.
    virtual void LogItemEndingChanged(QString &Reference, int32_t &SecondReference, int32_t &NewEnding) = 0;
};

} // namespace audiostore
