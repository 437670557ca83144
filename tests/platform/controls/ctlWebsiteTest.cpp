// The web-site control: a directory site shown at its address, its two
// events (a visit once per new address, the page shown at every change) and
// the permission to add the shown site.

#include "directory/Website.h"
#include "website/ctlWebsite.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using controls::ctlWebsite;

namespace {

QString writePage(const QTemporaryDir &folder, const QString &name, const QByteArray &html)
{
    // QFile closes when it goes out of scope, so the page is completely written by the time its
    // path is returned.
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(html);
    return path;
}

} // namespace

TEST(ctlWebsiteTest, ShowsASiteAndTellsVisitsAndPagesShown)
{
    // Declared before the control, so the pages exist for as long as it does.
    QTemporaryDir folder;
    const QString news = writePage(folder, "news.html", "<html><head><title>Local News</title></head><body>A</body></html>");
    const QString bare = writePage(folder, "bare.html", "<html><body>No title here</body></html>");
    ctlWebsite control;
    control.resize(640, 480);
    control.show();
    // Both spies are in place before the first navigation, so no visit or page can be missed.
    QSignalSpy visits(&control, &ctlWebsite::SiteVisited);
    QSignalSpy pages(&control, &ctlWebsite::PageShown);
    EXPECT_EQ(control.CurrentURL(), "");

    control.ShowWebsite(directory::Website(QUrl::fromLocalFile(news).toString(), QStringLiteral("News")));
    ASSERT_TRUE(visits.wait(30000));
    EXPECT_EQ(control.CurrentURL(), QUrl::fromLocalFile(news).toString());
    EXPECT_EQ(visits.last().at(0).toString(), control.CurrentURL());
    // The title comes from the page itself, not from the name "News" given with the site.
    EXPECT_EQ(visits.last().at(1).toString(), "Local News");
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.last().at(1).toString(), "Local News");

    // A reload raises no visit that could be waited for, so the view's own signal tells when it
    // has finished.
    QSignalSpy loads(control.view(), &QWebEngineView::loadFinished);
    control.view()->reload();
    ASSERT_TRUE(loads.wait(30000));
    EXPECT_EQ(visits.size(), 1) << "a reload is no visit";

    // A plain file path goes in, and the visit reports it as a file URL.
    control.Navigate(bare);
    // Waits for the count, which also succeeds if the signal has already arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visits.size() == 2; }, 30000));
    EXPECT_EQ(visits.last().at(0).toString(), QUrl::fromLocalFile(bare).toString());
    EXPECT_EQ(visits.last().at(1).toString(), "") << "a page without a title has none";
    EXPECT_EQ(pages.last().at(1).toString(), "");
}

TEST(ctlWebsiteTest, AddWebsiteIsOfferedOnlyWithThePermission)
{
    ctlWebsite control;
    // Found by its object name, so renaming the action breaks this test.
    QAction *add = control.findChild<QAction *>(QStringLiteral("addWebsite"));
    ASSERT_TRUE(add);
    EXPECT_FALSE(control.AllowAddWebsite());
    EXPECT_FALSE(add->isVisible());
    control.setAllowAddWebsite(true);
    EXPECT_TRUE(add->isVisible());
    QSignalSpy requests(&control, &ctlWebsite::AddWebsiteRequested);
    // trigger() emits within the call, so the request can be checked without waiting.
    add->trigger();
    ASSERT_EQ(requests.size(), 1);
    control.setAllowAddWebsite(false);
    EXPECT_FALSE(add->isVisible());
}
