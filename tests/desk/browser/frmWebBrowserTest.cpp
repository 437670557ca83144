// The web-site window: its place on the open-items bar, its caption, the
// recent web sites of the logged-on user, the permission to add a site, its
// smallest size and its keys.

#include "BrowserTestHost.h"
#include "DirectoryFixture.h"
#include "TestEnvironment.h"

#include "browser/frmWebBrowser.h"
#include "website/ctlWebsite.h"
#include "widgets/windows/WindowPlacement.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using desk::frmWebBrowser;

namespace {

// Installs a test host for as long as the object lives. Declare it before the window: locals are
// destroyed in reverse order, so the window then goes while the services are still there.
class HostInstalled {
public:
    HostInstalled() : host(std::make_shared<BrowserTestHost>()) { ql::installMainWindowServices(host); }
    ~HostInstalled() { ql::installMainWindowServices(nullptr); }
    std::shared_ptr<BrowserTestHost> host;
};

} // namespace

// Calls the page-shown handler directly, so no page is loaded. Without a title the caption falls
// back to the address and the bar to "(Website)"; with one, both show the title.
TEST(frmWebBrowserTest, RegistersOnTheBarAndKeepsItsCaptionToThePageShown)
{
    HostInstalled installed;
    BrowserTestHost &host = *installed.host;
    auto window = std::make_unique<frmWebBrowser>();
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened.first().first, "Web Browser");
    EXPECT_EQ(host.opened.first().second, window.get());
    EXPECT_EQ(window->windowTitle(), "Web Browser");

    window->ctlWebsite1_PageShown(QStringLiteral("http://traffic.example.org/"), QString());
    EXPECT_EQ(window->windowTitle(), "Web Browser - http://traffic.example.org/");
    EXPECT_EQ(host.barCaptions.last(), "(Website)");
    window->ctlWebsite1_PageShown(QStringLiteral("http://traffic.example.org/"), QStringLiteral("Traffic News"));
    EXPECT_EQ(window->windowTitle(), "Web Browser - Traffic News");
    EXPECT_EQ(host.barCaptions.last(), "Traffic News");

    window->close();
    ASSERT_EQ(host.closed.size(), 1);
    EXPECT_EQ(host.closed.first(), window.get());
    // Closing has already taken the window off the bar, so destroying it must not report it a
    // second time.
    window.reset();
    EXPECT_EQ(host.closed.size(), 1) << "leaves the bar once";
}

// The same caption path as above, but driven by a real load in the control, which shows that its
// events are connected to the window.
TEST(frmWebBrowserTest, ShownPageRaisesTheControlsEventsIntoTheCaption)
{
    HostInstalled installed;
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("weather.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Weather Warnings</title></head><body>Snow</body></html>");
    // Closed before navigating, because QFile may still hold the bytes in its buffer until then.
    file.close();
    frmWebBrowser window;
    window.show();
    QSignalSpy visits(window.ctlWebsite1, &controls::ctlWebsite::SiteVisited);
    window.ctlWebsite1->Navigate(page);
    ASSERT_TRUE(visits.wait(30000));
    EXPECT_EQ(visits.first().at(0).toString(), QUrl::fromLocalFile(page).toString());
    EXPECT_EQ(window.ctlWebsite1->CurrentURL(), QUrl::fromLocalFile(page).toString());
    // The title may arrive after SiteVisited, so the caption is polled and not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "Web Browser - Weather Warnings"; }, 10000))
        << window.windowTitle().toStdString();
    EXPECT_EQ(installed.host->barCaptions.last(), "Weather Warnings");
}

TEST(frmWebBrowserTest, NarrowingOrFlatteningSnapsBack)
{
    HostInstalled installed;
    frmWebBrowser window;
    window.show();
    // The limits are kept in twips and converted for this window: at 15 twips a pixel, 7995 is 533
    // pixels and 6000 is 400.
    const int minimumWidth = ql::twips(&window, 7995);
    const int minimumHeight = ql::twips(&window, 6000);
    // Each resize breaks one limit and keeps the other, to show that they are corrected
    // separately. The limit is compared with the frame's size, while resize() sets the size inside
    // the frame.
    window.resize(200, minimumHeight + 50);
    EXPECT_EQ(window.frameGeometry().width(), minimumWidth);
    EXPECT_EQ(window.height(), minimumHeight + 50) << "a width set back changes nothing else";
    window.resize(minimumWidth + 100, 100);
    EXPECT_EQ(window.frameGeometry().height(), minimumHeight);
    EXPECT_EQ(window.width(), minimumWidth + 100);
    // The control follows the corrected width with 60 twips free on either side, 4 pixels each at
    // 15 twips a pixel.
    EXPECT_EQ(window.ctlWebsite1->width(), window.width() - 2 * ql::twips(&window, 60));
}

