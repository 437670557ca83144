#include "HelpPages.h"

#include "files/ShippedFiles.h"
#include "services/Interaction.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace desk {

QString HelpFolder()
{
    return ql::ShippedFilesFolder() + QStringLiteral("/help/Kelvane");
}

std::function<bool(const QUrl &)> &helpUrlOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

void OpenHelpPage(const QString &page)
{
    const QFileInfo file(page);
    if (!file.exists() || file.size() <= 0) {
        services::msgBox(QStringLiteral("The help for Orvella News could not be found.\n\nIt should be in '") +
                             HelpFolder() + QStringLiteral("'."),
                         services::vbExclamation);
        return;
    }
    helpUrlOpener()(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace desk
