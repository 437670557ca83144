#pragma once
// Where the configuration lives. The machine scope (settings for everyone on
// the workstation) is $QUENLOW_MACHINE_CONFIG when set, else /etc/quenlow when
// it exists (unless the account was set up in its own folder before it
// existed: then that folder, until an administrator moves the settings),
// else the user's own config folder; the user scope is
// $XDG_CONFIG_HOME/quenlow. Tests point both at a temporary folder.

#include <QString>

namespace services {

// The machine scope a station shares between the accounts of a computer.
inline const QString kSharedMachineConfigFolder = QStringLiteral("/etc/quenlow");

QString machineConfigFolder();
// Whether the folder's registry.ini holds a set-up's machine-scope settings.
bool HoldsMachineSettings(const QString &folder);
QString userConfigFolder();
// Overrides both folders for this process (empty strings restore the rules).
void setConfigFolders(const QString &machineFolder, const QString &userFolder);

// Where per-user state (trace files by default) goes: $XDG_STATE_HOME/quenlow.
QString userStateFolder();

} // namespace services
