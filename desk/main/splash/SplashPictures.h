#pragma once
// The splash window's built-in pictures, drawn here so the program needs no
// picture files: the logo, and for each start-up step an inactive and an
// active icon under the keys "local"/"localon", "playout"/"playouton",
// "security"/"securityon", "validate"/"validateon" and
// "opendatabase"/"opendatabaseon".
#include <QHash>
#include <QPixmap>
#include <QString>

namespace desk {

// The logo: "Quenlow" over "Orvella" on white, with room at its lower left
// for the "News" that fades in.
QPixmap SplashLogo();

// Every step picture by key, 32 pixels square.
QHash<QString, QPixmap> SplashStepPictures();

} // namespace desk