TEST(frmWebBrowserTest, KeysGoToTheGlobalHandlerWithCartZeroAndNoInstantCarts)
{
    HostInstalled installed;
    frmWebBrowser window;
    window.show();
    QSignalSpy loads(window.ctlWebsite1->view(), &QWebEngineView::loadFinished);
    window.ctlWebsite1->view()->setHtml(QStringLiteral("<html><body>Keys</body></html>"));
    ASSERT_TRUE(waitForLoad(loads));
    QWidget *page = window.ctlWebsite1->view()->focusProxy();
    ASSERT_TRUE(page);
    QTest::keyClick(page, Qt::Key_Escape, Qt::ControlModifier);
    ASSERT_FALSE(installed.host->keys.isEmpty());
    const KeyCall &call = installed.host->keys.last();
    // 27 is Visual Basic's code for Escape and 2 its mask for Ctrl. The cart is "0" here, where
    // the quick browser passes an empty one.
    EXPECT_EQ(call.key, 27);
    EXPECT_EQ(call.shift, 2);
    EXPECT_EQ(call.cart, "0");
    EXPECT_FALSE(call.allowInstantCarts);
    EXPECT_FALSE(call.flag);
    EXPECT_TRUE(window.isVisible()) << "Escape does not close the web-site window";
}

class frmWebBrowserDirectoryTest : public DirectoryFixture {
protected:
    void SetUp() override
    {
        DirectoryFixture::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it is
        // checked here before the fixture's directory is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_installed = std::make_unique<HostInstalled>();
        // The host shares the fixture's directory database through a second
        // directory object, as another part of the program would.
        host().directory = reopen();
        ASSERT_TRUE(host().directory);
    }
    void TearDown() override
    {
        // The host, with its second directory object, is let go before the fixture takes down the
        // database they share.
        m_installed.reset();
        DirectoryFixture::TearDown();
    }
    BrowserTestHost &host() { return *m_installed->host; }

    // Logs a new user in on the host's directory with or without the right.
    void logIn(const QString &name, bool createWebSites)
    {
        auto user = newUser(name);
        ASSERT_TRUE(user);
        user->Rights().setCreateWebSites(createWebSites);
        ASSERT_TRUE(dir().SaveUser(*user));
        ASSERT_TRUE(dir().SetPassword(*user, QStringLiteral("secret")));
        ASSERT_EQ(host().directory->LoginWithPassword(name, QStringLiteral("secret"), 1, QStringLiteral("News")),
                  directory::LoginResult::LoggedIn);
    }

private:
    std::unique_ptr<HostInstalled> m_installed;
};

TEST_P(frmWebBrowserDirectoryTest, VisitedDirectorySiteGoesFirstInTheRecentWebSites)
{
    logIn(QStringLiteral("anna"), false);
    directory::Website traffic(QStringLiteral("http://traffic.example.org/"), QStringLiteral("Traffic"));
    directory::Website weather(QStringLiteral("http://weather.example.org/"), QStringLiteral("Weather"));
    ASSERT_TRUE(dir().SaveWebsite(traffic));
    ASSERT_TRUE(dir().SaveWebsite(weather));

    frmWebBrowser window;
    // The visited addresses differ from the stored ones on purpose: a capital letter and no
    // closing slash here, no scheme in the third call. Both must still find their site.
    window.ctlWebsite1_SiteVisited(QStringLiteral("http://Traffic.example.org"), QStringLiteral("Jams"));
    window.ctlWebsite1_SiteVisited(QStringLiteral("http://unknown.example.org/"), QStringLiteral("Unknown"));
    window.ctlWebsite1_SiteVisited(QStringLiteral("weather.example.org"), QString());
    EXPECT_EQ(host().mruCalls, (QList<int32_t>{traffic.Reference(), weather.Reference()}))
        << "a site the directory does not know adds nothing";
    // The calls come in order of visit, but the preference lists the latest first: with references
    // 1 for traffic and 2 for weather it reads "2|1".
    const QString expected = QStringLiteral("%1|%2").arg(weather.Reference()).arg(traffic.Reference());
    EXPECT_EQ(host().directory->CurrentUser()->Preferences().GetValue(QStringLiteral("MRUWebsites"), QString()),
              expected);
}

TEST_P(frmWebBrowserDirectoryTest, PermissionToAddSitesFollowsTheUsersRight)
{
    {
        // Must come before the first logIn(), as later rounds leave a user logged on. The block
        // ends this window before that.
        frmWebBrowser nobody;
        EXPECT_FALSE(nobody.ctlWebsite1->AllowAddWebsite()) << "no one logged on";
    }
    for (const bool right : {true, false}) {
        logIn(right ? QStringLiteral("editor") : QStringLiteral("reader"), right);
        // A new window for each round, made after the login, so that it starts with the right of
        // the user then logged on.
        frmWebBrowser window;
        EXPECT_EQ(window.ctlWebsite1->AllowAddWebsite(), right);
        // A QAction's visibility is a flag of its own, so this holds without showing the window.
        EXPECT_EQ(window.ctlWebsite1->findChild<QAction *>(QStringLiteral("addWebsite"))->isVisible(), right);
    }
}

// A TEST_P body runs only once its suite is instantiated, so this line is what makes the tests
// above run.
NEWSROOM_ON_BOTH_ENGINES(frmWebBrowserDirectoryTest);
