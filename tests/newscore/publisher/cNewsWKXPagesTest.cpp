// Pages of real stories and bulletins of a news database on both engines,
// with carts of a real audio store: every story tag, the repeat blocks, the
// date tags east and west of UTC, values escaped so that they never carry
// markup or a tag, XML destinations, a whole bulletin publication (story
// pages by reference and position, the list page's links, pictures, a cart
// prepared byte for byte and one converted, the RSS feed or none), and a
// cart that cannot be converted.

#include "AudioFixtures.h"
#include "CartStoreFixture.h"
#include "ScopedTempFolder.h"

#include "newscore/EngineDebugMode.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/publisher/cFilePublisher.h"
#include "newscore/publisher/cNewsWKX.h"

#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/HDItemList.h"
#include "directory/DirectoryTree.h"
#include "services/ConfigRoot.h"
#include "files/ShippedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <pugixml.hpp>

namespace {

using newscore::cNewsStory;
using newscore::cNewsWKX;
using StoryPtr = std::shared_ptr<cNewsStory>;

// Runs each test against a database engine and an audio store with three carts. 09001 is already
// in the publish format, 09002 must be converted, and 09003 is the one a test spoils.
class cNewsWKXPages : public CartStoreFixture {
protected:
    void SetUp() override
    {
        // The temporary folder is made before the base SetUp, so that temporary files made from
        // there on land in it.
        m_temp = std::make_unique<testsupport::ScopedTempFolder>();
        CartStoreFixture::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns only from that function. Without
        // this check the code below would go on with no database.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadTrees();
        ASSERT_GT(newsDB().StoryCategories()->Count(), 0);
        // Items count from 1, and Item(2) is taken below, so at least two priorities are needed.
        ASSERT_GT(newsDB().StoryPriorities()->Count(), 1);
        m_category = newsDB().StoryCategories()->Item(1);
        m_priority = newsDB().StoryPriorities()->Item(2);
        logOn();
        openStore({"09002", "09003"});
        // The same check again, as openStore can fail in the same way.
        if (HasFatalFailure())
            return;
        // 09001 holds an MP3 in the publish format.
        const QString mp3 = m_files.filePath("tone.mp3");
        // encodeTone returns an error text, so an empty string means success.
        ASSERT_EQ(audiotest::encodeTone(mp3, "mp3", "libmp3lame", audiotest::Tone{}, 128000), "");
        ASSERT_TRUE(m_store->ImportAudioFile("09001", mp3, audiostore::kImportNewAudio))
            << m_store->LastError().toStdString();
        saveCart("09001", "Tone 09001", 0.5f);
        // A plain pointer to an object the database object owns; the tests change its settings but
        // must not delete it.
        wkx = newsDB().WKX();
        wkx->PublishAudio = true;
        wkx->PublishImages = true;
    }

