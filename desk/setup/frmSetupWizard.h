#pragma once
// The setup wizard of a workstation profile. This version has no pages: it
// applies the embedded defaults (no outside server; the data, news database,
// audio store and directory folders under the user's data folder), makes
// the folders, marks the profile's "Settings.ini" with the wizard's version
// and answers True. A profile's locations already set are kept.

#include <QString>

namespace setup {

class frmSetupWizard {
public:
    // `SplashVisible` tells whether a splash window is showing; `profile`
    // is the run's profile (desk::programObjects().CurrentProfile when
    // empty). False when a folder or the version mark cannot be written.
    static bool DisplaySetupWizard(bool SplashVisible, const QString &profile = {});

    // The folder under which the defaults lie: $XDG_DATA_HOME/quenlow.
    static QString DefaultDataRoot();
};

} // namespace setup
