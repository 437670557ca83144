// The bulletin editor's publishing tab inside a main window, headless, with
// the scripted answerer and the real publisher copying into a folder: the
// preview prepared and dropped, who may sign a publication, the warnings
// about missing web texts, a publication with its notice e-mail received by
// an SMTP server on 127.0.0.1, and a destination that cannot be written.
#include "PublishingRun.h"

#include "SmtpListener.h"

#include "bulletins/BulletinPublishing.h"
#include "bulletins/frmPublishProgress.h"
#include "hoverbutton/uHoverButton.h"
#include "mail/EmailMessage.h"
#include "mail/MimeMessage.h"
#include "website/ctlWebsite.h"
#include "widgets/windows/frmPrintPreview.h"

#include "newscore/settings/cNewsDBSettings.h"

#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

using bulletintest::advert;
using bulletintest::audio;
using bulletintest::bulletinOf;
using desk::frmBulletinEditor;
using publishtest::WebsiteWindowRecorder;

namespace {

// Both the recipient set for the notices and the address the received messages are checked
// against.
const QString kNotify = QStringLiteral("newsdesk@radio.example.org");
const QString kPublished = QStringLiteral("Your Bulletin has been successfully published!");
const QString kConfirm = QStringLiteral("Are you sure you want to publish this Bulletin?");
// The public address of the list page, as the notice quotes it. The window opened after publishing
// uses the folder's file address instead.
const QString kListPage = publishtest::kSiteAddress + QStringLiteral("news/index.htm");

// Builds the question asked for each story whose page would be blank. Its three answers steer the
// tests: Yes fills the web texts, No leaves the story out and Cancel stops the publication.
QString blankPageQuestion(const QString &title)
{
    return "'" + title +
           "' has no internet version: its Web Title or Web Body is empty, so its page would be blank.\n\nYes: copy "
           "the story's own title and text into its internet version.\nNo: leave the story out of this "
           "publication.\nCancel: publish nothing now.";
}

// Adds to the publishing run a local mail server, a fixed computer name and a recorder for the
// warnings list, so a test can check files, prompts, mail and opened pages of one publication.
class frmBulletinEditorPublishTest : public publishtest::PublishingRun {
protected:
    void SetUp() override
    {
        PublishingRun::SetUp();
        // A fatal failure in the base only leaves the base's function, so it has to be checked
        // here before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_GT(listener.port(), 0);
        // The notice names the computer, so a fixed name makes its text the same on every machine.
        desk::SetPublishingComputerName([] { return QStringLiteral("STUDIO1"); });
        // The warnings list: what it showed, closed at once.
        desk::setModalShower([this](QDialog &dialog) {
            // The list is read and not run, so nothing waits for a user. Other dialogs are
            // accepted without being recorded.
            if (auto *preview = dynamic_cast<ql::frmPrintPreview *>(&dialog))
                previews << QStringList{preview->windowTitle(), preview->rtfFile->toPlainText()};
            return int(QDialog::Accepted);
        });
        // Every test starts with mail switched on and sent to the local listener without a login;
        // the tests that need it otherwise change these settings themselves.
        settings().setEmailEnabled(true);
        settings().setEmailServer(listener.server());
        settings().setEmailServerLogin(false);
    }
    void TearDown() override
    {
        // An empty function takes the fixed name away again.
        desk::SetPublishingComputerName({});
        PublishingRun::TearDown();
    }

    newscore::cNewsDBSettings &settings() { return *db().Settings(); }

