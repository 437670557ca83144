// The RSS 1.0 feed writer: a feed that readers take (escaped texts and
// links, one sequence of item links, characters XML forbids left out, read
// back by a strict parser), the header's refusals, the creators, the item
// dates, a feed without items and the exact line layout.

#include "OleDates.h"

#include "newscore/publisher/cRSSWriter.h"
#include "services/Clock.h"
#include "utility/DayAndTime.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using newscore::cRSSWriter;

namespace {

// Drives cRSSWriter in the order a feed needs: CreateHeader, AddItem for each story, AppendFooter,
// with ClearRSS between feeds because a test reuses its one writer. The fixture fixes the clock
// and fills the three header values, so a test changes only what it is about. Results are judged
// by substrings and one exact text, by pugixml for the structure, and by the external xmllint
// program, through StrictReader, for well-formedness.
class cRSSWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The replaced clock is kept for TearDown. With the time fixed, lastBuildDate is "Thu, 05
        // Mar 2026 09:07:03 GMT" in each feed, which the exact layout and the comparison of two
        // whole feeds rely on.
        m_previous = services::installClock(std::make_shared<services::FakeClock>(
            QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3), Qt::UTC)));
        rss.Title = QStringLiteral("Radio News");
        rss.Description = QStringLiteral("Local news");
        rss.SiteURL = QStringLiteral("http://radio.example/");
    }
    // Puts the earlier clock back, so the fixed time does not reach tests that run later in the
    // same process.
    void TearDown() override { services::installClock(m_previous); }

    // An OLE date counts days, with the time of day as the fraction: 14:30:15 is 52215 of 86400
    // seconds, about 0.6043. The parts are taken as UTC, which matches the Z behind a written
    // time.
    double oleOf(int y, int m, int d, int h = 0, int min = 0, int s = 0)
    {
        return ql::dateTimeToOle(QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC));
    }
    QString itemWith(double date)
    {
        // ClearRSS drops the text built so far but keeps the header values: the next CreateHeader
        // succeeds without setting SiteURL again, and a missing SiteURL would make it fail.
        rss.ClearRSS();
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void. No footer follows, so the returned text serves substring checks but is not
        // a whole document.
        EXPECT_TRUE(rss.CreateHeader());
        EXPECT_TRUE(rss.AddItem(QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("http://a/"), date, {}, {}, {}, {}));
        return rss.RSSXML();
    }

    // The feed of one item, as the publisher builds it.
    QString feedOf(const QString &channelTitle, const QString &title, const QString &body, const QString &link)
    {
        // Has to be set before CreateHeader, which writes the channel title.
        rss.Title = channelTitle;
        rss.ClearRSS();
        EXPECT_TRUE(rss.CreateHeader());
        // Date 0 writes no dc:date, so two feeds made by this helper differ only where their texts
        // do.
        EXPECT_TRUE(rss.AddItem(title, body, link, 0, {}, {}, {}, {}));
        EXPECT_TRUE(rss.AppendFooter());
        return rss.RSSXML();
    }

    std::shared_ptr<services::Clock> m_previous;
    cRSSWriter rss;
};

// xmllint, which refuses any file that is not well-formed XML 1.0 (pugixml
// takes control characters as they are).
struct StrictReader {
    QString file;
    // The file is well-formed; its errors otherwise.
    bool accepts(QString *errors) const
    {
        QProcess lint;
        // With --noout the document itself is not printed; the verdict is the exit code and the
        // complaints arrive on standard error.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        // This also catches a program that could not be started, so a machine without xmllint
        // fails with a message of its own and not with one that seems to blame the feed.
        if (!lint.waitForFinished(30000)) {
            *errors = QStringLiteral("xmllint did not run: ") + lint.errorString();
            return false;
        }
        *errors = QString::fromUtf8(lint.readAllStandardError());
        // An exit code means something only after a normal exit, so a crash of xmllint must not
        // count as acceptance.
        return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
    }
    // The text at the path of local names: "item/title", "item/@about".
    QString text(const QString &path) const
    {
        QString xpath = QStringLiteral("/*[local-name()='RDF']");
        for (const QString &name : path.split(QLatin1Char('/')))
            xpath += name.startsWith(QLatin1Char('@')) ? QStringLiteral("/@*[local-name()='%1']").arg(name.mid(1))
                                                       : QStringLiteral("/*[local-name()='%1']").arg(name);
        QProcess lint;
        // string() gives the text of the first matching node, and an empty text when nothing
        // matches, so a missing element shows up as an unequal value in the caller's comparison.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(%1)").arg(xpath), file});
        lint.waitForFinished(30000);
        QString value = QString::fromUtf8(lint.readAllStandardOutput());
        // xmllint may end its output with a line break that is not part of the value; one at most
        // is taken off.
        if (value.endsWith(QLatin1Char('\n')))
            value.chop(1);
        return value;
    }
};

} // namespace

