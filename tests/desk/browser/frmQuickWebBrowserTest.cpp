// The quick browser: local pages shown, edited in design mode and saved
// back; missing and empty pages shown without touching the file; web pages
// with form data posted; the close question; keys through the main
// window's global key handler.

#include "BrowserTestHost.h"
#include "TinyHttpServer.h"
#include "TestEnvironment.h"

#include "browser/EditWatchPage.h"
#include "browser/frmQuickWebBrowser.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using desk::frmQuickWebBrowser;

namespace {

// The paragraph is the body's last element, the place editPage() types into, and there are no line
// breaks, so a saved body can be compared byte for byte.
const QByteArray kPage = "<html><head><title>Artist</title></head><body><p>The band formed in 1994.</p></body></html>";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives a marker and not an empty array, so that a missing file cannot pass
    // for an empty one in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Returns void because ASSERT_TRUE needs it; a failure leaves only this function and the calling
// test runs on. The file is closed on return, so its bytes are on disk before the browser loads
// it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives each test its own browser, host and temporary folder. The host is installed before the
// browser is made, as the window may ask for the main window's services from its constructor on.
class frmQuickWebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshAnswerer();
        m_host = std::make_shared<BrowserTestHost>();
        ql::installMainWindowServices(m_host);
        browser = std::make_unique<frmQuickWebBrowser>();
        browser->show();
    }
    void TearDown() override
    {
        // The browser goes first, so that the services are still installed while it is destroyed.
        browser.reset();
        ql::installMainWindowServices(nullptr);
    }

    // Navigates as every caller does and waits for the page.
    bool navigate(const QString &url, const QString &form = QString(), bool editable = false)
    {
        // The spy is set up before Navigate(), or the end of a quick load could be missed. The
        // editable flag follows the call, while the load is still being waited for.
        QSignalSpy loads(browser->wbBrowser, &QWebEngineView::loadFinished);
        browser->Navigate(QStringLiteral("Artist: The Lanterns"), url, form);
        browser->setEditable(editable);
        return waitForLoad(loads);
    }

    QString pageText() { return desk::plainTextAndWait(browser->wbBrowser->page()); }

    // Types into the page in design mode, as a person would.
    bool editPage(const QString &text)
    {
        // Edit is triggered first, because insertText works only where the page can be edited. The
        // script puts an empty selection at the end of the body's last element and inserts there.
        // The text lands inside a JavaScript literal in single quotes, so it must hold no
        // apostrophe or backslash.
        browser->cmdEdit->trigger();
        desk::runScriptAndWait(
            browser->wbBrowser->page(),
            QStringLiteral("var p = document.body.lastElementChild; var r = document.createRange();"
                           "r.selectNodeContents(p); r.collapse(false); var s = getSelection();"
                           "s.removeAllRanges(); s.addRange(r); document.execCommand('insertText', false, '%1');")
                .arg(text));
        // Word of the edit comes back from the page asynchronously, so Save is polled for up to 10
        // seconds; false means the edit was never noticed.
        return QTest::qWaitFor([this] { return browser->cmdSave->isEnabled(); }, 10000);
    }

    QString savedPath(const QString &name) { return m_dir.filePath(name); }

    std::unique_ptr<frmQuickWebBrowser> browser;
    std::shared_ptr<BrowserTestHost> m_host;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(frmQuickWebBrowserTest, LocalPageIsEditedAndItsBodySavedUnderAnUpperCaseExtension)
{
    const QString path = savedPath(QStringLiteral("artist.HTM"));
    writeFile(path, kPage);
    ASSERT_TRUE(navigate(path, QString(), true));
    EXPECT_EQ(browser->lblCaption->text(), "Artist: The Lanterns");
    // The browser was given a plain path but reports it as a file: address.
    EXPECT_EQ(browser->CurrentLocation(), QUrl::fromLocalFile(path).toString());
    EXPECT_TRUE(browser->cmdEdit->isEnabled());
    EXPECT_TRUE(browser->toolButtons->isVisible());
    EXPECT_FALSE(browser->cmdSave->isEnabled()) << "nothing to save before an edit";

    ASSERT_TRUE(editPage(QStringLiteral(" They split in 2003."))) << "an edit enables save";
    browser->cmdSave->trigger();
    EXPECT_FALSE(browser->cmdSave->isEnabled());
    // The html, head and title of kPage are gone from the file; what stays is its one paragraph
    // with the typed sentence inside, before the closing tag.
    EXPECT_EQ(readFile(path), "<p>The band formed in 1994. They split in 2003.</p>\r\n")
        << "only the body's inner HTML, ended by CR LF";
    EXPECT_TRUE(testsupport::freshAnswerer().shown().isEmpty());
}