    // The editor with the bulletin and its publishing tab, the pages prepared.
    frmBulletinEditor *openPublishing(const std::shared_ptr<newscore::cNewsBulletin> &bulletin)
    {
        frmBulletinEditor *editor = bulletintest::open(bulletin);
        if (editor)
            editor->ProcessButton(QStringLiteral("displaypublish"));
        return editor;
    }
    // How often the preview was prepared again since the run started.
    int regenerations() const
    {
        return int(run.trace().count(QStringLiteral("Start frmBulletinEditor:cmdRegenerate_Click")));
    }
    // Presses Publish with these answers to its questions.
    void publish(frmBulletinEditor &editor, const QList<int> &answers)
    {
        answerer().clear();
        for (const int answer : answers)
            answerer().answer(answer);
        editor.cmdPublish->click();
        QCoreApplication::processEvents();
    }
    // The messages received, read back.
    QList<desk::EmailMessage> mail() const
    {
        QList<desk::EmailMessage> read;
        for (const ReceivedMessage &received : listener.messages()) {
            desk::EmailMessage message;
            EXPECT_TRUE(desk::FromMime(received.content, &message));
            // Mail lines end in CR LF; without the CR the bodies can be compared with plain
            // newlines.
            message.TextBody.remove(QLatin1Char('\r'));
            read << message;
        }
        return read;
    }

    SmtpListener listener{QStringLiteral("plain"), QString(), QString()};
    // One entry for each list shown: the window title, then its text.
    QList<QStringList> previews;
};

TEST_F(frmBulletinEditorPublishTest, RefreshPreparesThePagesCancelDropsThemAndChangesPrepareThemAgain)
{
    auto bulletin = bulletinOf(QStringLiteral("Eight o'clock"), {story(QStringLiteral("Harbour fire")), advert(30),
                                                                 story(QStringLiteral("Night buses"))});
    frmBulletinEditor *editor = openPublishing(bulletin);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->tbsWKXPreview->isVisible());
    // The page names come from the story references. Item 2 is a break and has no page, so three
    // items give two story pages and the list page.
    const QStringList pages{"news/index.htm",
                            "news/story-" + QString::number(bulletin->NewsItem(1)->Reference()) + ".htm",
                            "news/story-" + QString::number(bulletin->NewsItem(3)->Reference()) + ".htm"};
    // The prepared files are compared in sorted order, and references need not sort as text in
    // running order.
    QStringList sorted = pages;
    sorted.sort();
    EXPECT_EQ(prepared(), sorted);
    EXPECT_EQ(regenerations(), 1);
    const QString listPage = QUrl::fromLocalFile(publisher().PreparationPath() + "/news/index.htm").toString();
    // The page loads asynchronously, so the address is waited for.
    QTRY_COMPARE(editor->ctlWebsite1->CurrentURL(), listPage);

    // Dropped by the tab's Cancel and by reading live: Publish then sends nothing.
    for (const char *drop : {"cancel", "displayread"}) {
        if (QLatin1String(drop) == QLatin1String("cancel")) {
            editor->cmdCancelPublish->click();
        } else {
            // The round before dropped the pages, so showing the tab has to prepare them again
            // before reading live can be tried.
            editor->ProcessButton(QStringLiteral("displaypublish"));
            EXPECT_EQ(prepared(), sorted);
            editor->ProcessButton(QStringLiteral("displayread"));
            editor->ProcessButton(QStringLiteral("displaypublish"));
            editor->cmdCancelPublish->click();
        }
        EXPECT_TRUE(prepared().isEmpty()) << drop;
        QTRY_COMPARE(editor->ctlWebsite1->CurrentURL(), QStringLiteral("about:blank"));
        // Two answers are ready, so an unwanted confirmation would be answered with Yes and show
        // up as published files and an extra prompt.
        publish(*editor, {services::vbYes, services::vbYes});
        EXPECT_TRUE(published().isEmpty()) << drop;
        EXPECT_EQ(prompts(), QStringList{"There is nothing prepared to publish. Press Refresh to prepare the "
                                         "Bulletin's pages again."})
            << drop;
        EXPECT_TRUE(WebsiteWindowRecorder::opened.isEmpty()) << drop;
    }
    EXPECT_TRUE(listener.messages().isEmpty());
    // Dropping is not final: Refresh brings back the same pages.
    editor->cmdRegenerate->click();
    EXPECT_EQ(prepared(), sorted);