TEST_F(cRSSWriterTest, FeedWithAmpersandsParsesAndGivesTheTextsBack)
{
    rss.AuthorsNames = QStringLiteral("Ann");
    rss.AuthorsEmails = QStringLiteral("ann@radio.example");
    ASSERT_TRUE(rss.CreateHeader());
    // One name, Bob, stands against an address list that is empty and so has no entries; the
    // unequal lists make AddItem return false.
    EXPECT_FALSE(rss.AddItem(QStringLiteral("Two"), QStringLiteral("Second <b>story</b>"), QStringLiteral("http://radio.example/2"),
                             0, {}, {}, QStringLiteral("Bob"), QString()))
        << "a name without its address entry fails the item";
    // Starts over after the refused item, so the counts of two below cover just the items added
    // from here on.
    rss.ClearRSS();
    ASSERT_TRUE(rss.CreateHeader());
    // The title has a bare & and the body has &amp; inside markup, yet both must read back as
    // "Fish & chips". The body's entity therefore has to be resolved before the text is escaped
    // for XML, or a reader would see "&amp;". Names and addresses that are both empty are
    // accepted.
    ASSERT_TRUE(rss.AddItem(QStringLiteral("Fish & chips"), QStringLiteral("<p>Fish &amp; chips</p>"),
                            QStringLiteral("http://radio.example/s?a=1&b=2"), oleOf(2026, 3, 5, 8), QStringLiteral("News"),
                            QStringLiteral("food, \"prices\""), QString(), QString()));
    ASSERT_TRUE(rss.AddItem(QStringLiteral("Zoë's <b>weather</b>"), QStringLiteral("Sun & rain"),
                            QStringLiteral("http://radio.example/2"), 0, {}, {}, {}, {}));
    ASSERT_TRUE(rss.AppendFooter());
    EXPECT_EQ(rss.Status(), newscore::rwsComplete);

    pugi::xml_document doc;
    const QByteArray bytes = rss.RSSXML().toUtf8();
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        << rss.RSSXML().toStdString();
    // pugixml does not resolve namespaces: elements are found by the prefixed name as written, so
    // a changed prefix fails these lookups even if its address stays the same.
    const auto root = doc.child("rdf:RDF");
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://purl.org/rss/1.0/");
    const auto seq = root.select_nodes("channel/items/rdf:Seq");
    // Both items must share one sequence inside the channel, although the item elements themselves
    // follow after the channel.
    ASSERT_EQ(seq.size(), 1u);
    const auto lis = seq.first().node().select_nodes("rdf:li");
    ASSERT_EQ(lis.size(), 2u);
    // The parser has undone the escaping of &, so the address compares equal to the one passed in.
    // The sequence entry, rdf:about and link of an item must agree.
    EXPECT_STREQ(lis.first().node().attribute("rdf:resource").value(), "http://radio.example/s?a=1&b=2");
    const auto items = root.select_nodes("item");
    ASSERT_EQ(items.size(), 2u);
    const auto first = items.first().node();
    EXPECT_STREQ(first.attribute("rdf:about").value(), "http://radio.example/s?a=1&b=2");
    EXPECT_STREQ(first.child_value("title"), "Fish & chips");
    EXPECT_STREQ(first.child_value("description"), "Fish & chips");
    EXPECT_STREQ(first.child_value("link"), "http://radio.example/s?a=1&b=2");
    EXPECT_STREQ(first.child_value("pa:keywords"), "food, \"prices\"");
    EXPECT_STREQ(first.child_value("dc:date"), "2026-03-05T08:00:00Z");
    EXPECT_EQ(QString::fromUtf8(items[1].node().child_value("title")), QStringLiteral("Zoë's weather"));
    EXPECT_STREQ(root.child("channel").child_value("dc:creator"), "Ann (mailto:ann@radio.example)");
}

