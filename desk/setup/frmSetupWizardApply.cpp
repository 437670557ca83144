// Applying the set-up: the names in the machine scope, the folders, the
// wizard's locations, for a server station its directory's database and the
// station's site key, and last the profile's mark, so a set-up that fails
// half way is offered again at the next start.

#include "frmSetupWizard.h"

#include "DirectoryDatabase.h"
#include "NewsProfileFolder.h"
#include "WizardLocations.h"

#include "config/IniFile.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "config/SiteKey.h"
#include "directory/DirectoryConfiguration.h"
#include "services/Interaction.h"
#include "config/FileModes.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <cerrno>
#include <cstring>

namespace setup {

bool frmSetupWizard::makeFolder(const QString &folder)
{
    errno = 0;
    if (config::MakeFolder(folder))
        return true;
    const int error = errno;
    const QString reason = error != 0 && !QFileInfo(folder).exists() ? QString::fromLocal8Bit(std::strerror(error))
                                                                    : tr("It is not a folder.");
    qlGeneral::WriteTrace(QStringLiteral("Setup Wizard could not make the folder '%1': %2").arg(folder, reason),
                          qlGeneral::kTraceStepLevel);
    services::msgBox(tr("The folder '%1' cannot be made:").arg(folder) + QStringLiteral("\n\n") + reason,
                     services::vbExclamation, ql::globalUtility().ApplicationTitle());
    return false;
}

bool frmSetupWizard::prepareServerStation()
{
    // The directory's database is offered before anything depends on it.
    if (!m_directory->AdvancedLocation().isEmpty() &&
        !EnsureDirectoryDatabase({m_directory->Folder, m_directory->AdvancedLocation(),
                                  QString::fromLatin1(directory::kDirectoryDatabaseName)},
                                 DirectoryOffer::Wizard))
        return false;
    if (chkUseServer->isChecked())
        shareStationKey();
    return true;
}

void frmSetupWizard::shareStationKey()
{
    // Sealed settings need one key on every workstation of the station; a
    // key that cannot be shared leaves the set-up as it is, and says so.
    const QString folder = txtDataLocation->text();
    QString why;
    const config::StationKeyOutcome outcome = config::ShareStationKey(folder, &why);
    qlGeneral::WriteTrace(QStringLiteral("Station site key: %1 %2").arg(int(outcome)).arg(why),
                          qlGeneral::kTraceStepLevel);
    const QString copyByHand =
        tr("or copy the value SiteKey under [SOFTWARE\\Quenlow\\Newsroom] of the machine configuration "
           "(registry.ini) of the workstation that made it into this one's.");
    QString text;
    switch (outcome) {
    case config::StationKeyOutcome::Taken:
    case config::StationKeyOutcome::Same:
    case config::StationKeyOutcome::Made:
    case config::StationKeyOutcome::Published:
        return;
    case config::StationKeyOutcome::Unreadable:
        text = why + QStringLiteral(".\n\n") +
               tr("The mail and FTP passwords kept in the news database's settings cannot be read on this workstation "
                  "until it has the station's key. Ask for this account to be made a member of the group that owns "
                  "the shared data folder '%1' and run the setup wizard again (/SETUPWIZARD), ")
                   .arg(folder) +
               copyByHand;
        break;
    case config::StationKeyOutcome::Different:
        text = why + QStringLiteral(".\n\n") +
               tr("Passwords sealed with one key cannot be read with the other. To use the station's key, remove the "
                  "value SiteKey under [SOFTWARE\\Quenlow\\Newsroom] from this workstation's machine "
                  "configuration and run the setup wizard again (/SETUPWIZARD); passwords saved here before must "
                  "then be typed again.");
        break;
    case config::StationKeyOutcome::Failed:
        text = tr("The station's site key could not be kept in the shared data folder '%1': ").arg(folder) + why +
               QStringLiteral(".\n\n") +
               tr("Mail and FTP passwords saved on one workstation will not be readable on the others. Make the "
                  "folder writable and run the setup wizard again (/SETUPWIZARD), ") +
               copyByHand;
        break;
    }
    services::msgBox(text, services::vbExclamation, ql::globalUtility().ApplicationTitle());
}

bool frmSetupWizard::ApplyWizardSettings()
{
    bool applied = false;
    {
        services::BusyPointer busy;
        ctlWizard->setNextEnabled(false);
        ctlWizard->setCancelEnabled(false);
        ctlWizard->setBackEnabled(false);

        config::RegistryUtility registry;
        const auto root = config::RegistryRoot::LocalMachine;
        const QString key = config::ProfileKey(m_profile);
        const bool named = registry.WriteNumber(root, key + QStringLiteral("\\SetupWizard"), QStringLiteral("Role"), 0) &&
                           registry.WriteString(root, key, QStringLiteral("StationName"), txtStationName->text().trimmed()) &&
                           registry.WriteString(root, key, QStringLiteral("ComputerName"), txtComputerName->text().trimmed());

        applied = named && makeFolder(txtDataLocation->text()) && m_playout->Save();
        if (applied) {
            // The directory's folder is used as typed, spaces and all.
            if (m_directory->AdvancedLocation().isEmpty() && !txtDirectoryLocation->isReadOnly()) {
                applied = makeFolder(txtDirectoryLocation->text());
                m_directory->Folder = txtDirectoryLocation->text();
            }
            applied = applied && prepareServerStation() && m_directory->Save();
        }
        // The mark goes last: a profile is set up only when all of the
        // above is in place.
        const QString settingsFile = SettingsFile(m_profile);
        applied = applied && !settingsFile.isEmpty() && config::MakeFolder(QFileInfo(settingsFile).path()) &&
                  config::IniFile(settingsFile).write(kSetupWizardSection, kSetupWizardVersionKey, kSetupWizardVersion);
    }
    if (applied) {
        ctlWizard->setNextEnabled(true);
    } else {
        // A set-up that could not be saved may be changed or given up.
        ctlWizard->setBackEnabled(true);
        ctlWizard->setCancelEnabled(true);
    }
    return applied;
}

} // namespace setup