    // With the tab shown a change of the running order prepares the pages
    // again; another bulletin put in prepares its own pages once, when it is
    // in, and closing prepares none.
    editor->cmdCancelPublish->click();
    // Cancelled first, so the pages found after the title change can only come from that change.
    int before = regenerations();
    editor->txtItemTitle->setText(QStringLiteral("Nine o'clock"));
    EXPECT_EQ(regenerations(), before + 1);
    EXPECT_EQ(prepared(), sorted);
    auto next = bulletinOf(QStringLiteral("Ten o'clock"), {story(QStringLiteral("Weather"))});
    next->setCategory(1);
    before = regenerations();
    // The second bulletin goes into the same window, so the editor pointer stays good.
    EXPECT_EQ(bulletintest::open(next), editor);
    // Exactly one more: filling the fields with the new bulletin must not prepare pages for each
    // of them, nor for a half-loaded bulletin.
    EXPECT_EQ(regenerations(), before + 1);
    EXPECT_EQ(prepared(), (QStringList{"news/index.htm",
                                       "news/story-" + QString::number(next->NewsItem(1)->Reference()) + ".htm"}));
    // Changed on the bulletin itself and not in a field, so the editor must be following the
    // bulletin's own changes.
    next->setTitle(QStringLiteral("Ten o'clock news"));
    EXPECT_EQ(regenerations(), before + 2);
    answerer().clear();
    // The Yes is for the question about unsaved changes, and the reference above 0 afterwards
    // shows that the bulletin was saved.
    answerer().answer(int(services::vbYes));
    ASSERT_TRUE(editor->Unload(desk::vbFormControlMenu)) << prompts().join("\n").toStdString();
    EXPECT_GT(next->Reference(), 0);
    // Saving and closing also touch the bulletin, but must not start another preparation.
    EXPECT_EQ(regenerations(), before + 2);
    EXPECT_TRUE(prepared().isEmpty());
}

// The sender is the first of the user's three addresses that is not blank. An address is needed
// only if there is a notice to send.
TEST_F(frmBulletinEditorPublishTest, WhoSignsAPublication)
{
    const QString refused = QStringLiteral("You cannot publish this bulletin because you do not have a valid email "
                                           "address");
    // An entry of a single space counts as no address: in the last case the search passes " " and
    // "" and takes the third.
    const struct {
        const char *name;
        QString notify;
        QStringList addresses; // the user's three
        bool published;
        QString signer; // "" for no notice
    } cases[] = {
        {"a notice to send and no address", kNotify, {"", " ", ""}, false, ""},
        {"no notice and no address", "", {"", "", ""}, true, ""},
        {"only the second address", kNotify, {"", "ann.two@radio.example.org", ""}, true, "ann.two@radio.example.org"},
        {"only the third address",
         kNotify,
         {" ", "", "ann.three@radio.example.org"},
         true,
         "ann.three@radio.example.org"},
    };
    // The editor and its prepared pages serve all cases, so the address and the recipient must be
    // read at the time of publishing.
    frmBulletinEditor *editor = openPublishing(bulletinOf(QStringLiteral("Signed"), {story(QStringLiteral("Fire"))}));
    ASSERT_TRUE(editor);
    // The listener keeps its messages from case to case, so the expected total is carried along.
    int received = 0;
    for (const auto &c : cases) {
        publisher().PublishNotifyEmailAddress = c.notify;
        user().Details().EMail1 = c.addresses[0];
        user().Details().EMail2 = c.addresses[1];
        user().Details().EMail3 = c.addresses[2];
        // Emptied so that the files found belong to this case and not to the one before.
        QDir(site()).removeRecursively();
        publish(*editor, {services::vbYes});
        EXPECT_EQ(prompts(), (c.published ? QStringList{kConfirm, kPublished} : QStringList{refused})) << c.name;
        EXPECT_EQ(!published().isEmpty(), c.published) << c.name;
        const auto messages = listener.messages();
        if (c.signer.isEmpty()) {
            // Covers both a refused publication and one without a recipient: neither may add a
            // message.
            EXPECT_EQ(messages.size(), received) << c.name;
            continue;
        }
        ASSERT_EQ(messages.size(), ++received) << c.name;
        // The signer must appear both as the envelope sender and in the From header, which are set
        // separately in a message.
        EXPECT_EQ(messages.last().mailFrom, c.signer) << c.name;
        EXPECT_EQ(messages.last().recipients, QStringList{kNotify}) << c.name;
        EXPECT_EQ(desk::MailboxAddresses(mail().last().From), QStringList{c.signer}) << c.name;
    }
}

