#pragma once
// The splash window's built-in pictures, drawn here so the program needs no
// picture files: the logo, and for each start-up step an inactive and an
// active icon under the keys "local"/"localon", "playout"/"playouton",
// "security"/"securityon", "validate"/"validateon" and
// "opendatabase"/"opendatabaseon"; and the program's own icon, which every
// window without one of its own shows in its title bar.
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace desk {

// The logo: "Quenlow" over "Orvella" on white, with room at its lower left
// for the "News" that fades in.
QPixmap SplashLogo();

// Every step picture by key, 32 pixels square.
QHash<QString, QPixmap> SplashStepPictures();

// The program's icon: the logo's "O" in its blue, at 16 to 64 pixels.
QIcon ProgramIcon();

} // namespace desk
