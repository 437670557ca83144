// Applying the set-up: the names in the machine scope, the folders, the
// wizard's locations, and last the profile's mark, so a set-up that fails
// half way is offered again at the next start.

#include "frmSetupWizard.h"

#include "NewsProfileFolder.h"
#include "WizardLocations.h"

#include "config/IniFile.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "services/Interaction.h"
#include "services/FileModes.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <filesystem>
#include <system_error>

namespace setup {

bool frmSetupWizard::makeFolder(const QString &folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (!error && QFileInfo(folder).isDir())
        return true;
    const QString reason = error ? QString::fromLocal8Bit(error.message().c_str()) : tr("It is not a folder.");
    qlGeneral::WriteTrace(QStringLiteral("Setup Wizard could not make the folder '%1': %2").arg(folder, reason),
                          qlGeneral::kTraceStepLevel);
    services::msgBox(tr("The folder '%1' cannot be made:").arg(folder) + QStringLiteral("\n\n") + reason,
                     services::vbExclamation, ql::globalUtility().ApplicationTitle());
    return false;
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
            if (m_directory->AdvancedLocation().isEmpty() && !txtDirectoryLocation->isReadOnly()) {
                applied = makeFolder(txtDirectoryLocation->text().trimmed());
                m_directory->Folder = txtDirectoryLocation->text().trimmed();
            }
            applied = applied && m_directory->Save();
        }
        // The mark goes last: a profile is set up only when all of the
        // above is in place.
        const QString settingsFile = SettingsFile(m_profile);
        applied = applied && !settingsFile.isEmpty() && services::MakeFolder(QFileInfo(settingsFile).path()) &&
                  config::IniFile(settingsFile).write(kSetupWizardSection, kSetupWizardVersionKey, kSetupWizardVersion);
    }
    if (applied)
        ctlWizard->setNextEnabled(true);
    else
        ctlWizard->setBackEnabled(true);
    return applied;
}

} // namespace setup