TEST_F(cRSSWriterTest, HeaderRefusesMissingValuesAndUnequalAuthorLists)
{
    rss.SiteURL.clear();
    EXPECT_FALSE(rss.CreateHeader());
    // A refused header leaves no half-written channel behind: the text stays empty and the status
    // stays rwsEmpty.
    EXPECT_TRUE(rss.RSSXML().isEmpty());
    EXPECT_EQ(rss.Status(), newscore::rwsEmpty);
    rss.SiteURL = QStringLiteral("http://radio.example/");
    // The lists are split at "|" and must have equally many entries; here two names meet one
    // address.
    rss.AuthorsNames = QStringLiteral("Ann|Bob");
    rss.AuthorsEmails = QStringLiteral("ann@radio.example");
    EXPECT_FALSE(rss.CreateHeader());
    rss.AuthorsEmails.clear();
    EXPECT_FALSE(rss.CreateHeader()) << "an empty address list has no entries";
}

TEST_F(cRSSWriterTest, WritesCreators)
{
    struct Case {
        QString names, emails, creators;
    };
    const Case cases[] = {
        {QStringLiteral("Ann|Bob"), QStringLiteral("ann@r.example|"),
         QStringLiteral("<dc:creator>Ann (mailto:ann@r.example)</dc:creator><dc:creator>Bob</dc:creator>")},
        {QStringLiteral("|"), QStringLiteral("ann@r.example|"),
         QStringLiteral("<dc:creator>mailto:ann@r.example</dc:creator><dc:creator></dc:creator>")},
        {QStringLiteral("Ann|Bob"), QStringLiteral("|"),
         QStringLiteral("<dc:creator>Ann</dc:creator><dc:creator>Bob</dc:creator>")},
        {QStringLiteral("A & B"), QStringLiteral("ab@r.example"),
         QStringLiteral("<dc:creator>A &amp; B (mailto:ab@r.example)</dc:creator>")},
    };
    for (const Case &c : cases) {
        rss.AuthorsNames = c.names;
        rss.AuthorsEmails = c.emails;
        rss.ClearRSS();
        ASSERT_TRUE(rss.CreateHeader()) << c.names.toStdString();
        // Matching from the end of lastBuildDate to the start of items makes an extra, missing or
        // reordered creator fail. This works because no ImageURL is set here; an image reference
        // would stand before <items>.
        EXPECT_TRUE(rss.RSSXML().contains(QStringLiteral(" GMT</lastBuildDate>\r\n") + c.creators + QStringLiteral("<items>")))
            << rss.RSSXML().toStdString();
    }
}

TEST_F(cRSSWriterTest, ItemDates)
{
    // Midnight has no fraction of a day and is written as a date alone; any other time, as in the
    // next check, adds the time and a Z.
    EXPECT_TRUE(itemWith(oleOf(2026, 3, 5)).contains(QStringLiteral("<dc:date>2026-03-05</dc:date>\r\n")));
    EXPECT_TRUE(itemWith(oleOf(2026, 3, 5, 14, 30, 15)).contains(QStringLiteral("<dc:date>2026-03-05T14:30:15Z</dc:date>")));
    // Zero means that the item has no date, not 30 December 1899, the day an OLE date of 0 stands
    // for.
    EXPECT_FALSE(itemWith(0).contains(QStringLiteral("dc:date")));
}

