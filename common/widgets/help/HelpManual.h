#pragma once
// The station's manual: the HTML pages of "help/Kelvane" in the shipped
// files folder. A page is named by its file ("stories.html", optionally with
// "#part"); each window opens the page that explains it.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace ql {

// The folder of the manual.
QString HelpFolder();
// True when the manual's contents page is there (and not empty).
bool HelpInstalled();
// The address of a page of the manual ("page.html" or "page.html#part").
QUrl HelpAddress(const QString &page);
// The page that explains the widget's window: the first of the widget and
// its parents that has a page, else the program's own page.
QString HelpPageOf(const QWidget *widget);
// Every program names the page its windows fall back to ("index.html" for
// the main program).
void setDefaultHelpPage(const QString &page);
// Shows the page; a warning naming the help folder when it is missing.
void ShowHelp(const QString &page);
// How a page is shown; the person's web browser unless a program shows the
// manual in a window of its own. Tests catch the address here.
std::function<void(const QUrl &)> &helpShower();

} // namespace ql
