// Shows the quick browser on a real X server (Xvfb) with a local artist page
// in edit mode and saves a picture of it as <folder>/frmQuickWebBrowser.png,
// then the web-site window, made through the window catalogue, in a client
// area showing a directory site, as <folder>/frmWebBrowser.png, for a person
// to look at.
//   xvfb-run -a desk_browser_screenshots <folder>

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "browser/BrowserWindows.h"
#include "browser/EditWatchPage.h"
#include "browser/frmQuickWebBrowser.h"
#include "browser/frmWebBrowser.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "website/ctlWebsite.h"

#include "directory/Website.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QUrl>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <cstdio>

namespace {

const char *kArtistPage = R"(<html><head><meta charset="utf-8"><title>The Lanterns</title>
<style>body{font-family:sans-serif;margin:16px;color:#222} h1{font-size:22px;margin:0 0 4px}
.meta{color:#666;font-size:12px;margin-bottom:12px} td{padding:2px 12px 2px 0;font-size:13px}</style></head>
<body><h1>The Lanterns</h1><div class="meta">Indie folk · Formed 1994 in Harrowgate · Label: Northlight Records</div>
<p>The Lanterns are a four-piece band from Harrowgate whose harmonies made them regulars on regional radio.
Their single <b>Salt Road</b> reached number 12 in the national chart in 2019.</p>
<table><tr><td>Lead vocals</td><td>Maren Olsby</td></tr><tr><td>Guitar</td><td>Tomas Reiter</td></tr>
<tr><td>Bass</td><td>Ines Caldwell</td></tr><tr><td>Drums</td><td>Joe Pattison</td></tr></table>
<p>Interview clips for the breakfast show: carts 04512 and 04513. Pronounced "LAN-terns".</p></body></html>)";

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    QTemporaryDir pages;
    const QString path = pages.filePath(QStringLiteral("The Lanterns.htm"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(kArtistPage);
    file.close();

    desk::frmQuickWebBrowser browser;
    browser.show();
    QSignalSpy loads(browser.wbBrowser, &QWebEngineView::loadFinished);
    browser.Navigate(QStringLiteral("Artist: The Lanterns"), path, QString());
    browser.setEditable(true);
    if (!loads.wait(60000)) {
        std::fprintf(stderr, "the page never loaded\n");
        return 1;
    }
    browser.cmdEdit->trigger();
    desk::runScriptAndWait(browser.wbBrowser->page(),
                           QStringLiteral("var p = document.body.lastElementChild; var r = document.createRange();"
                                          "r.selectNodeContents(p); r.collapse(false); var s = getSelection();"
                                          "s.removeAllRanges(); s.addRange(r);"
                                          "document.execCommand('insertText', false, ' New album due in March.');"));
    QTest::qWaitFor([&] { return browser.cmdSave->isEnabled(); }, 10000);
    const bool saved = testsupport::saveWindowPicture(&browser, folder, QStringLiteral("frmQuickWebBrowser"), 1500);
    // Leave without the save question: the edit belongs to the picture only.
    browser.setEditable(false);
    browser.hide();

    // The web-site window as the main window's client area holds it.
    desk::RegisterBrowserWindows();
    QMdiArea area;
    area.resize(1000, 720);
    desk::Form *form = desk::windowCatalogue().Create(desk::WindowKinds::frmWebBrowser, &area);
    auto *site = dynamic_cast<desk::frmWebBrowser *>(form);
    if (!site)
        return 1;
    area.addSubWindow(site)->setGeometry(20, 20, 900, 640);
    area.show();
    QSignalSpy visits(site->ctlWebsite1, &controls::ctlWebsite::SiteVisited);
    site->ShowWebsite(directory::Website(QUrl::fromLocalFile(path).toString(), QStringLiteral("The Lanterns")));
    if (!visits.wait(60000)) {
        std::fprintf(stderr, "the web site never loaded\n");
        return 1;
    }
    const bool siteSaved = testsupport::saveWindowPicture(&area, folder, QStringLiteral("frmWebBrowser"), 1500);
    return saved && siteSaved ? 0 : 1;
}