    // Writes a template as UTF-8 into the folder where the page functions look for it by name.
    void writeTemplate(const QString &name, const QString &text)
    {
        QFile file(wkx->TemplatePath() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // Returns a marker text for a file that is not there, so a missing page cannot pass for an
    // empty one when a test compares contents.
    QString prepared(const QString &name) const
    {
        QFile file(wkx->PreparationPath() + "/" + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
    bool isPrepared(const QString &name) const { return QFile::exists(wkx->PreparationPath() + "/" + name); }

    // A saved story with the carts and a picture, read back from the database.
    StoryPtr savedStory(const QString &title, const QStringList &carts, bool withPicture)
    {
        auto story = std::make_shared<cNewsStory>();
        story->setFullStory(true);
        story->setTitle(title);
        story->setBody("<p>Crews at the scene</p>");
        story->setWebTitle("Web " + title);
        story->setWebBodyShort("<p>Short <b>" + title + "</b></p>");
        story->setAuthor("Ann Reporter");
        story->setCategory(m_category->ItemNumber());
        story->setPriority(m_priority->ItemNumber());
        // The carts come from the open store by number and keep the order of the list, which later
        // decides the numbers in the published audio names.
        for (const QString &cart : carts)
            story->HDItems()->Add(m_store->GetHDItem(cart));
        // The story is saved before the picture is attached to it, and its reference is then used
        // to read it back.
        EXPECT_TRUE(newsDB().SaveStory(story));
        if (withPicture) {
            const QString picture = m_files.filePath("photo.jpg");
            // The content does not matter here, as the tests check the picture's name and not its
            // image.
            EXPECT_TRUE(audiotest::writeBytes(picture, "not really a jpeg"));
            EXPECT_TRUE(newsDB().AddAttachmentToStory(story.get(), picture));
        }
        // Hands back a fresh object and not the one that was filled in, so the pages are made from
        // what the database returned. Values a test sets on it afterwards are not saved, yet they
        // still show on the page.
        return newsDB().GetStory(story->Reference());
    }
    // Lists the preparation folder with its subfolders as relative names. QDirIterator promises no
    // order, so the names are sorted before tests compare them with fixed lists.
    QStringList preparedFiles() const
    {
        QStringList names;
        QDirIterator it(wkx->PreparationPath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(wkx->PreparationPath()).relativeFilePath(it.next());
        names.sort();
        return names;
    }
    // Taken before and after a publication; equal lists show that conversion left no temporary MP3
    // behind.
    QStringList temporaryAudio() const
    {
        return QDir(QDir::tempPath()).entryList({"*.mp3"}, QDir::Files);
    }

    void TearDown() override
    {
        // The reverse of SetUp: the base fixture finishes while the temporary folder still exists,
        // and only then is the folder removed. This also runs after a skipped SetUp, when the
        // later members were never filled.
        CartStoreFixture::TearDown();
        m_temp.reset();
    }

    cNewsWKX *wkx = nullptr;
    QTemporaryDir m_files;
    // The checks on temporary audio left behind look only at the test's own folder.
    std::unique_ptr<testsupport::ScopedTempFolder> m_temp;
    newscore::cNewsDB::TreePtr m_category, m_priority;
};

// One line of the page per tag: "name=value".
QString tagTemplate(const QStringList &suffixes)
{
    // The html tag stands on a line of its own, so the page stamp goes after it and the first tag
    // line still follows a line break.
    QString text = "<html>\n";
    for (const QString &suffix : suffixes)
        text += suffix + "=<WKX_STORY_" + suffix + ">\n";
    return text + "</html>\n";
}

TEST_P(cNewsWKXPages, EveryStoryTagHasItsValue)
{
    const StoryPtr story = savedStory("Harbour fire", {"09001", "09002"}, true);
    ASSERT_TRUE(story);
    ASSERT_EQ(story->HDItems()->Count(), 2);
    // These values are set on the story in memory, and ProcessStory takes them from the object it
    // is given.
    story->setCut("Cut 4");
    story->setOutCue("ends here");
    story->setExternalReference("wire-7");
    story->setNotes("<p>Call back</p>");
    story->setDABBody("Line one\nLine two");
    const QString reference = QString::number(story->Reference());
    struct Row {
        QString suffix, expected;
    };
    // Bodies and notes keep their markup, while a line break in the DAB body becomes <br>. HREF is
    // empty because the page is made without a destination.
    const QList<Row> rows{
        {"BODY", "<p>Crews at the scene</p>"},
        {"WEBBODYSHORT", "<p>Short <b>Harbour fire</b></p>"},
        {"NOTES", "<p>Call back</p>"},
        {"REFERENCE", reference},
        {"GUID", story->GUID()},
        {"EXTERNALREFERENCE", "wire-7"},
        {"TITLE", "Harbour fire"},
        {"CATEGORY", m_category->Description()},
        {"PRIORITY", m_priority->Description()},
        {"CREATED", story->CreatedString()},
        {"LASTMODIFIED", story->LastModifiedString()},
        {"AUTHOR", "Ann Reporter"},
        {"CUT", "Cut 4"},
        {"OUTCUE", "ends here"},
        {"WEBTITLE", "Web Harbour fire"},
        {"WEBSUBTITLE", ""},
        {"DABBODY", "Line one<br>Line two"},
        {"NUMBERCARTS", "2"},
        {"CARTNUMBERS", "09001, 09002"},
        {"CARTLENGTHS", "0:00:00, 0:00:00"},
        {"CARTNUMBERSLENGTHS", "09001 <I>(0:00:00)</I>, 09002 <I>(0:00:00)</I>"},
        {"NUMBERIMAGES", "1"},
        {"AUDIODURATION", "0:00:02"}, // the carts' lengths, as the cart list sums them
        {"HREF", ""},
        // Cart and picture tags outside their blocks stay as they are.
        {"CARTNUMBER", "<WKX_STORY_CARTNUMBER>"},
        {"CART", "<WKX_STORY_CART>"},
        {"IMAGE", "<WKX_STORY_IMAGE>"},
        {"IMAGEINDEX", "<WKX_STORY_IMAGEINDEX>"},
    };
    QStringList suffixes;
    for (const Row &row : rows)
        suffixes << row.suffix;
    // The two durations are added to the template but not to the rows, since their exact value is
    // not fixed by the test.
    writeTemplate("tags.htm", tagTemplate(suffixes + QStringList{"READDURATION", "TOTALDURATION"}));
    // With an empty destination the return value is the page itself; with a destination it is the
    // name the page was prepared under.
    const QString page = wkx->ProcessStory(story, "tags.htm", QString(), 0, false, false);
    for (const Row &row : rows)
        EXPECT_TRUE(page.contains("\n" + row.suffix + "=" + row.expected + "\n"))
            << row.suffix.toStdString() << " wants " << row.expected.toStdString() << " in\n"
            << page.toStdString();
    EXPECT_TRUE(page.contains("<!-- WKX last updated this file..."));
    // Only the start is checked, which holds for any duration below ten seconds.
    EXPECT_TRUE(page.contains("\nREADDURATION=0:00:0")) << page.toStdString();
    EXPECT_TRUE(page.contains("\nTOTALDURATION=0:00:0")) << page.toStdString();

    // The repeat blocks, on a page that is prepared under a name.
    const auto cart = [&](int i) { return story->HDItems()->Item(i); };
    // Tags that stayed untouched in the page above get values here, inside their blocks. The
    // picture block is in lower case, so its markers must match in any letter case.
    writeTemplate("blocks.htm", "<WKX_STORY_REPEATCARTS>[<WKX_STORY_CARTNUMBER>|<WKX_STORY_CART>|"
                                "<WKX_STORY_CARTDESCRIPTION>|<WKX_STORY_CARTBACKCOLOUR>|<WKX_STORY_CARTFORECOLOUR>|"
                                "<WKX_STORY_CARTLENGTH>]</WKX_STORY_REPEATCARTS>\n"
                                "<wkx_story_repeatimages>[<WKX_STORY_IMAGEINDEX>|<WKX_STORY_IMAGE>|"
                                "<WKX_STORY_IMAGEFILENAME>|<WKX_STORY_IMAGEFULLFILENAME>]</wkx_story_repeatimages>\n");
    // With audio and pictures switched off the tags still give the published names, but no such
    // files are prepared. That is why the page is the only file expected below.
    wkx->PublishAudio = false;
    wkx->PublishImages = false;
    const QString name = wkx->ProcessStory(story, "blocks.htm", "news/story*.htm", 0, false, false);
    // The "*" in the destination is replaced by the story's reference.
    ASSERT_EQ(name, "news/story" + reference + ".htm");
    const auto colour = [](int32_t c) { return ql::globalUtility().HTMLColour(c); };
    QString expected;
    // Published audio is numbered by the cart's place in the story: for reference 57 the second
    // cart is story57-002.mp3. The calls to arg fill the lowest open numbers first, so the
    // reference texts take %1 and %2, the index %3, and the last three texts %4 to %6.
    for (int i = 1; i <= 2; ++i)
        expected += QStringLiteral("[%1|story%2-00%3.mp3|%4|%5|%6|0:00:00]")
                        .arg(cart(i)->Reference(), reference)
                        .arg(i)
                        .arg(cart(i)->Description(), colour(cart(i)->BackColour()), colour(cart(i)->ForeColour()));
    // Pictures have their own numbering from 001. The expected text ends in "\n\r\n": the first
    // break is the template's own, and the second was added when the page was written to its file.
    expected += "\n[1|story" + reference + "-001.jpg|" + reference + "-photo.jpg|" +
                story->AttachedImageFullFileName(1) + "]\n\r\n";
    EXPECT_EQ(prepared(name), expected);
    EXPECT_EQ(preparedFiles(), QStringList{name});

    // A story without carts or pictures loses its blocks.
    const StoryPtr bare = savedStory("Bare", {}, false);
    // Each block leaves nothing but the line break after it. There are two breaks and no "\r\n",
    // because the page is returned as text and not written to a file.
    EXPECT_EQ(wkx->ProcessStory(bare, "blocks.htm", QString(), 0, false, false), "\n\n");
}

TEST_P(cNewsWKXPages, DateTagsFollowTheLocalZoneAndGmt)
{
    const StoryPtr story = savedStory("Clock", {}, false);
    // The local values stand before the "#" and the GMT values after it, so a mix-up of the two
    // shows at once. The last tag is in lower case.
    writeTemplate("dates.htm", "<WKX_CURRENTDATE>|<WKX_CURRENTDATELONG>|<WKX_CURRENTTIME>|<WKX_CURRENTDATETIME>|"
                               "<WKX_CURRENTTIMEDATE>#<WKX_GMTCURRENTDATE>|<WKX_GMTCURRENTDATELONG>|"
                               "<WKX_GMTCURRENTTIME>|<WKX_GMTCURRENTDATETIME>|<wkx_gmtcurrenttimedate>");
    // Builds one half of the expected line. The dates use the default locale, as the page does, so
    // the test does not depend on the machine's date format.
    const auto line = [](const QDate &date, const QString &time) {
        const QLocale locale;
        const QString d = locale.toString(date, QLocale::ShortFormat);
        return d + "|" + locale.toString(date, QLocale::LongFormat) + "|" + time + "|" + d + " " + time + "|" +
               time + " " + d;
    };
    struct Case {
        QDateTime utc;
        int offset;
        QDate localDate;
        QString localTime;
    };
    const QDate day(2024, 3, 5);
    // Each case crosses midnight, so the date must move with the time. 23:30 UTC on 5 March is
    // 00:30 on the 6th one hour east, and 02:15 UTC is 21:15 on the 4th five hours west.
    const Case cases[] = {
        {QDateTime(day, QTime(23, 30), QTimeZone::utc()), 3600, day.addDays(1), "00:30"},
        {QDateTime(day, QTime(2, 15), QTimeZone::utc()), -5 * 3600, day.addDays(-1), "21:15"},
    };
    for (const Case &c : cases) {
        m_clock->setNowUtc(c.utc);
        // A zone made from a plain offset in seconds has no summer time, so the expected hours
        // hold on any date.
        m_clock->setZone(QTimeZone(c.offset));
        EXPECT_EQ(wkx->ProcessStory(story, "dates.htm", QString(), 0, false, false),
                  line(c.localDate, c.localTime) + "#" + line(c.utc.date(), c.utc.time().toString("HH:mm")))
            << c.offset;
    }
}

TEST_P(cNewsWKXPages, StoryValuesAreEscapedAndNeverExpanded)
{
    const StoryPtr story = savedStory("Plain", {}, false);
    // The title contains a body tag. If values were expanded again after being put in, the story's
    // body would turn up inside the heading.
    story->setTitle("<b>x</b> & <WKX_STORY_BODY>");
    story->setAuthor("He said \"hi\"");
    story->setBody("<p>Safe</p><script>alert('x')</script>");
    writeTemplate("escape.htm", "<h1><WKX_STORY_TITLE></h1><a title=\"<WKX_STORY_AUTHOR>\">x</a><WKX_STORY_BODY>");
    const QString page = wkx->ProcessStory(story, "escape.htm", QString(), 0, false, false);
    EXPECT_TRUE(page.startsWith("<h1>&lt;b&gt;x&lt;/b&gt; &amp; &lt;WKX_STORY_BODY&gt;</h1>"
                                "<a title=\"He said &quot;hi&quot;\">x</a>"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("Safe"));
    // The script must go from the body with its content, not just its tags, so "alert" is searched
    // for as well.
    EXPECT_FALSE(page.contains("script", Qt::CaseInsensitive)) << page.toStdString();
    EXPECT_FALSE(page.contains("alert")) << page.toStdString();

    // Plain bodies, escaped, for an XML destination in any letter case.
    story->setBody("<p>Fish &amp; chips</p>");
    // For XML the body becomes plain text and is then escaped: "<p>Fish &amp; chips</p>" is read
    // as "Fish & chips" and written as "Fish &amp; chips". Escaping without that first step would
    // give "&amp;amp;".
    writeTemplate("feed.xml", "<item><t><WKX_STORY_TITLE></t><b><WKX_STORY_BODY></b></item>");
    const QString name = wkx->ProcessStory(story, "feed.xml", "news/feed*.XmL", 0, false, false);
    ASSERT_FALSE(name.isEmpty());
    // The title set earlier is still in place. There is no page stamp, as the text has no html
    // tag, but the file still ends in a line break.
    EXPECT_EQ(prepared(name), "<item><t>&lt;b&gt;x&lt;/b&gt; &amp; &lt;WKX_STORY_BODY&gt;</t>"
                              "<b>Fish &amp; chips</b></item>\r\n");
}

TEST_P(cNewsWKXPages, AnEmptyDestinationPreparesNothingAndAFailedCartIsSkipped)
{
    const StoryPtr story = savedStory("Carts", {"09001", "09003"}, true);
    writeTemplate("story.htm", "<p><WKX_STORY_TITLE></p>");
    // The last argument is true here and in the call that prepares files below, so it is the empty
    // destination that keeps audio and pictures from being prepared.
    EXPECT_EQ(wkx->ProcessStory(story, "story.htm", QString(), 0, false, true), "<p>Carts</p>");
    EXPECT_TRUE(preparedFiles().isEmpty());
    // A template that does not exist and a name that climbs out of the template folder both give
    // an empty string.
    EXPECT_TRUE(wkx->ProcessStory(story, "missing.htm", QString(), 0, false, true).isEmpty());
    EXPECT_TRUE(wkx->ProcessStory(story, "../escape.htm", QString(), 0, false, true).isEmpty());

    // Cart 09003's file is no audio: the warning names it, the rest is prepared.
    ASSERT_TRUE(audiotest::writeBytes(story->HDItems()->Item(2)->FileName(), QByteArray(4000, 'x')));
    const QStringList before = temporaryAudio();
    // The name still comes back although a cart failed, so a bad cart does not stop the page.
    const QString name = wkx->ProcessStory(story, "story.htm", "news/story*.htm", 0, false, true);
    const QString base = "news/story" + QString::number(story->Reference());
    ASSERT_EQ(name, base + ".htm");
    // There is no -002.mp3, while the first cart keeps its number. The list is in sorted order,
    // where "-" comes before ".", so the page follows its audio and picture.
    EXPECT_EQ(preparedFiles(), QStringList({base + "-001.jpg", base + "-001.mp3", base + ".htm"}));
    const QStringList shown = messages().filter("There was a problem converting Cart 09003 to the Published Audio Format\n\n");
    EXPECT_EQ(shown.size(), 1) << messages().join('\n').toStdString();
    // A failed conversion must also remove its temporary file.
    EXPECT_EQ(temporaryAudio(), before);
}

TEST_P(cNewsWKXPages, ABulletinBecomesStoryPagesAListPageAndAFeed)
{
    const StoryPtr first = savedStory("First", {"09001", "09002"}, true);
    const StoryPtr second = savedStory("Second", {}, false);
    auto bulletin = newsDB().GetNewBulletin();
    bulletin->setTitle("Six o'clock news");
    auto audio = std::make_shared<newscore::cNewsAudio>();
    audio->setTitle("Jingle");
    // The audio item takes position 1, so the stories are at positions 2 and 3. That is where
    // bstory2 and bstory3 come from, with "?" standing for the position.
    bulletin->AppendItem(audio);
    bulletin->AppendItem(first);
    bulletin->AppendItem(second);

    writeTemplate("bstory.htm", "<html>\n<h1><WKX_STORY_TITLE></h1><WKX_STORY_REPEATCARTS><a href=\"<WKX_STORY_CART>\">"
                                "</a></WKX_STORY_REPEATCARTS></html>\n");
    // The repeat block is written once for each story. The jingle has no line in the list page,
    // although it still counts as a position.
    writeTemplate("list.htm", "<html>\n<h1><WKX_BULLETIN_TITLE></h1>\n<WKX_REPEAT><a href=\"<WKX_BULLETINSTORY_HREF>\">"
                              "<WKX_BULLETINSTORY_TITLE></a>\n</WKX_REPEAT></html>\n");
    wkx->BulletinStoryTemplate = "bstory.htm";
    wkx->BulletinStoryDestination = "news/stories/bstory?.htm";
    wkx->BulletinListTemplate = "list.htm";
    wkx->BulletinListDestination = "news/bulletin.htm";
    // A feed belongs to no single story, so both codes become 0 and the name is feed00.xml.
    wkx->RSSDestinationFilename = "news/feed*?.xml";
    wkx->PublishedBaseLocation = "http://radio.example/";
    wkx->RSSFeed().Title = "Radio news";
    wkx->RSSFeed().Description = "The latest bulletin";
    wkx->RSSFeed().SiteURL = "http://radio.example/";

    const QStringList before = temporaryAudio();
    const QString result = wkx->GenerateBulletin(bulletin);
    // The call returns the full path of the list page, while LastPublishedBulletin keeps the name
    // relative to the preparation folder.
    EXPECT_EQ(result, wkx->PreparationPath() + "/news/bulletin.htm");
    EXPECT_EQ(wkx->LastPublishedBulletin(), "news/bulletin.htm");
    EXPECT_EQ(preparedFiles(), QStringList({"news/bulletin.htm", "news/feed00.xml", "news/stories/bstory2-001.jpg",
                                            "news/stories/bstory2-001.mp3", "news/stories/bstory2-002.mp3",
                                            "news/stories/bstory2.htm", "news/stories/bstory3.htm"}));
    // Links are relative to the list page: from news/bulletin.htm the story in news/stories is
    // "stories/bstory2.htm". The apostrophe in the title is escaped.
    EXPECT_TRUE(prepared("news/bulletin.htm")
                    .contains("<h1>Six o&#39;clock news</h1>\n<a href=\"stories/bstory2.htm\">First</a>\n"
                              "<a href=\"stories/bstory3.htm\">Second</a>\n</html>"))
        << prepared("news/bulletin.htm").toStdString();
    // The page and its audio share a folder, so these links are bare file names.
    EXPECT_TRUE(prepared("news/stories/bstory2.htm")
                    .contains("<h1>First</h1><a href=\"bstory2-001.mp3\"></a><a href=\"bstory2-002.mp3\"></a>"));
    // A feed is read away from the site, so its links are absolute: the base location followed by
    // the prepared name.
    EXPECT_TRUE(prepared("news/feed00.xml").contains("http://radio.example/news/stories/bstory3.htm"));
    EXPECT_TRUE(prepared("news/feed00.xml").contains("</rdf:RDF>"));
    for (const QString &file : preparedFiles())
        EXPECT_FALSE(prepared(file).contains("<WKX_", Qt::CaseInsensitive)) << file.toStdString();

    // The cart in the publish format byte for byte, the other converted.
    const QString preparation = wkx->PreparationPath() + "/news/stories/";
    // 09001 is already in the publish format and must be copied without encoding it again, which
    // would cost quality.
    EXPECT_EQ(audiotest::readBytes(preparation + "bstory2-001.mp3"),
              audiotest::readBytes(first->HDItems()->Item(1)->FileName()));
    audiofile::AudioFormat converted;
    bool found = false;
    // The outcome comes back through the second argument, so it is checked before the type is
    // used.
    converted.ReadFromFile(preparation + "bstory2-002.mp3", found);
    ASSERT_TRUE(found);
    EXPECT_EQ(converted.FileType(), audiofile::aftMP3);
    EXPECT_EQ(temporaryAudio(), before);

    // Without a feed title no feed, and the trace says why; without a list
    // page the result is the last story page.
    wkx->Clear();
    wkx->RSSFeed().Title.clear();
    wkx->BulletinListTemplate.clear();
    // The debug level is shared by the whole program. It is raised so that the reason reaches the
    // trace, and put back right after the call so that later tests do not run with it.
    newscore::SetDebugMode(10);
    EXPECT_EQ(wkx->GenerateBulletin(bulletin), wkx->PreparationPath() + "/news/stories/bstory3.htm");
    newscore::SetDebugMode(0);
    EXPECT_FALSE(isPrepared("news/feed00.xml"));
    // The trace has one file per local day, so its name is built from the same local time the
    // program uses.
    QFile trace(services::userStateFolder() + "/DebugFiles/Brisola." + services::nowLocal().toString("yyyyMMdd") +
                ".log");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(trace.readAll()).contains("No RSS feed was prepared: the feed needs its title"));
    EXPECT_FALSE(isPrepared("news/bulletin.htm"));
    wkx->Clear();
    wkx->BulletinStoryTemplate.clear();
    // With neither a story nor a list template no page is made, and the result is just the folder
    // with a slash.
    EXPECT_EQ(wkx->GenerateBulletin(bulletin), wkx->PreparationPath() + "/");
    EXPECT_TRUE(preparedFiles().isEmpty());
}

TEST_P(cNewsWKXPages, TheShippedTemplatesMakePagesWithoutTags)
{
    const QString shipped = ql::ShippedFilesFolder() + "/HTMLDocs";
    const StoryPtr story = savedStory("Flood warning", {"09001"}, true);
    auto bulletin = newsDB().GetNewBulletin();
    bulletin->AppendItem(story);
    for (const char *name : {"storytemplate.htm", "bulletintemplate.htm", "printstory.htm", "PrintBulletin.htm"}) {
        // QFile::copy does not overwrite and returns false when the target exists, so a template
        // already in the folder would fail the test here.
        ASSERT_TRUE(QFile::copy(shipped + "/" + name, wkx->TemplatePath() + "/" + name)) << name;
    }
    const QString print = wkx->ProcessStory(story, "printstory.htm", QString(), 0, false, false);
    EXPECT_TRUE(print.contains("Flood warning"));
    // An empty destination again returns the page as text, so the print page does not appear among
    // the prepared files and is checked separately.
    const QString printBulletin = wkx->GenerateBulletinPage(bulletin, nullptr, 0, "PrintBulletin.htm", QString());
    EXPECT_TRUE(printBulletin.contains("Flood warning"));
    // Prepares the single story's page with the shipped template, in addition to the pages the
    // bulletin makes below.
    EXPECT_FALSE(wkx->GenerateIndividualStory(story, true).isEmpty());
    wkx->GenerateBulletin(bulletin);
    for (const QString &page : {print, printBulletin})
        EXPECT_FALSE(page.contains("<WKX_", Qt::CaseInsensitive)) << page.toStdString();
    for (const QString &file : preparedFiles())
        EXPECT_FALSE(prepared(file).contains("<WKX_", Qt::CaseInsensitive)) << file.toStdString();
    // Every page an HTML parser reads without a complaint.
    int pages = 0;
    for (const QString &file : preparedFiles()) {
        if (!file.endsWith(".htm"))
            continue;
        ++pages;
        QProcess lint;
        lint.start("xmllint", {"--html", "--noout", wkx->PreparationPath() + "/" + file});
        // Returns false if xmllint cannot be started or runs longer than 30 seconds, so the tool
        // has to be installed where the tests run.
        ASSERT_TRUE(lint.waitForFinished(30000));
        // The parser writes its complaints to standard error and may still exit with 0, so both
        // are checked.
        EXPECT_EQ(QString::fromUtf8(lint.readAllStandardError()), QString()) << file.toStdString();
        EXPECT_EQ(lint.exitCode(), 0) << file.toStdString();
    }
    // Without this the loop would pass even if no page had been prepared.
    EXPECT_GE(pages, 2);
}

// What libxml2's HTML parser reads at the XPath of a page file.
QString htmlTextAt(const QString &file, const QString &xpath)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--html"), QStringLiteral("--xpath"), QStringLiteral("string(%1)").arg(xpath), file});
    lint.waitForFinished(30000);
    QString text = QString::fromUtf8(lint.readAllStandardOutput());
    // Removes just the one line break that xmllint adds to its output; other white space belongs
    // to the page.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

TEST_P(cNewsWKXPages, TheFeedGivesTheHeadlinesThePagesShow)
{
    const QString shipped = ql::ShippedFilesFolder() + "/HTMLDocs";
    ASSERT_TRUE(QFile::copy(shipped + "/storytemplate.htm", wkx->TemplatePath() + "/storytemplate.htm"));
    wkx->BulletinStoryTemplate = "storytemplate.htm";
    // Each bulletin below holds one story at position 1, so its page is news/story1.htm in each
    // round.
    wkx->BulletinStoryDestination = "news/story?.htm";
    wkx->RSSDestinationFilename = "news/feed.xml";
    wkx->PublishedBaseLocation = "http://radio.example/";
    // Characters that mean something in XML, so a title written without escaping would break the
    // feed or change when read back.
    wkx->RSSFeed().Title = "<News> & more";
    wkx->RSSFeed().Description = "The latest bulletin";
    wkx->RSSFeed().SiteURL = "http://radio.example/";
    // The web title is plain text, the web body HTML (as their editors make them).
    struct Case {
        const char *title, *body, *readTitle, *readBody;
    };
    // The same characters read differently in the two fields. In a title "&amp;" is five typed
    // characters and stays so, while in a body it means "&". A script in a title is shown as text,
    // but in a body it is dropped with its content. "<5%" starts no tag in either, and control
    // characters vanish from both.
    const Case cases[] = {
        {"Rates under <5% for savers", "<p>Rates under <5% from today</p>", "Rates under <5% for savers",
         "Rates under <5% from today"},
        {"Profits x<y but a>b now", "x &lt; y and a &gt; b", "Profits x<y but a>b now", "x < y and a > b"},
        {"Fish & chips &amp; peas", "<p>Fish &amp; chips</p>", "Fish & chips &amp; peas", "Fish & chips"},
        {"Jo's \"quoted\" words", "'single' and \"double\"", "Jo's \"quoted\" words", "'single' and \"double\""},
        {"<b>bold</b> claims", "<p><b>bold</b> text</p>", "<b>bold</b> claims", "bold text"},
        {"<script>alert('x')</script>Safe title", "<script>alert(1)</script><p>Safe body</p>",
         "<script>alert('x')</script>Safe title", "Safe body"},
        {"Zoë in Αθήνα, Київ and 東京", "<p>Ünïcödé ✓</p>", "Zoë in Αθήνα, Київ and 東京", "Ünïcödé ✓"},
        {"Flood\x01 warning\x1f", "<p>Roads\x0b closed</p>", "Flood warning", "Roads closed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // The story is not saved; the bulletin is made from the object in memory.
        auto story = std::make_shared<cNewsStory>();
        story->setFullStory(true);
        story->setTitle("Story");
        story->setWebTitle(QString::fromUtf8(c.title));
        story->setWebBody(QString::fromUtf8(c.body));
        // The short and the full body hold the same text, so the feed and the page can be compared
        // whichever of the two each one uses.
        story->setWebBodyShort(QString::fromUtf8(c.body));
        auto bulletin = newsDB().GetNewBulletin();
        bulletin->AppendItem(story);
        // Without this a round that failed to write could read the feed and page of the round
        // before.
        wkx->Clear();
        wkx->GenerateBulletin(bulletin);

        pugi::xml_document feed;
        const QByteArray bytes = prepared("news/feed.xml").toUtf8();
        ASSERT_TRUE(feed.load_buffer(bytes.constData(), size_t(bytes.size()))) << bytes.constData();
        // pugixml does not interpret namespaces, so the prefix is part of the name to look for. A
        // missing child gives a null node with empty text, and the comparisons below then fail
        // without a crash.
        const auto root = feed.child("rdf:RDF");
        EXPECT_EQ(QString::fromUtf8(root.child("channel").child_value("title")), "<News> & more")
            << "the channel's title is the settings' plain text";
        // In this feed format the items stand beside the channel and not inside it.
        const auto item = root.child("item");
        const QString feedTitle = QString::fromUtf8(item.child_value("title"));
        const QString pagePath = wkx->PreparationPath() + "/news/story1.htm";
        const QString pageTitle = htmlTextAt(pagePath, "//h1");
        EXPECT_EQ(feedTitle, QString::fromUtf8(c.readTitle));
        // The feed is read with an XML parser and the page with an HTML one, so equal results show
        // that each was escaped correctly for its own format.
        EXPECT_EQ(feedTitle, pageTitle) << "the feed's headline is the page's";
        EXPECT_EQ(htmlTextAt(pagePath, "//title"), pageTitle);
        const QString feedBody = QString::fromUtf8(item.child_value("description"));
        EXPECT_EQ(feedBody, QString::fromUtf8(c.readBody));
        // simplified() trims the text and turns each run of white space into one space, which
        // removes the line breaks and indents of the template around the body.
        EXPECT_EQ(feedBody, htmlTextAt(pagePath, "//div[@class='story']").simplified());
        // Nothing of a script runs: none is written as markup.
        for (const QString &file : {QStringLiteral("news/feed.xml"), QStringLiteral("news/story1.htm")})
            EXPECT_FALSE(prepared(file).contains("<script", Qt::CaseInsensitive)) << file.toStdString();
    }
}

// Makes the tests above run once for each database engine; a TEST_P does not run until its suite
// is instantiated.
NEWSROOM_ON_BOTH_ENGINES(cNewsWKXPages);

} // namespace
