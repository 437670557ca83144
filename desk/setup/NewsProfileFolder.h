#pragma once
// The folders of a workstation profile in the common application data
// folder (the machine scope's folder, so shared by everyone on the
// workstation): "<common>/Quenlow/Orvella News v4/News/Profiles/<profile>",
// which holds the profile's "Settings.ini", and the playout library's
// "<common>/Quenlow/Orvella v3/Profiles/<profile>".

#include <QString>

namespace setup {

// "" for a name that is no valid profile name, so a name from the command
// line never reaches outside these folders.
QString NewsProfileFolder(const QString &profile);
QString PlayoutProfileFolder(const QString &profile);
// NewsProfileFolder + "/Settings.ini"; "" for an invalid name.
QString SettingsFile(const QString &profile);

// The setup wizard's version mark in section "General" of "Settings.ini".
inline const QString kSetupWizardSection = QStringLiteral("General");
inline const QString kSetupWizardVersionKey = QStringLiteral("SetupWizardVersion");
inline const QString kSetupWizardVersion = QStringLiteral("4.01");

} // namespace setup