TEST_F(frmBulletinEditorPublishTest, StoriesLackingWebTextsAreListedOnRequestAndNeverStopThePublication)
{
    // All four checks are on, but the story lacks only two of the texts, so the list must name
    // just those two.
    publisher().WarnIfMissingWebTitle = true;
    publisher().WarnIfMissingWebSubTitle = true;
    publisher().WarnIfMissingWebBody = true;
    publisher().WarnIfMissingShortWebBody = true;
    // The false makes a story without web texts; the lines below fill in some of them.
    auto first = story(QStringLiteral("Harbour fire"), false);
    first->setWebSubTitle(QStringLiteral("Quay closed"));
    // Markup around no text is no body.
    first->setWebBody(QStringLiteral("<p> </p>"));
    first->setWebBodyShort(QStringLiteral("<p>Crews at the quay.</p>"));
    // Audio items and breaks have no web texts to miss.
    frmBulletinEditor *editor =
        openPublishing(bulletinOf(QStringLiteral("Warned"), {first, audio(QStringLiteral("Jingle"), 8), advert(30),
                                                             story(QStringLiteral("Buses"))}));
    ASSERT_TRUE(editor);
    const QString question = QStringLiteral("At least one of the items in the bulletin is missing some information - "
                                            "do you want to see a list of these problems?");
    // The text is checked directly first. It ends in a blank line after each story, which is why
    // the shown list is trimmed further down. The complete story, the audio item and the break are
    // absent from it.
    EXPECT_EQ(desk::MissingWebTextWarnings(*editor->NewsBulletin(), publisher()),
              QStringLiteral("'Harbour fire' is missing the following pieces of information:\n\tWeb Title, Web "
                             "Body\n\n"));

    // No to the list still asks the confirmation; No to that publishes nothing.
    publish(*editor, {services::vbNo, services::vbNo});
    EXPECT_EQ(prompts(), (QStringList{question, kConfirm}));
    // Both questions have No as the default button, so pressing Enter by mistake publishes
    // nothing.
    for (const auto &box : answerer().shown(QStringLiteral("msgbox")))
        EXPECT_EQ(box.style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2)
            << box.prompt.toStdString();
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(published().isEmpty());
    // No progress window may be left behind by a publication that did not start.
    EXPECT_EQ(desk::frmPublishProgress::Instance(), nullptr);

    // Yes shows the list, then the publication goes on (without the story
    // whose page would be blank).
    publish(*editor, {services::vbYes, services::vbYes, services::vbNo});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0][0], QStringLiteral("Publish Bulletin warnings .."));
    EXPECT_EQ(previews[0][1].trimmed(),
              QStringLiteral("'Harbour fire' is missing the following pieces of information:\n\tWeb Title, Web Body"));
    EXPECT_EQ(prompts(), (QStringList{question, kConfirm, blankPageQuestion("Harbour fire"), kPublished}));
    EXPECT_FALSE(published().isEmpty());
}

