// The story window's web publishing in a running main window, headless: the
// real publisher fills a story template into its preparation folder and
// copies the story's page into a destination folder; the published address
// opens in a web-site window, and a destination that cannot be written
// leaves the button enabled with nothing said by the window.
#include "StoryWindowFixture.h"

#include "../bulletins/WebsiteWindowRecorder.h"

#include "newscore/publisher/cNewsWKX.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using publishtest::WebsiteWindowRecorder;

namespace {

class frmStoryPublishTest : public storytest::StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        WebsiteWindowRecorder::install();
        const QString templates = m_folders.filePath(QStringLiteral("templates"));
        QDir().mkpath(templates);
        QFile page(templates + QStringLiteral("/story.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title><WKX_STORY_WEBTITLE></title></head>\n"
                   "<body><h1><WKX_STORY_TITLE></h1><WKX_STORY_BODY></body></html>\n");
        page.close();
        newscore::cNewsWKX &wkx = *db().WKX();
        wkx.setTemplatePath(templates);
        wkx.setPreparationPath(m_folders.filePath(QStringLiteral("prepared")));
        wkx.setDestinationType(newscore::sotfile);
        wkx.setDestinationLocation(site());
        wkx.PublishedBaseLocation = QStringLiteral("https://radio.example.org/");
        wkx.IndividualStoryTemplate = QStringLiteral("story.htm");
        wkx.IndividualStoryDestination = QStringLiteral("stories/story-*.htm");
    }

    QString site() const { return m_folders.filePath(QStringLiteral("site")); }
    void publish(desk::frmStory &window, const QList<int> &answers = {})
    {
        run.answerer().clear();
        for (const int answer : answers)
            run.answerer().answer(answer);
        window.toolbarMain_ButtonClick(window.Button(QStringLiteral("internet")));
    }

private:
    QTemporaryDir m_folders;
};

TEST_F(frmStoryPublishTest, InternetPublishesTheStorysPageAndOpensItsAddress)
{
    auto shown = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(shown);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Button(QStringLiteral("internet"))->isVisible());
    // Published as the window holds it, unsaved changes and all.
    window->NewsStory()->setBody(QStringLiteral("<p>Crews are still at the quay.</p>"));
    const QString name = QStringLiteral("stories/story-") + QString::number(shown->Reference()) + ".htm";

    // Without its internet version: asked, and No publishes nothing.
    const QString question = "This story has no internet version: its Web Title or Web Body is empty, so its page "
                             "would be blank.\n\nCopy the story's own title and text into its internet version and "
                             "publish it?";
    publish(*window, {services::vbNo});
    EXPECT_EQ(prompts(), QStringList{question});
    EXPECT_FALSE(QFile::exists(site() + QLatin1Char('/') + name));
    EXPECT_TRUE(WebsiteWindowRecorder::opened.isEmpty());

    // Yes copies the story's title and text in, as the Internet tab's copy
    // buttons do, and publishes them.
    publish(*window, {services::vbYes});
    EXPECT_EQ(window->NewsStory()->WebTitle(), "Harbour fire");
    EXPECT_TRUE(window->NewsStory()->WebBody().contains("Crews were called to the old grain store"))
        << window->NewsStory()->WebBody().toStdString();
    QFile page(site() + QLatin1Char('/') + name);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    EXPECT_TRUE(text.contains("<h1>Harbour fire</h1>")) << text.constData();
    EXPECT_TRUE(text.contains("Crews are still at the quay.")) << text.constData();
    // The window opens on the file the folder destination holds.
    EXPECT_EQ(WebsiteWindowRecorder::opened, QStringList{QUrl::fromLocalFile(site() + "/" + name).toString()});
    EXPECT_TRUE(text.contains("<title>Harbour fire</title>")) << text.constData();
    EXPECT_EQ(prompts(), (QStringList{question, "Your story has been published to '" + name + "'"}));
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).value(1).style, int(services::vbInformation));
    EXPECT_TRUE(window->Button(QStringLiteral("internet"))->isEnabled());

    // A regular file where the destination folder should be: nothing is
    // published or opened, the window names the page it could not copy and
    // the button works again.
    QDir(site()).removeRecursively();
    QFile blocker(site());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WebsiteWindowRecorder::opened.clear();
    publish(*window);
    EXPECT_TRUE(QFileInfo(site()).isFile());
    EXPECT_TRUE(WebsiteWindowRecorder::opened.isEmpty());
    EXPECT_FALSE(prompts().contains("Your story has been published to '" + name + "'"));
    EXPECT_TRUE(prompts().value(0).startsWith("Your story was not completely published. Not written:\n\n- '" + name +
                                              "' could not be copied to '"))
        << prompts().join("\n").toStdString();
    EXPECT_TRUE(window->Button(QStringLiteral("internet"))->isEnabled());

    // With the example address of the settings and an FTP destination no
    // address is known: no window is opened on it.
    EXPECT_EQ(db().WKX()->PublishedAddress(name), QUrl::fromLocalFile(site() + "/" + name).toString());
    db().WKX()->setDestinationType(newscore::sotftp);
    db().WKX()->PublishedBaseLocation = newscore::cNewsWKX::kExampleBaseLocation;
    EXPECT_EQ(db().WKX()->PublishedAddress(name), QString());
    db().WKX()->PublishedBaseLocation = QStringLiteral("http://");
    EXPECT_EQ(db().WKX()->PublishedAddress(name), QString());
    db().WKX()->PublishedBaseLocation = QStringLiteral("https://radio.example.org/");
    EXPECT_EQ(db().WKX()->PublishedAddress(name), "https://radio.example.org/" + name);
    db().WKX()->setDestinationType(newscore::sotfile);
    closeUnsaved(*window);
}

} // namespace
