// The story list's preview pane on both engines: a story's body shown without
// following links or loading pictures, the audio summary, a bulletin title
// shown as text, the header row, the preview switched off, the splitter drag
// and the height kept per user and mode, and an item deleted elsewhere.

#include "StoryListTestSupport.h"

#include "newscore/controls/storylist/PreviewSplitterBar.h"
#include "newscore/controls/storylist/StoryPreviewBrowser.h"

#include "directory/DirectoryTree.h"
#include "vb/Twips.h"

#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

namespace {

// What a person reads in the pane for an HTML text.
QString visible(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class uStoryListPreviewTest : public StoryListFixture {
protected:
    void SetUp() override
    {
        StoryListFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        list->comboDateRange->setCurrentIndex(2);
        // The fonts of the story text and of highlighted words.
        ASSERT_TRUE(settings().LoadSettings());
    }
    void showWithPreview()
    {
        list->setDisplayPreview(true);
        list->show();
        list->setNewsDatabase(&newsDB());
        list->comboDateRange->setCurrentIndex(2);
        list->SetCategory(nitStory, 0, true);
    }
    void goToRow(int row) { list->grdItems->setCurrentIndex(list->model()->index(row, newscore::colTitle)); }
    QString pane() const { return list->wbPreview->toPlainText(); }
    int px(int twips) const { return ql::twipsToPixels(twips, list->logicalDpiY()); }
    QString stored(const QString &mode) const
    {
        return list->CurrentUser()->Preferences().GetValue("StoryPreviewPaneHeight." + mode, "none").toString();
    }
};

TEST_P(uStoryListPreviewTest, AStoryShowsItsBodyFollowsNoLinkAndLoadsNoPicture)
{
    settings().setHighlightWords("now");
    auto story = newsDB().GetNewStory();
    story->setTitle("Wire");
    story->setBody("<p>Read <a href=\"https://example.com/away\">the wire</a> now"
                   "<img src=\"https://example.com/tracker.png\"></p>" +
                   QString("<p>line</p>").repeated(80));
    ASSERT_TRUE(newsDB().SaveStory(story));
    saveStory("Older", 100, 2);
    showWithPreview();
    ASSERT_EQ(titles(), QStringList({"Wire", "Older"}));

    goToRow(1);
    list->wbPreview->verticalScrollBar()->setValue(list->wbPreview->verticalScrollBar()->maximum());
    goToRow(0);
    EXPECT_EQ(list->SelectedReference(), story->Reference());
    EXPECT_TRUE(pane().startsWith("Read the wire now")) << pane().left(40).toStdString();
    EXPECT_EQ(list->wbPreview->verticalScrollBar()->value(), 0) << "a new text shows from its start";
    QTextCursor highlighted = list->wbPreview->document()->find("now");
    EXPECT_EQ(highlighted.charFormat().fontWeight(), QFont::Bold) << "a highlight word in the highlight style";

    const QUrl link("https://example.com/away");
    const QPoint at = list->wbPreview->cursorRect(list->wbPreview->document()->find("the wire")).center();
    QTest::mouseClick(list->wbPreview->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(list->wbPreview->source().isEmpty());
    EXPECT_TRUE(pane().startsWith("Read the wire now"));
    EXPECT_FALSE(list->wbPreview->loadResource(QTextDocument::ImageResource, QUrl("https://example.com/tracker.png")).isValid());
    EXPECT_FALSE(list->wbPreview->loadResource(QTextDocument::HtmlResource, link).isValid());
}

TEST_P(uStoryListPreviewTest, TheAudioSummary)
{
    auto categories = directory::DirectoryTree::create();
    categories->AddChild(directory::DirectoryTree::create(7, "Sport & Leisure"));

    const QString minute = ql::dateUtility().SecondsToText(95, 3);
    struct Case {
        const char *what;
        float seconds;
        QString author;
        int16_t category;
        QString shown;
    };
    const Case cases[] = {
        {"95 s, author, known category", 95, "Ann <Reporter>", 7,
         "Goal! (" + minute + ")\nBy: Ann <Reporter>\nCategory: Sport & Leisure"},
        {"nothing known", 0, "", 0, "Goal! <No Audio>"},
        {"an unknown category", 0, "", 8, "Goal! <No Audio>"},
        {"an hour", 3600, "", 0, "Goal! (" + ql::dateUtility().SecondsToText(3600, 2) + ")"},
        {"just under an hour", 3599, "", 0, "Goal! (" + ql::dateUtility().SecondsToText(3599, 3) + ")"},
    };
    for (const Case &c : cases) {
        auto audio = newsDB().GetNewAudio();
        audio->setTitle("Goal!");
        audio->setAudioDuration(c.seconds);
        audio->setAuthor(c.author);
        audio->setCategory(c.category);
        EXPECT_EQ(visible(newscore::uStoryList::AudioSummary(*audio, categories)).trimmed(), c.shown) << c.what;
    }
    EXPECT_NE(ql::dateUtility().SecondsToText(3600, 2), ql::dateUtility().SecondsToText(3600, 3));
}

TEST_P(uStoryListPreviewTest, ABulletinTitleShowsLiterallyAndTheHeaderRowLeavesThePane)
{
    saveBulletin("Tom & Jerry <live>");
    showWithPreview();
    ASSERT_TRUE(list->SetCategory(nitBulletin, 0, true));
    ASSERT_EQ(list->NumberItems(), 1);
    const QString cell = list->model()->index(0, newscore::colTitle).data().toString();
    EXPECT_TRUE(cell.contains("& Jerry <")) << cell.toStdString();
    EXPECT_EQ(pane(), cell);
    EXPECT_GT(list->SelectedReference(), 0);

    list->grdItems->setCurrentIndex({});
    EXPECT_EQ(list->SelectedReference(), 0);
    EXPECT_EQ(pane(), cell) << "the pane keeps what it shows";
}

TEST_P(uStoryListPreviewTest, WithThePreviewOffOnlyTheReferenceFollowsTheRow)
{
    const int32_t first = saveStory("First", 100, 1);
    const int32_t second = saveStory("Second", 100, 2);
    list->show();
    list->setNewsDatabase(&newsDB());
    list->comboDateRange->setCurrentIndex(2);
    list->SetCategory(nitStory, 0, true);
    ASSERT_EQ(list->NumberItems(), 2);
    goToRow(1);
    EXPECT_EQ(list->SelectedReference(), second);
    goToRow(0);
    EXPECT_EQ(list->SelectedReference(), first);
    EXPECT_TRUE(list->wbPreview->document()->isEmpty());
    EXPECT_FALSE(list->wbPreview->isVisible());
}

TEST_P(uStoryListPreviewTest, TheSplitterDragIsLimitedAndStoredPerMode)
{
    saveStory("First", 100, 1);
    user.logOn(newsDB());
    showWithPreview();
    EXPECT_EQ(list->PreviewHeight(), 1950) << "a user with no stored height";
    EXPECT_EQ(stored("Full"), "1950");

    const int barTop = list->imgPreviewSep->geometry().top();
    const QPoint press(20, list->imgPreviewSep->height() / 2);
    QTest::mousePress(list->imgPreviewSep, Qt::LeftButton, {}, press);
    QTest::mouseMove(list->imgPreviewSep, press - QPoint(0, px(300)));
    EXPECT_EQ(list->PreviewHeight(), 2250) << "dragging up by 300 twips";
    EXPECT_EQ(list->wbPreview->height(), px(2250));
    EXPECT_NEAR(barTop - list->imgPreviewSep->geometry().top(), px(300), 1) << "the bar moves with the pane";
    EXPECT_EQ(stored("Full"), "2250");
    // The bar has moved up with the pane: far down from where it now is.
    QTest::mouseMove(list->imgPreviewSep, press + QPoint(0, px(3000)));
    QTest::mouseRelease(list->imgPreviewSep, Qt::LeftButton, {}, press + QPoint(0, px(3000)));
    EXPECT_EQ(list->PreviewHeight(), 1500) << "the floor";
    EXPECT_EQ(stored("Full"), "1500");
    // A move after the release changes nothing.
    QTest::mouseMove(list->imgPreviewSep, press - QPoint(0, px(600)));
    EXPECT_EQ(list->PreviewHeight(), 1500);

    list->setBrowserMode(true);
    list->SetPreviewHeight(0);
    EXPECT_EQ(list->PreviewHeight(), 1950) << "the browser mode's own height";
    list->SetPreviewHeight(2400);
    EXPECT_EQ(stored("Browser"), "2400");
    EXPECT_EQ(stored("Full"), "1500");
    list->setBrowserMode(false);
    list->SetPreviewHeight(0);
    EXPECT_EQ(list->PreviewHeight(), 1500);
}

TEST_P(uStoryListPreviewTest, WithoutAUserThePaneIs1500High)
{
    saveStory("First", 100, 1);
    showWithPreview();
    list->SetPreviewHeight(0);
    EXPECT_EQ(list->PreviewHeight(), 1500);
}

TEST_P(uStoryListPreviewTest, AnItemDeletedElsewhereEmptiesThePane)
{
    const int32_t first = saveStory("First", 100, 1);
    saveStory("Second", 100, 2);
    showWithPreview();
    ASSERT_EQ(titles(), QStringList({"First", "Second"}));
    goToRow(1);
    EXPECT_TRUE(pane().contains("Text of Second"));
    ASSERT_TRUE(otherWorkstation()->DeleteStory(first, false, false));
    goToRow(0);
    EXPECT_EQ(list->SelectedReference(), first);
    EXPECT_TRUE(pane().isEmpty()) << pane().toStdString();
}

NEWSROOM_ON_BOTH_ENGINES(uStoryListPreviewTest);