TEST_F(frmBulletinEditorPublishTest, APublicationCopiesThePreparedFilesMailsTheNoticeAndOpensThePage)
{
    user().Details().EMail1 = QStringLiteral("ann@radio.example.org");
    publisher().PublishNotifyEmailAddress = kNotify;
    // Four stories, two audio items and a break make seven items, but only the stories get pages:
    // with the list page that is five files. The notice counts all seven items.
    QList<std::shared_ptr<newscore::iNewsItem>> items;
    for (const char *title : {"Harbour fire", "Night buses", "Weather"})
        items << story(QLatin1String(title));
    items << audio(QStringLiteral("Jingle"), 8) << advert(30) << story(QStringLiteral("Sport"))
          << audio(QStringLiteral("Outro"), 5);
    auto bulletin = bulletinOf(QStringLiteral("Seven o'clock news"), items);
    frmBulletinEditor *editor = openPublishing(bulletin);
    ASSERT_TRUE(editor);
    ASSERT_EQ(bulletin->NumberItems(), 7);
    const QStringList pages = prepared();
    ASSERT_EQ(pages.size(), 5);

    publish(*editor, {services::vbYes});
    EXPECT_EQ(prompts(), (QStringList{kConfirm, kPublished}));
    // The destination holds exactly the files that were in the preview.
    EXPECT_EQ(published(), pages);
    // Opened on the list page the folder destination now holds.
    EXPECT_EQ(WebsiteWindowRecorder::opened, QStringList{QUrl::fromLocalFile(site() + "/news/index.htm").toString()});
    EXPECT_EQ(desk::frmPublishProgress::Instance(), nullptr);

    // Parsed from what the server received, so the test covers the message as sent and not as the
    // program meant it.
    const auto messages = mail();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].Subject, QStringLiteral("'Seven o'clock news' Bulletin Published"));
    EXPECT_EQ(messages[0].To, kNotify);
    EXPECT_EQ(messages[0].From, QStringLiteral("Ann <ann@radio.example.org>"));
    EXPECT_EQ(messages[0].TextBody.trimmed(),
              QStringLiteral("A new bulletin has been successfully published by Orvella News to : ") + kListPage +
                  QStringLiteral("\n\nThere are 7 items in this bulletin, and it was published by Ann on STUDIO1"));

    // A name with quotes, a comma and letters outside ASCII signs as one
    // mailbox; with mail switched off nothing is sent.
    const QString name = QStringLiteral("Zoë \"Scoop\" O'Neil, Newsdesk");
    user().setFullName(name);
    publish(*editor, {services::vbYes});
    ASSERT_EQ(mail().size(), 2);
    EXPECT_EQ(desk::MailboxAddresses(mail().last().From), QStringList{"ann@radio.example.org"});
    EXPECT_TRUE(mail().last().From.contains(QStringLiteral("Zoë"))) << mail().last().From.toStdString();
    EXPECT_TRUE(
        mail().last().TextBody.contains(QStringLiteral("published by ") + name + QStringLiteral(" on STUDIO1")));
    settings().setEmailEnabled(false);
    publish(*editor, {services::vbYes});
    EXPECT_EQ(prompts(), (QStringList{kConfirm, kPublished}));
    // Still two, from the first two publications, while the page is opened a third time: opening
    // it does not depend on mail.
    EXPECT_EQ(listener.messages().size(), 2);
    EXPECT_EQ(WebsiteWindowRecorder::opened.size(), 3);

    // A notice the server does not take still opens the page and says
    // the bulletin was published, after saying why no notice went.
    settings().setEmailEnabled(true);
    // Port 1 on this machine stands for a server that does not accept the connection.
    settings().setEmailServer(QStringLiteral("127.0.0.1:1"));
    publish(*editor, {services::vbYes});
    // In order: the confirmation, the failed notice and the success. A lost notice does not undo
    // or hide the publication.
    ASSERT_EQ(prompts().size(), 3);
    EXPECT_TRUE(prompts()[1].startsWith(QStringLiteral("The bulletin was published, but the e-mail telling '") +
                                        kNotify + QStringLiteral("' could not be sent:\n\n")))
        << prompts()[1].toStdString();
    EXPECT_EQ(prompts()[2], kPublished);
    EXPECT_EQ(WebsiteWindowRecorder::opened.size(), 4);
}

