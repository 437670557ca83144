#pragma once
// The program's help: HTML pages shipped in "help/Kelvane" of the shipped
// files folder, opened in the person's web browser.
#include <QString>
#include <QUrl>
#include <functional>

namespace desk {

// The folder of the help pages.
QString HelpFolder();
// Opens the page in the person's browser; a warning naming the help folder
// when the page is missing or empty.
void OpenHelpPage(const QString &page);
// How a page is opened (QDesktopServices::openUrl); tests catch the address.
std::function<bool(const QUrl &)> &helpUrlOpener();

} // namespace desk