TEST_F(frmQuickWebBrowserTest, TextPageIsSavedAsItsTextAndOtherExtensionsWriteNothing)
{
    const QString text = savedPath(QStringLiteral("notes.txt"));
    writeFile(text, "<html><body><p>Call the mayor</p></body></html>");
    ASSERT_TRUE(navigate(QUrl::fromLocalFile(text).toString(), QString(), true)) << "a file: address is local too";
    ASSERT_TRUE(editPage(QStringLiteral(" at ten")));
    browser->cmdSave->trigger();
    const QByteArray saved = readFile(text);
    // Only the end is compared: the typed words with CR LF straight after them, and no closing tag
    // between.
    EXPECT_TRUE(saved.endsWith("at ten\r\n")) << saved.toStdString();

    // For an .xhtml page the save counts as done, since the button goes grey, yet the file keeps
    // the bytes of kPage.
    const QString other = savedPath(QStringLiteral("page.xhtml"));
    writeFile(other, kPage);
    ASSERT_TRUE(navigate(other, QString(), true));
    ASSERT_TRUE(editPage(QStringLiteral(" More.")));
    browser->cmdSave->trigger();
    EXPECT_FALSE(browser->cmdSave->isEnabled());
    EXPECT_EQ(readFile(other), kPage);
}

