#pragma once
// The on-air display's bulletin clock, made as any client makes it: by its
// class identifier alone, from the library registered for the class. A fresh
// installation has no registration yet: the clock library shipped beside the
// program is then registered for the current user, once, and asked again.

#include <QString>

namespace WhirletLib {
class ISpinner;
}

namespace desk {

// A new clock with one reference, or null when no clock can be made (the
// display then works without one). Failures are traced, never shown.
WhirletLib::ISpinner *NewBulletinClock();

// Registers the clock library at that path for the current user through its
// own installer export; false when the library or its export is missing or
// the registration failed.
bool RegisterBulletinClockForUser(const QString &libraryPath);

// The clock library shipped with the program (beside it in the build tree).
QString ShippedBulletinClockLibrary();

} // namespace desk