TEST_F(frmBulletinEditorPublishTest, ADestinationThatCannotBeWrittenPublishesNothingAndSaysNoSuccess)
{
    user().Details().EMail1 = QStringLiteral("ann@radio.example.org");
    publisher().PublishNotifyEmailAddress = kNotify;
    // A regular file where the destination folder should be.
    QFile blocker(site());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    frmBulletinEditor *editor = openPublishing(bulletinOf(QStringLiteral("Blocked"), {story(QStringLiteral("Fire"))}));
    ASSERT_TRUE(editor);
    ASSERT_FALSE(prepared().isEmpty());

    publish(*editor, {services::vbYes});
    EXPECT_EQ(prompts().value(0), kConfirm);
    EXPECT_FALSE(prompts().contains(kPublished));
    // Each file that was not copied is named, with why.
    const QString unwritten = prompts().value(1);
    // Only the start is fixed, as the test does not rely on which of the files is named first.
    EXPECT_TRUE(unwritten.startsWith("Your Bulletin was not completely published. Not written:\n\n- 'news/"))
        << unwritten.toStdString();
    // The reason after the colon comes from the system and differs between platforms, so it is not
    // compared.
    EXPECT_TRUE(unwritten.contains("news/index.htm' could not be copied to '" + site() + "/news/index.htm': "))
        << unwritten.toStdString();
    // The failed publication must leave the user's file where it was.
    EXPECT_TRUE(QFileInfo(site()).isFile());
    // Neither the notice nor the page may claim a bulletin that did not go out.
    EXPECT_TRUE(listener.messages().isEmpty());
    EXPECT_TRUE(WebsiteWindowRecorder::opened.isEmpty());
    EXPECT_EQ(desk::frmPublishProgress::Instance(), nullptr);
}

TEST_F(frmBulletinEditorPublishTest, AFeedThatCannotBeWrittenIsNamedAndNoSuccessIsSaid)
{
    newscore::cNewsWKX &wkx = publisher();
    // With a file name set the publication includes a feed, which then needs its own settings to
    // be complete.
    wkx.RSSDestinationFilename = QStringLiteral("news/news.xml");
    const QString feedPage = QStringLiteral(" on the RSS Feed page of the Web (WKX) tab of the database settings");
    const struct {
        const char *name;
        QString title, description, site, authors;
        QString why; // empty: the feed is written
    } cases[] = {
        {"no title", "", "Local news", "https://radio.example.org/", "",
         "the feed has no title: fill in \"Title of Feed\""},
        {"no description", "Radio News", " ", "https://radio.example.org/", "",
         "the feed has no description: fill in \"Feed Description\""},
        {"no site address", "Radio News", "Local news", "http://", "",
         "the feed has no site address: fill in \"Main Site URL\""},
        {"an author without address", "Radio News", "Local news", "https://radio.example.org/", "Ann|Bob",
         "each name in \"Author Name\" needs an e-mail address in \"Author e-mail\", in the same order and "
         "separated by \"|\" (an empty entry for a name without one)"},
        {"everything", "Radio News", "Local news", "https://radio.example.org/", "", ""},
    };
    frmBulletinEditor *editor = openPublishing(bulletinOf(QStringLiteral("Fed"), {story(QStringLiteral("Fire"))}));
    ASSERT_TRUE(editor);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        wkx.RSSFeed().Title = c.title;
        wkx.RSSFeed().Description = c.description;
        wkx.RSSFeed().SiteURL = c.site;
        wkx.RSSFeed().AuthorsNames = c.authors;
        // One address whatever the number of names, which leaves the second of "Ann|Bob" without
        // one.
        wkx.RSSFeed().AuthorsEmails = c.authors.isEmpty() ? QString() : QStringLiteral("ann@radio.example.org");
        QDir(site()).removeRecursively();
        // Prepares the preview under the settings of this case.
        editor->cmdRegenerate->click();
        publish(*editor, {services::vbYes});
        // A feed that cannot be written must not hold back the pages.
        EXPECT_TRUE(QFile::exists(site() + "/news/index.htm")) << "the pages go out";
        EXPECT_EQ(QFile::exists(site() + "/news/news.xml"), c.why.isEmpty());
        if (c.why.isEmpty()) {
            EXPECT_EQ(prompts(), (QStringList{kConfirm, kPublished}));
        } else {
            // The message tells which file is missing, why, and where the setting is found, and
            // takes the place of the success message.
            EXPECT_EQ(prompts(), (QStringList{kConfirm, "Your Bulletin's pages were published, but not everything. "
                                                        "Not written:\n\n- The RSS feed 'news/news.xml' was not "
                                                        "written: " +
                                                            c.why + feedPage + "."}));
        }
    }
}