TEST_F(frmQuickWebBrowserTest, MissingOrEmptyLocalPageShowsTheSentenceAndStaysUntouched)
{
    const QString empty = savedPath(QStringLiteral("empty.htm"));
    writeFile(empty, QByteArray());
    const QString missing = savedPath(QStringLiteral("missing.htm"));
    for (const QString &path : {empty, missing}) {
        // The sentence is itself a page that loads, so navigate() succeeds for the missing file as
        // well.
        ASSERT_TRUE(navigate(path)) << path.toStdString();
        EXPECT_EQ(pageText(), "There is nothing in this document") << path.toStdString();
        // Edit is enabled although navigate() passed false to setEditable(); a web address with
        // the same flag leaves it disabled.
        EXPECT_TRUE(browser->cmdEdit->isEnabled()) << path.toStdString();
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(frmQuickWebBrowserTest, WebAddressDisablesEditAndFormDataIsPostedAsUtf8)
{
    TinyHttpServer server;
    // Filled from loadStarted, so it shows the pointer at the moment a load begins. The list with
    // one entry expected below also proves that the page started loading once.
    QList<int> pointers; // while the page loads
    QObject::connect(browser->wbBrowser, &QWebEngineView::loadStarted, browser.get(),
                     [&] { pointers << services::interaction().mousePointer(); });
    ASSERT_TRUE(navigate(server.address(QStringLiteral("/lookup")), QStringLiteral("artist=Beyoncé&title=Halo")));
    EXPECT_EQ(pointers, QList<int>{services::vbHourglass});
    EXPECT_EQ(services::interaction().mousePointer(), services::vbDefault) << "the pointer is back once loaded";
    EXPECT_FALSE(browser->cmdEdit->isEnabled());
    EXPECT_EQ(pageText(), "Found");
    ASSERT_FALSE(server.requests.isEmpty());
    const HttpRequest &post = server.requests.first();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/lookup");
    EXPECT_EQ(post.headers.value("content-type"), "application/x-www-form-urlencoded");
    // The é, U+00E9, goes out as the two raw bytes C3 A9 and is not percent-encoded; = and & pass
    // unchanged.
    EXPECT_EQ(post.body, "artist=Beyonc\xc3\xa9&title=Halo");

    // Emptied so that first() below is the request of the second navigation and not the earlier
    // POST.
    server.requests.clear();
    ASSERT_TRUE(navigate(server.address(QStringLiteral("/isrc?code=GBAYE0601498"))));
    ASSERT_FALSE(server.requests.isEmpty());
    EXPECT_EQ(server.requests.first().method, "GET") << "no form data makes a plain GET";
    EXPECT_EQ(server.requests.first().target, "/isrc?code=GBAYE0601498");
}

// Cancel keeps the window and leaves the file alone, No closes without writing, Yes writes and
// closes. The answer is part of the file name, so each round starts from a fresh page of its own.
TEST_F(frmQuickWebBrowserTest, ClosingWithUnsavedEditsAsks)
{
    struct Case {
        int answer;
        bool staysOpen;
        bool saved;
    } cases[] = {{services::vbCancel, true, false}, {services::vbNo, false, false}, {services::vbYes, false, true}};
    for (const Case &c : cases) {
        const QString path = savedPath(QStringLiteral("close%1.html").arg(c.answer));
        writeFile(path, kPage);
        // The rounds share one window. No closes it in the second round, so it has to be shown
        // again for the third.
        browser->show();
        ASSERT_TRUE(navigate(path, QString(), true));
        ASSERT_TRUE(editPage(QStringLiteral(" Edited.")));
        // Made after the edit and before close(): the answer must be waiting when the question
        // comes up, and the count of one below then covers the closing alone.
        services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
        answerer.answer(c.answer);
        browser->close();
        ASSERT_EQ(answerer.shown(QStringLiteral("msgbox")).size(), 1);
        const services::ShownInteraction question = answerer.shown().first();
        EXPECT_EQ(question.prompt, "Do you want to save your changes?");
        EXPECT_EQ(question.style, services::vbYesNoCancel | services::vbQuestion);
        EXPECT_EQ(browser->isVisible(), c.staysOpen) << c.answer;
        EXPECT_EQ(browser->Loaded(), c.staysOpen) << c.answer;
        EXPECT_EQ(readFile(path).contains("Edited."), c.saved) << c.answer;
    }
}

TEST_F(frmQuickWebBrowserTest, KeysGoToTheGlobalHandlerAndEscapeClosesUnlessItWasUsed)
{
    const QString path = savedPath(QStringLiteral("keys.htm"));
    writeFile(path, kPage);
    ASSERT_TRUE(navigate(path, QString(), true));
    // The view passes its keyboard focus to an inner widget, so the keys are sent there, as a
    // person's would arrive.
    QWidget *page = browser->wbBrowser->focusProxy();
    ASSERT_TRUE(page);

    QTest::keyClick(page, Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_FALSE(m_host->keys.isEmpty());
    // Keys reach the handler as Visual Basic key codes, not Qt's: F7 is 0x76 and Escape 27. The
    // shift value is a mask in which Shift is 1 and Ctrl 2.
    EXPECT_EQ(m_host->keys.last().key, 0x76);
    EXPECT_EQ(m_host->keys.last().shift, 1);
    EXPECT_EQ(m_host->keys.last().cart, "");
    EXPECT_TRUE(m_host->keys.last().allowInstantCarts) << "instant carts while not editing";
    EXPECT_FALSE(m_host->keys.last().flag);
    browser->cmdEdit->trigger();
    QTest::keyClick(page, Qt::Key_F7);
    EXPECT_FALSE(m_host->keys.last().allowInstantCarts) << "no instant carts while editing";
    browser->cmdEdit->trigger();

    // With 27 in the set the host reports Escape as used and the window stays; once the set is
    // empty, the same key closes it.
    m_host->swallowed.insert(27);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(browser->isVisible()) << "the handler used Escape";
    m_host->swallowed.clear();
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(m_host->keys.last().key, 27);
}

TEST_F(frmQuickWebBrowserTest, SaveThatCannotBeWrittenIsReportedAndLeavesTheFile)
{
    const QString folder = savedPath(QStringLiteral("pages"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/story.html");
    writeFile(path, kPage);
    ASSERT_TRUE(navigate(path, QString(), true));
    ASSERT_TRUE(editPage(QStringLiteral(" Lost?")));
    // The folder goes away and a plain file takes its name: no file can be
    // written there any more.
    const QString moved = savedPath(QStringLiteral("pages-moved"));
    // The folder is renamed and not deleted, so that the original file can still be read
    // afterwards. With a plain file as its parent the path cannot be opened even by a privileged
    // user, whom missing write permission would not stop.
    ASSERT_TRUE(QDir().rename(folder, moved));
    writeFile(folder, "not a folder");

    // A fresh answerer after the edit, so that the one message counted is the one from this save.
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    browser->cmdSave->trigger();
    ASSERT_EQ(answerer.shown(QStringLiteral("msgbox")).size(), 1);
    EXPECT_TRUE(answerer.shown().first().prompt.contains(QStringLiteral("saving the file to ") + path))
        << answerer.shown().first().prompt.toStdString();
    EXPECT_TRUE(browser->cmdSave->isEnabled()) << "the edits are still unsaved";
    // Neither the page in its moved folder nor the file that took the folder's name may have
    // changed.
    EXPECT_EQ(readFile(moved + QStringLiteral("/story.html")), kPage);
    EXPECT_EQ(readFile(folder), "not a folder");
}
