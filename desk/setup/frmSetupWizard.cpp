#include "frmSetupWizard.h"

#include "NewsProfileFolder.h"

#include "run/ProgramObjects.h"
#include "trace/Trace.h"

#include "config/IniFile.h"
#include "config/ProfileLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace setup {

QString frmSetupWizard::DefaultDataRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quenlow");
}

bool frmSetupWizard::DisplaySetupWizard(bool, const QString &profile)
{
    const QString name = profile.isEmpty() ? desk::programObjects().CurrentProfile : profile;
    const QString settingsFile = SettingsFile(name);
    if (settingsFile.isEmpty())
        return false;
    qlGeneral::WriteTrace(QStringLiteral("Setup Wizard applying the embedded defaults to profile '%1'").arg(name),
                          qlGeneral::kTraceStepLevel);

    // The embedded defaults: no outside server, every folder under the
    // user's data folder. What a station has already set stays as it is.
    const QString root = DefaultDataRoot();
    const QString dataFolder = root + QStringLiteral("/Data");
    const struct {
        int32_t kind;
        QString folder;
    } defaults[] = {
        {config::plDataFolder, dataFolder},
        {config::plNewsDatabaseLocation, dataFolder + QStringLiteral("/News")},
        {config::plAudioStoreFolder, root + QStringLiteral("/AudioStore")},
        {config::plDirectoryFolder, root + QStringLiteral("/Directory")},
    };
    for (const auto &location : defaults) {
        QString folder = config::ProfileLocation(name, location.kind);
        if (folder.isEmpty()) {
            folder = location.folder;
            if (!config::SetProfileLocation(name, location.kind, folder))
                return false;
        }
        const bool serverDirectory = location.kind == config::plDirectoryFolder &&
                                     !config::ProfileLocation(name, config::plDirectoryConnection).isEmpty();
        if (!serverDirectory && !QDir().mkpath(folder)) {
            qlGeneral::WriteTrace(QStringLiteral("Setup Wizard could not make the folder '%1'").arg(folder),
                                  qlGeneral::kTraceStepLevel);
            return false;
        }
    }

    if (!QDir().mkpath(QFileInfo(settingsFile).path()))
        return false;
    return config::IniFile(settingsFile).write(kSetupWizardSection, kSetupWizardVersionKey, kSetupWizardVersion);
}

} // namespace setup