TEST_F(frmBulletinEditorPublishTest, TheFeedFollowsTheSettingsOfThePublicationWithoutARefresh)
{
    // The settings of the feed are looked at again when publishing, so they count even if they
    // changed after the preview was prepared.
    newscore::cNewsWKX &wkx = publisher();
    wkx.RSSDestinationFilename = QStringLiteral("news/news.xml");
    wkx.RSSFeed().Description = QStringLiteral("Local news");
    wkx.RSSFeed().SiteURL = QStringLiteral("https://radio.example.org/");
    frmBulletinEditor *editor = openPublishing(bulletinOf(QStringLiteral("Fed"), {story(QStringLiteral("Fire"))}));
    ASSERT_TRUE(editor);
    // The title is the only setting still missing, and without it no feed is prepared.
    EXPECT_FALSE(prepared().contains("news/news.xml")) << "prepared without a title";

    // Filled in after the preview was prepared: the publication has its feed.
    wkx.RSSFeed().Title = QStringLiteral("Radio News");
    // Published without pressing Refresh in between.
    publish(*editor, {services::vbYes});
    EXPECT_EQ(prompts(), (QStringList{kConfirm, kPublished}));
    QFile feed(site() + "/news/news.xml");
    ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(feed.readAll().contains("<title>Radio News</title>"));
    feed.close();

    // Taken away again: the feed prepared under the old settings stays home.
    wkx.RSSFeed().Title.clear();
    // The feed of the first publication has to go, or the check below would find that old copy.
    QDir(site()).removeRecursively();
    publish(*editor, {services::vbYes});
    EXPECT_FALSE(QFile::exists(site() + "/news/news.xml"));
    EXPECT_TRUE(QFile::exists(site() + "/news/index.htm"));
    // A feed file is still set but cannot be written without a title, so the success message stays
    // away although the pages went out.
    EXPECT_FALSE(prompts().contains(kPublished));
}

