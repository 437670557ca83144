#pragma once
// The host program's side of the news database object: the notices of
// opening and closing a database, which the main window records in the
// directory's event history. Every argument is passed by reference, as the
// host's interface takes them.

#include <QString>
#include <cstdint>

namespace newscore {

class IDuzoRazCallback {
public:
    virtual ~IDuzoRazCallback() = default;
    // `ApplicationCode` is 16 for the news database; `Success` 1 or 0.
    virtual void LogAction(int32_t &ApplicationCode, int32_t &ActionReference, QString &Action, QString &Notes,
                           int32_t &Success) = 0;
};

} // namespace newscore
