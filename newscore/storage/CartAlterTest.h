#pragma once
// Whether the news system may change or remove a cart on its own: the cart
// lies in the database's alter range and the caller's cart rights allow it
// (CartRanges.h). The test is the audio store's numeric range test, made
// without asking the store anything, so it may run inside a news-database
// transaction. Without an audio store no cart may be altered.

#include "StorageContext.h"

#include "directory/Caller.h"

#include <QString>

namespace newscore {

namespace CartAlterTest {

// Who asks when a window or a host calls the news database object: the
// person at the workstation in the editing program (outside housekeeping),
// else the system's unattended work.
directory::Caller WorkstationCaller(const StorageContext &context);

// The audio store's callbacks: the system's unattended work, held to the
// logged-on user's rights when someone is logged on.
directory::Caller SystemCaller(const StorageContext &context);

bool CanAutoAlterAudio(const StorageContext &context, const directory::Caller &caller, const QString &hdReference);

} // namespace CartAlterTest

} // namespace newscore
