/*
 * Maps a page name to a file in the help folder and hands its address to a replaceable function
 * that displays it. The fallback page and that function are process-wide statics created on first
 * use, so a change to either affects every later call.
 */
#include "HelpManual.h"

#include "HelpTopics.h"

#include "files/ShippedFiles.h"
#include "services/Interaction.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QWidget>

namespace ql {

namespace {

QString &defaultPage()
{
    static QString page = QStringLiteral("index.html");
    return page;
}

QString fileOf(const QString &page)
{
    // Drops the part after "#", so "stories.html#audio" names the file "stories.html".
    return HelpFolder() + QLatin1Char('/') + page.section(QLatin1Char('#'), 0, 0);
}

} // namespace

QString HelpFolder()
{
    return ShippedFilesFolder() + QStringLiteral("/help/Kelvane");
}

bool HelpInstalled()
{
    const QFileInfo index(fileOf(QStringLiteral("index.html")));
    return index.exists() && index.size() > 0;
}

QUrl HelpAddress(const QString &page)
{
    QUrl address = QUrl::fromLocalFile(QFileInfo(fileOf(page)).absoluteFilePath());
    // The fragment is set separately, because a "#" inside a local file path would be encoded as
    // part of the file name.
    if (const QString part = page.section(QLatin1Char('#'), 1); !part.isEmpty())
        address.setFragment(part);
    return address;
}

QString HelpPageOf(const QWidget *widget)
{
    // The nearest class with a page wins, so a plain label inside a story window climbs to that
    // window's page. A null widget goes straight to the default.
    for (const QWidget *at = widget; at; at = at->parentWidget())
        if (const QString page = HelpTopicOfWindow(QString::fromLatin1(at->metaObject()->className()));
            !page.isEmpty())
            return page;
    return defaultPage();
}

void setDefaultHelpPage(const QString &page)
{
    defaultPage() = page;
}

// Returned by reference so that callers can assign a replacement; it must not be left empty, since
// ShowHelp calls it unchecked.
std::function<void(const QUrl &)> &helpShower()
{
    static std::function<void(const QUrl &)> shower = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return shower;
}

void ShowHelp(const QString &page)
{
    const QFileInfo file(fileOf(page));
    if (!file.exists() || file.size() <= 0) {
        services::msgBox(QStringLiteral("The help for Orvella News could not be found.\n\nIt should be in '") +
                             HelpFolder() + QStringLiteral("'."),
                         services::vbExclamation);
        return;
    }
    helpShower()(HelpAddress(page));
}

} // namespace ql