TEST_F(cRSSWriterTest, ExactLayoutOfASmallFeedAndOneWithoutItems)
{
    rss.ImageURL = QStringLiteral("http://radio.example/logo.png");
    ASSERT_TRUE(rss.CreateHeader());
    ASSERT_TRUE(rss.AddItem(QStringLiteral("One"), QStringLiteral("First"), QStringLiteral("http://radio.example/1"), 0,
                            {}, {}, {}, {}));
    ASSERT_TRUE(rss.AppendFooter());
    // An item is written in two places: its rdf:li within the channel's sequence and its item
    // element after </channel>. The image is likewise a reference inside the channel and a full
    // element outside it. Lines end in CRLF, but nothing follows </rdf:RDF>.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><rdf:RDF\r\n"
        " xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\r\n"
        " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\r\n"
        " xmlns:fr=\"urn:quenlow:newsroom:rss:further-reading\"\r\n"
        " xmlns:pa=\"urn:quenlow:newsroom:rss:keywords\"\r\n"
        " xmlns=\"http://purl.org/rss/1.0/\">\r\n"
        "<channel rdf:about=\"http://radio.example/\"><title>Radio News</title>\r\n"
        "<link>http://radio.example/</link>\r\n"
        "<description>Local news</description>\r\n"
        "<language>en-gb</language>\r\n"
        "<lastBuildDate>Thu, 05 Mar 2026 09:07:03 GMT</lastBuildDate>\r\n"
        "<image rdf:resource=\"http://radio.example/logo.png\" /><items><rdf:Seq>\r\n"
        "<rdf:li rdf:resource=\"http://radio.example/1\" />\r\n"
        "</rdf:Seq>\r\n"
        "</items>\r\n"
        "</channel><image rdf:about=\"http://radio.example/logo.png\"><title>Radio News</title>\r\n"
        "<url>http://radio.example/logo.png</url>\r\n"
        "<link>http://radio.example/</link>\r\n"
        "</image><item rdf:about=\"http://radio.example/1\"><title>One</title>\r\n"
        "<description>First</description>\r\n"
        "<link>http://radio.example/1</link>\r\n"
        "</item></rdf:RDF>");
    EXPECT_EQ(rss.RSSXML(), expected);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("news.xml"));
    ASSERT_TRUE(rss.WriteToFile(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds one CRLF more than RSSXML() returns. It is opened without QIODevice::Text, so
    // the line ends are compared as stored.
    EXPECT_EQ(written.readAll(), (expected + QStringLiteral("\r\n")).toUtf8());
    EXPECT_FALSE(rss.WriteToFile(QString()));

    // The settings' default "http://" names no picture, as an empty address.
    for (const QString &none : {QStringLiteral("http://"), QStringLiteral(" ")}) {
        rss.ClearRSS();
        rss.ImageURL = none;
        ASSERT_TRUE(rss.CreateHeader());
        EXPECT_FALSE(rss.RSSXML().contains(QStringLiteral("<image"))) << rss.RSSXML().toStdString();
    }
    rss.ClearRSS();
    rss.ImageURL.clear();
    ASSERT_TRUE(rss.CreateHeader());
    ASSERT_TRUE(rss.AppendFooter());
    // A feed without items still gets its sequence element, only empty.
    EXPECT_TRUE(rss.RSSXML().endsWith(QStringLiteral("<items><rdf:Seq>\r\n</rdf:Seq>\r\n</items>\r\n</channel></rdf:RDF>")));
    ASSERT_TRUE(rss.AppendFooter()) << "a second footer appends again";
    EXPECT_TRUE(rss.RSSXML().endsWith(QStringLiteral("</rdf:RDF></rdf:RDF>")));
    // Each footer call writes a sequence of its own besides the closing tags, so a feed that is to
    // stay well-formed takes exactly one AppendFooter.
    EXPECT_EQ(rss.RSSXML().count(QStringLiteral("<rdf:Seq>")), 2);
}

TEST_F(cRSSWriterTest, AStrictReaderTakesTheFeedWhateverItsTextsHold)
{
    // Each "^" of a case's texts stands for its forbidden characters: the
    // feed of the texts with them must be the feed of the texts without.
    const auto ucs4 = [](char32_t c) { return QString::fromUcs4(&c, 1); };
    // Above U+FFFF a character takes two QChars: U+1F31E is the pair 0xD83C 0xDF1E. Those same
    // halves appear alone in the two surrogate cases below, before an ordinary character or at the
    // end of a text. The pair has to be kept and a lone half dropped, so a filter cannot judge
    // each QChar by itself.
    const QString sun = ucs4(0x1F31E);
    struct Case {
        // Labels the case in a failure and also names its file, so it has to be usable as a file
        // name.
        const char *what;
        // The last two are what a reader must get once tags are removed and entities resolved. The
        // link needs no such field, as it is expected back with just its "^" taken out.
        QString forbidden, title, body, link, readTitle, readBody;
    };
    // Tab, U+FFFD and U+007F are allowed by XML 1.0, so they sit beside the forbidden U+FFFE and
    // U+FFFF to show that the filter takes no more than it must. The escaping case mixes both
    // jobs: "1 &lt; 2 &amp;&amp; 3" has to come back as "1 < 2 && 3" while the control character
    // behind "Jo's" disappears.
    const Case cases[] = {
        {"control characters", QStringLiteral("\x01\x08\x0b\x0c\x1f"), QStringLiteral("Flood^ warning^"),
         QStringLiteral("Roads^ closed"), QStringLiteral("http://radio.example/a^b"), QStringLiteral("Flood warning"),
         QStringLiteral("Roads closed")},
        {"a NUL", QString(QChar(0)), QStringLiteral("Fire^crews"), QStringLiteral("Out^"),
         QStringLiteral("http://radio.example/^1"), QStringLiteral("Firecrews"), QStringLiteral("Out")},
        {"a lone high surrogate", QString(QChar(0xD83C)), QStringLiteral("Storm^ ahead"), QStringLiteral("^Clear"),
         QStringLiteral("http://radio.example/2^"), QStringLiteral("Storm ahead"), QStringLiteral("Clear")},
        {"a lone low surrogate", QString(QChar(0xDF1E)), QStringLiteral("^Snow"), QStringLiteral("Ice^"),
         QStringLiteral("http://radio.example/3"), QStringLiteral("Snow"), QStringLiteral("Ice")},
        {"the two non-characters", QString(QChar(0xFFFE)) + QChar(0xFFFF), QStringLiteral("Sun ") + sun + QStringLiteral("^"),
         QStringLiteral("Tab\tkept ") + QChar(0xFFFD) + QChar(0x7F) + QStringLiteral("^"),
         QStringLiteral("http://radio.example/4"), QStringLiteral("Sun ") + sun,
         QStringLiteral("Tab\tkept ") + QChar(0xFFFD) + QChar(0x7F)},
        {"the five escaped ones", QStringLiteral("\x02"), QStringLiteral("Tom & Jerry's \"show\"^"),
         QStringLiteral("<p>1 &lt; 2 &amp;&amp; 3 &gt; 2, Jo's^ \"quote\"</p>"),
         QStringLiteral("http://radio.example/s?a=1&b='2'^"), QStringLiteral("Tom & Jerry's \"show\""),
         QStringLiteral("1 < 2 && 3 > 2, Jo's \"quote\"")},
        {"inside markup", QStringLiteral("\x03\x04"), QStringLiteral("<b>Tide^</b> tables"),
         QStringLiteral("<p>High^ water</p>"), QStringLiteral("http://radio.example/5"), QStringLiteral("Tide tables"),
         QStringLiteral("High water")},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The text is taken by value because replace() changes it in place; the case's own strings
    // must keep their "^" for the second feed.
    const auto with = [](QString text, const QString &characters) {
        return text.replace(QLatin1Char('^'), characters);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString link = with(c.link, QString());
        const QString feed = feedOf(with(QStringLiteral("Radio^ News"), c.forbidden), with(c.title, c.forbidden),
                                    with(c.body, c.forbidden), with(c.link, c.forbidden));
        const StrictReader reader{folder.filePath(QString::fromLatin1(c.what) + QStringLiteral(".xml"))};
        // Has to come before the next feedOf, since it writes whatever rss holds at the moment.
        ASSERT_TRUE(rss.WriteToFile(reader.file));
        QString errors;
        // Values read from a refused file would prove nothing, so the test stops here with
        // xmllint's own message.
        ASSERT_TRUE(reader.accepts(&errors)) << errors.toStdString();
        EXPECT_EQ(reader.text(QStringLiteral("channel/title")), QStringLiteral("Radio News"));
        EXPECT_EQ(reader.text(QStringLiteral("item/title")), c.readTitle);
        EXPECT_EQ(reader.text(QStringLiteral("item/description")), c.readBody);
        // The address stands in three places, and each must be filtered alike, or the sequence
        // would name an address that no item carries.
        EXPECT_EQ(reader.text(QStringLiteral("item/link")), link);
        EXPECT_EQ(reader.text(QStringLiteral("item/@about")), link);
        EXPECT_EQ(reader.text(QStringLiteral("channel/items/Seq/li/@resource")), link);
        // This call clears and rebuilds the text in rss, which is why the first feed was kept in a
        // string. Whole feeds can be compared because the clock is fixed and the items carry no
        // date.
        EXPECT_EQ(feed, feedOf(QStringLiteral("Radio News"), with(c.title, QString()), with(c.body, QString()), link))
            << "only the forbidden characters are left out";
    }
}
