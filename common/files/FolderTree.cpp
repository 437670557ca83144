/*
 * Lists a folder tree depth first. GetFolderTree settles the root and the pattern, then addFolder
 * walks one folder and calls itself for each sub-folder, with all levels sharing the result list
 * and the set of visited folders.
 */
#include "FolderTree.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QFileInfo>
#include <QSet>

namespace qlGeneral {

namespace {

// The folder must end with "/", since names are joined straight onto it.
void addFolder(const QString &folder, const QString &pattern, bool includeFolders, QSet<QString> &visited,
               QStringList &out)
{
    // The canonical path resolves links, so a link back to a parent is recognised and the
    // recursion ends. It is empty for a missing folder.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    ql::FileSystemUtility &fs = ql::fileSystemUtility();
    QString name;
    int handle = fs.FindFirstFile(folder + QLatin1Char('*'), 0, name);
    while (!name.isEmpty()) {
        WriteTrace(QStringLiteral("Found File: ") + name, kTraceStepLevel);
        const QString path = folder + name;
        if (QFileInfo(path).isDir()) {
            // A linked folder that was already searched is still listed here; only its contents
            // are left out.
            if (includeFolders)
                out.append(path);
            addFolder(path + QLatin1Char('/'), pattern, includeFolders, visited, out);
        } else if (ql::FileSystemUtility::MatchesPattern(name, pattern)) {
            out.append(path);
        }
        name = fs.FindNextFile(handle);
    }
    // Each level keeps its own search open while deeper ones run.
    fs.CloseFindHandle(handle);
}

} // namespace

QStringList GetFolderTree(const QString &folder, const QString &pattern, bool includeFolders)
{
    WriteTrace(QStringLiteral("Started GetFolderTree: ") + folder + QStringLiteral(", ") + pattern +
                   QStringLiteral(", ") + (includeFolders ? QStringLiteral("True") : QStringLiteral("False")),
               kTraceStepLevel, tiIndent);
    if (folder.isEmpty()) {
        WriteTrace(QStringLiteral("Exit : No Path"), kTraceStepLevel, tiOutdent);
        return {};
    }
    const QString root = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QString mask = pattern.isEmpty() ? QStringLiteral("*.*") : pattern;
    QStringList out;
    QSet<QString> visited;
    addFolder(root, mask, includeFolders, visited, out);
    WriteTrace(QStringLiteral("Finish GetFolderTree"), kTraceStepLevel, tiOutdent);
    return out;
}

} // namespace qlGeneral