TEST_F(frmBulletinEditorPublishTest, AStoryWithoutItsInternetVersionIsCopiedInOrLeftOutNeverABlankPage)
{
    // The list of missing web texts is another question's.
    publisher().WarnIfMissingWebTitle = false;
    publisher().WarnIfMissingWebSubTitle = false;
    publisher().WarnIfMissingWebBody = false;
    publisher().WarnIfMissingShortWebBody = false;
    auto copied = story(QStringLiteral("Harbour fire"), false);
    auto complete = story(QStringLiteral("Night buses"));
    auto leftOut = story(QStringLiteral("Weather"), false);
    // A title alone is not enough: the web body is still empty, so the question is asked for this
    // story too.
    leftOut->setWebTitle(QStringLiteral("Sunny spells"));
    frmBulletinEditor *editor = openPublishing(bulletinOf(QStringLiteral("Blank"), {copied, complete, leftOut}));
    ASSERT_TRUE(editor);
    const auto pageOf = [](const std::shared_ptr<newscore::cNewsStory> &s) {
        return "news/story-" + QString::number(s->Reference()) + ".htm";
    };

    // Yes to the confirmation, Yes for the first story and No for the third. The second has its
    // web texts and is not asked about.
    publish(*editor, {services::vbYes, services::vbYes, services::vbNo});
    EXPECT_EQ(prompts(), (QStringList{kConfirm, blankPageQuestion("Harbour fire"), blankPageQuestion("Weather"),
                                      kPublished}));
    QStringList expected{"news/index.htm", pageOf(copied), pageOf(complete)};
    expected.sort();
    EXPECT_EQ(published(), expected);
    QFile page(site() + "/" + pageOf(copied));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    EXPECT_TRUE(text.contains("Harbour fire")) << text.constData();
    // The answer changed the story itself, not just the page.
    EXPECT_EQ(copied->WebTitle(), "Harbour fire");
    EXPECT_EQ(copied->WebBody(), copied->Body());
    QFile list(site() + "/news/index.htm");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The list page lies in the same folder, so its links would lack the folder: mid(5) cuts
    // "news/" and leaves a name such as "story-12.htm".
    EXPECT_FALSE(list.readAll().contains(pageOf(leftOut).mid(5).toUtf8())) << "no link to a page left out";
    // The choice is not remembered, so the next publication asks about this story again.
    EXPECT_TRUE(publisher().LeftOutStories.isEmpty()) << "left out of that publication only";

    // Cancel publishes nothing.
    QDir(site()).removeRecursively();
    // Harbour fire now has its web texts, so Weather is the only question left and takes the
    // Cancel.
    publish(*editor, {services::vbYes, services::vbCancel});
    EXPECT_EQ(prompts(), (QStringList{kConfirm, blankPageQuestion("Weather")}));
    EXPECT_TRUE(published().isEmpty());
}

TEST_F(frmBulletinEditorPublishTest, ThePublishCommandFollowsTheSettingsWheneverABulletinIsOpened)
{
    // Kept so that the working destination can be put back later in the test.
    const QString destination = publisher().DestinationLocation();
    publisher().setDestinationLocation(QString());
    frmBulletinEditor *editor = bulletintest::open(bulletinOf(QStringLiteral("First"), {story(QStringLiteral("Fire"))}));
    ASSERT_TRUE(editor);
    // Reads both buttons at each call. They go together: without publishing there is no other view
    // to switch back from, so the reading button is hidden as well.
    const auto shown = [editor] {
        return QStringList{editor->toolbarButton("displayread")->isVisible() ? "read" : "",
                           editor->toolbarButton("displaypublish")->isVisible() ? "publish" : ""};
    };
    EXPECT_EQ(shown(), (QStringList{"", ""}));

    // The destination set in the running program: the next bulletin opened
    // in the same window has the command, and its tab works.
    publisher().setDestinationLocation(destination);
    // The commands are set again when a bulletin is opened, not just when the window is made.
    EXPECT_EQ(bulletintest::open(bulletinOf(QStringLiteral("Second"), {story(QStringLiteral("Buses"))})), editor);
    EXPECT_EQ(shown(), (QStringList{"read", "publish"}));
    editor->ProcessButton(QStringLiteral("displaypublish"));
    EXPECT_TRUE(editor->tbsWKXPreview->isVisible());
    EXPECT_FALSE(prepared().isEmpty());

    // Taken away again: the next bulletin has neither the command nor the tab.
    publisher().setDestinationLocation(QString());
    EXPECT_EQ(bulletintest::open(bulletinOf(QStringLiteral("Third"), {story(QStringLiteral("Rain"))})), editor);
    EXPECT_EQ(shown(), (QStringList{"", ""}));
    EXPECT_FALSE(editor->tbsWKXPreview->isVisible());
    // The stories tab takes its place, so the user is not left with an empty window.
    EXPECT_TRUE(editor->tbsStories->isVisible());
}

} // namespace
