/*
 * Asks for a folder until the person cancels or picks one that can be accepted, offering to create
 * a missing one.
 */
#include "FolderBrowser.h"

#include "utility/UtilityObjects.h"

#include "services/Interaction.h"

namespace qlGeneral {

QString BrowseForFolder(const QString &title, const QString &initialFolder, int32_t flags)
{
    // -1 has every bit set, so it must be replaced before the bit tests below. It becomes 80, and
    // the next steps add 32 and 1 to give 113.
    if (flags == -1)
        flags = bifNewDialogStyle | bifEditBox;
    if (flags & bifEditBox)
        flags |= bifValidate;
    flags |= bifReturnOnlyFileSystemFolders;

    ql::FileSystemUtility &fs = ql::fileSystemUtility();
    QString start = initialFolder.isEmpty() ? ql::defaultFolderUtility().DefaultFolder() : initialFolder;
    for (;;) {
        QString chosen = services::interaction().chooseFolder(title, start);
        if (chosen.isEmpty())
            return {};
        while (chosen.size() > 1 && chosen.endsWith('/'))
            chosen.chop(1);
        if (fs.FolderExists(chosen) || !(flags & bifValidate))
            return chosen;
        const int answer = services::msgBox(QStringLiteral("The folder '") + chosen +
                                                QStringLiteral("' cannot be found\n\nDo you want it to be created for you?"),
                                            services::vbQuestion | services::vbYesNo);
        if (answer == services::vbYes && fs.CreateFolder(chosen))
            return chosen;
        // A refused or failed creation reopens the chooser at the path just chosen.
        start = chosen;
    }
}

} // namespace qlGeneral
