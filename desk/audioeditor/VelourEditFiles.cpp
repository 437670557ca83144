#include "VelourEditFiles.h"

#include "frmMain/NewAudioTasks.h"

#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"

namespace desk::velourfiles {

QString TemporaryBeside(const QString &file, const QString &extension)
{
    const QString folder = ql::fileSystemUtility().FolderPart(file);
    const QString temporary = qlGeneral::GetTempFile(folder, extension);
    if (temporary.isEmpty())
        qlGeneral::ReportProblem(QStringLiteral("making a temporary file in '") + folder + QLatin1Char('\''),
                                 QStringLiteral("No new file could be made there"), false);
    return temporary;
}

bool ReplaceInOneStep(const QString &replacement, const QString &target, const QString &action)
{
    const int32_t rc = NewAudioTasks::ReplaceFile(replacement, target);
    if (rc != 0)
        qlGeneral::ErrorMessage(action, rc, false);
    return rc == 0;
}

} // namespace desk::velourfiles
