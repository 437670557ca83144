#pragma once
// Where the configuration lives. The machine scope (settings for everyone on
// the workstation) is $QUENLOW_MACHINE_CONFIG when set, else /etc/quenlow when
// it exists, else the user's own config folder; the user scope is
// $XDG_CONFIG_HOME/quenlow. Tests point both at a temporary folder.

#include <QString>

namespace services {

QString machineConfigFolder();
QString userConfigFolder();
// Overrides both folders for this process (empty strings restore the rules).
void setConfigFolders(const QString &machineFolder, const QString &userFolder);

// Where per-user state (trace files by default) goes: $XDG_STATE_HOME/quenlow.
QString userStateFolder();

} // namespace services
