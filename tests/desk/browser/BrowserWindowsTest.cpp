// The web-site window in the main program's window catalogue: made by kind,
// one of the loaded windows while open, showing a directory site or an
// address through its interface, and gone from the loaded windows, with its
// sub-window, when unloaded from the main window's client area.

#include "BrowserTestHost.h"
#include "TestEnvironment.h"

#include "browser/BrowserWindows.h"
#include "browser/frmWebBrowser.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmWebBrowser.h"
#include "interfaces/WindowKinds.h"
#include "website/ctlWebsite.h"

#include "directory/Website.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QString writePage(const QTemporaryDir &folder, const QString &name, const QByteArray &title)
{
    const QString page = folder.filePath(name);
    QFile file(page);
    file.open(QIODevice::WriteOnly);
    file.write("<html><head><title>" + title + "</title></head><body>" + title + "</body></html>");
    return page;
}

} // namespace

TEST(BrowserWindowsTest, TheCatalogueMakesAWebSiteWindowThatShowsSitesAndAddresses)
{
    auto host = std::make_shared<BrowserTestHost>();
    ql::installMainWindowServices(host);
    desk::RegisterBrowserWindows();
    ASSERT_TRUE(desk::windowCatalogue().Has(desk::WindowKinds::frmWebBrowser));

    const int loaded = desk::Forms::Count();
    QMdiArea area;
    area.resize(900, 700);
    desk::Form *form = desk::windowCatalogue().Create(desk::WindowKinds::frmWebBrowser, &area);
    ASSERT_TRUE(form);
    EXPECT_EQ(desk::Forms::Count(), loaded + 1);
    EXPECT_EQ(form->Name(), "frmWebBrowser");
    auto *window = dynamic_cast<desk::IfrmWebBrowser *>(form);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->CurrentURL(), "");
    QPointer<QMdiSubWindow> sub = area.addSubWindow(&form->window());
    sub->show();

    QTemporaryDir folder;
    auto *browser = static_cast<desk::frmWebBrowser *>(window);
    const QString first = writePage(folder, "first.html", "First");
    QSignalSpy visits(browser->ctlWebsite1, &controls::ctlWebsite::SiteVisited);
    window->ShowWebsite(directory::Website(QUrl::fromLocalFile(first).toString(), "First"));
    ASSERT_TRUE(visits.wait(30000));
    EXPECT_EQ(window->CurrentURL(), QUrl::fromLocalFile(first).toString());

    const QString second = writePage(folder, "second.html", "Second");
    window->Navigate(second);
    ASSERT_TRUE(visits.wait(30000));
    EXPECT_EQ(window->CurrentURL(), QUrl::fromLocalFile(second).toString());

    // Unloaded from the client area: out of the loaded windows, off the
    // open-items bar, and its sub-window goes too.
    EXPECT_TRUE(form->Unload(desk::vbFormCode));
    EXPECT_EQ(desk::Forms::Count(), loaded);
    EXPECT_EQ(host->closed.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sub.isNull(); }, 5000));
    ql::installMainWindowServices(nullptr);
}
