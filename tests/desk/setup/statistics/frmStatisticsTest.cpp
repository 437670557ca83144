/*
 * Checks the statistics window from the texts of single cells up to whole gatherings, printing and
 * failures. Most cases fill the fixture's database, directory or store, call gather() with the
 * answer to the store question, and compare the list's rows as plain strings through rows() and
 * section(). Expected counts follow from the categories and items that the fixture's SetUp files.
 * Helpers that open a directory or store set program-wide objects, so they run before the
 * gathering that reads them. Cases that replace the interaction or the printer put the former one
 * back themselves.
 */
#include "StatisticsFixture.h"

#include "RecordingSurface.h"

#include "frmMain/HTMLPrinter.h"
#include "reports/QtPrintSurface.h"
#include "setup/frmStatisticsTexts.h"

#include "services/Interaction.h"
#include "services/ScriptedInteraction.h"
#include "widgets/windows/WindowPlacement.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

using services::vbNo;
using services::vbYes;

class frmStatisticsTest : public StatisticsFixture {};
// The TEST_P cases run against each engine's database; where the engines give different rows a
// case asks isServer().
NEWSROOM_ON_BOTH_ENGINES(frmStatisticsTest);

// A plain TEST, as these functions need no database. The values sit on both sides of each change
// of unit: 1048576 bytes is still "1,024 Kb" and one byte more is "1.00 Mb", while cart sizes go
// on to Gb above 1073741824. Part of a Kb counts as a whole one, so 512 bytes gives "1 Kb".
TEST(StatisticsTexts, SizesAndCounts)
{
    const struct {
        std::function<QString(int64_t)> text;
        // 64 bits wide, because 3221225472 doesn't fit in an int.
        int64_t value;
        const char *expected;
    } cases[] = {
        {setup::DirectoryFileSizeText, 0, "Not found."},
        {setup::DirectoryFileSizeText, -1, "Not found."},
        {setup::DirectoryFileSizeText, 512, "1 Kb"},
        {setup::DirectoryFileSizeText, 1048576, "1,024 Kb"},
        {setup::DirectoryFileSizeText, 1048577, "1.00 Mb"},
        {setup::DirectoryFileSizeText, 3221225472LL, "3,072.00 Mb"},
        {setup::NewsFileSizeText, 0, " Kb"},
        {setup::NewsFileSizeText, 1048577, "1.00 Mb"},
        {setup::CartSizeText, 0, "0 Kb"},
        {setup::CartSizeText, 1048576, "1,024 Kb"},
        {setup::CartSizeText, 1073741824LL, "1,024.00 Mb"},
        {setup::CartSizeText, 1073741825LL, "1.00 Gb"},
        {setup::CartSizeText, 3221225472LL, "3.00 Gb"},
        {setup::CountText, 0, "0"},
        {setup::CountText, 1234567, "1,234,567"},
        {setup::ItemCountText, 0, ""},
        {setup::ItemCountText, 1, "1 item"},
        {setup::ItemCountText, 2, "2 items"},
        {[](int64_t n) { return setup::CategoryCountText(int(n)); }, 1, "1 category"},
        {[](int64_t n) { return setup::CategoryCountText(int(n)); }, 2, "2 categories"},
    };
    // A default-constructed QLocale is a copy of the current default. The expected commas and
    // points depend on the locale, and the default is process-wide, so it is put back after the
    // loop; EXPECT_EQ doesn't leave the function, so a mismatch still reaches that line.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    for (const auto &c : cases)
        EXPECT_EQ(c.text(c.value), QString::fromUtf8(c.expected)) << c.value;
    QLocale::setDefault(previous);
}

// Follows the window from its empty start, where printing is disabled, through two gatherings. The
// activity picture and its timer must both be off again once a gathering returns.
TEST_P(frmStatisticsTest, GathersOnRequestAndRebuildsTheListEachTime)
{
    openStore({"1"});
    setup::frmStatistics &w = open();
    EXPECT_EQ(w.lvwItems->topLevelItemCount(), 0);
    EXPECT_FALSE(w.cmdPrint->isEnabled());
    EXPECT_EQ(w.cmdGather->text(), "Gather Statistics");

    gather(vbNo);
    EXPECT_EQ(w.cmdGather->text(), "Refresh");
    EXPECT_TRUE(w.cmdGather->isEnabled());
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    EXPECT_TRUE(w.picActivity->isHidden());
    EXPECT_FALSE(w.tmrActivity->isActive());
    ASSERT_EQ(messages(), QStringList{"Do you want to include DarirArer statistics?"});

    const QStringList first = rows();
    ASSERT_GE(first.size(), 5);
    EXPECT_EQ(first.mid(0, 2), (QStringList{"*General Information :|", "Software|Orvella News (v4.1.0)"}));
    // Without a directory the section is its heading and one row.
    EXPECT_EQ(first.mid(2, 4), (QStringList{"|", "*Quenlow Directory :|", "No Directory Open|", "|"}));
    // No to the question: nothing of the store, not even an empty row.
    EXPECT_EQ(first.last(), "Total Number Bulletins|1");

    // Nothing changed in between, so equal rows show that the second gathering replaced the list;
    // rows added to the old ones would double it.
    gather(vbNo);
    EXPECT_EQ(rows(), first);
}

// The three contacts are the two users plus the one plain contact, because a user is counted as a
// contact too.
TEST_P(frmStatisticsTest, DirectorySectionCountsContactsUsersAndWebsites)
{
    openDirectory();
    // A failed ASSERT in openDirectory() only leaves that helper, so the case has to stop here
    // itself or it would go on to use a directory that isn't set.
    if (HasFatalFailure())
        return;
    open();
    gather(vbNo);
    const QString file = desk::programObjects().Directory->DatabaseConnection()->databaseName();
    EXPECT_EQ(section("Quenlow Directory :"),
              (QStringList{"*Quenlow Directory :|", "Database File name|" + file,
                           "Database File Size|" + setup::DirectoryFileSizeText(QFileInfo(file).size()),
                           "Number Contacts|3", "Number Users|2", "Current User|Jo Smith (\"jsmith\")",
                           "Number Websites|1"}));

    // The second gathering has to ask the directory again for its user; a name kept from the first
    // would still show here.
    desk::programObjects().Directory->LogoutUser();
    gather(vbNo);
    EXPECT_TRUE(section("Quenlow Directory :").contains("Current User|Not logged in"));
}

// Of the nine stories, five are in the tree: one each in 10, 11 and 30 and two in 13. The one in
// 99 and the three in 2 are left out. Under "News Stories:" Local shows 2, its own story and
// Council's, since Planning lies two levels down. Category 30 appears as "(Category 3)", its place
// among the top categories, so the omitted 20 still takes up a number.
TEST_P(frmStatisticsTest, NewsDatabaseSectionCountsEachTreesOwnItems)
{
    open();
    gather(vbNo);
    const QStringList news = section("News Database:");
    ASSERT_EQ(news.size(), 4);
    EXPECT_EQ(news[1], "Database File name|" + newsDB().DatabaseInfo()->DatabaseFileName());
    EXPECT_EQ(news[2], "Database Title|Test Station");
    // A server reports data and log sizes that vary from run to run, so only their form is
    // checked; otherwise the size is that of the database file on disk.
    if (isServer())
        EXPECT_TRUE(QRegularExpression(R"(^Database File Size\|DATA: \d+Gb \d+Mb\.  LOG: \d+Gb \d+Mb\.$)")
                        .match(news[3])
                        .hasMatch())
            << news[3].toStdString();
    else
        EXPECT_EQ(news[3], "Database File Size|" +
                               setup::NewsFileSizeText(QFileInfo(newsDB().DatabaseInfo()->DatabaseFileName()).size()));

    // Rows below the top count the stories of their own category only;
    // stories of a category in no tree are in no row and not in the total.
    const QString top = newsDB().StoryCategories()->Description();
    // Each level is indented by four more spaces, and a branch is finished before its sibling:
    // Planning, under Council, comes before Courts. The six categories leave out the tree's top
    // row, and a category with no stories has an empty count.
    EXPECT_EQ(section("Story Categories"),
              (QStringList{"*Story Categories|6 categories", top + "|", "    Local|1 item", "        Council|1 item",
                           "            Planning|2 items", "        Courts|", "    |", "    |1 item"}));
    EXPECT_EQ(section("Total Number Stories"), QStringList{"Total Number Stories|5"});
    // The audio and bulletin rows count audio items and bulletins.
    const QString audioTop = newsDB().AudioCategories()->Description();
    EXPECT_EQ(section("Audio Categories"),
              (QStringList{"*Audio Categories|2 categories", audioTop + "|", "    Music|2 items",
                           "        Jingles|1 item"}));
    const QString bulletinTop = newsDB().BulletinCategories()->Description();
    EXPECT_EQ(section("Bulletin Categories"),
              (QStringList{"*Bulletin Categories|1 category", bulletinTop + "|", "    Hourly|1 item"}));
    // A top category counts its stories and its direct sub-categories';
    // one without a description and stories is left out.
    EXPECT_EQ(section("News Stories:"), (QStringList{"*News Stories:|", "Local|2", "(Category 3)|1"}));
    EXPECT_EQ(section("News Bulletins:"), (QStringList{"*News Bulletins:|", "Total Number Bulletins|1"}));
}

// Carts 1, 2 and 5 fall in the first block and 1500 in the second. The highest cart is 2500, yet
// the third block is still labelled up to 3000. The total is 3 GB plus three short tones, which
// two decimals round to "3.00 Gb".
TEST_P(frmStatisticsTest, CartSummaryCountsAudioFilesInBlocksOfAThousand)
{
    openStore({"1", "2", "5", "1500"});
    if (HasFatalFailure())
        return;
    // A length beyond 32 bits: cart 5's file made 3 GB (sparse).
    const QString big = m_store->AudioFileOf("5");
    ASSERT_TRUE(QFile(big).resize(3LL * 1073741824));
    // Measured from the stored file rather than worked out; the other untouched carts were
    // imported from the same wav, so this size serves for each of them.
    const int64_t tone = QFileInfo(m_store->AudioFileOf("1")).size();

    open();
    gather(vbYes);
    const QStringList wall = section("Audio Wall:");
    EXPECT_EQ(wall, (QStringList{"*Audio Wall:|", "Number of Carts|2500",
                                 "File Location(s)|" + m_store->AudioStoreFolder()}));
    EXPECT_EQ(section("Cart Summary:"),
              (QStringList{"*Cart Summary:|", "Carts 1 to 1000|3    (" + setup::CartSizeText(3221225472LL + 2 * tone) + ")",
                           "Carts 1001 to 2000|1    (" + setup::CartSizeText(tone) + ")",
                           "Carts 2001 to 3000|0    (0 Kb)", "*Total|4   (3.00 Gb)"}));
    // rows() marks a row as bold by its first column alone, so the total's second column is
    // checked here.
    EXPECT_TRUE(window->lvwItems->topLevelItem(window->lvwItems->topLevelItemCount() - 1)->font(1).bold());
}

// Locations arrive as one string parted by "|". The first row carries the label and the following
// ones leave it blank, so three folders give three rows.
TEST_P(frmStatisticsTest, LocationsGiveOneRowEach)
{
    const struct {
        const char *locations;
        QStringList rows;
    } cases[] = {
        {"/srv/a|/srv/b|/srv/c", {"File Location(s)|/srv/a", "|/srv/b", "|/srv/c"}},
        {"", {"File Location(s)|(Unknown)"}},
    };
    for (const auto &c : cases) {
        // Each case gets a new window from open(), so no rows of the case before are in the list;
        // rows() then reads that same window.
        open().AddLocationRows(c.locations);
        EXPECT_EQ(rows(), c.rows) << c.locations;
    }
}

// The first column must take the wider of two measures, the longest item text in a label and the
// widest bold heading, plus 255 twips. The second column gets what is left of the list's width
// less 320 twips.
TEST_P(frmStatisticsTest, FirstColumnFitsTheLongestItemText)
{
    setup::frmStatistics &w = open();
    gather(vbNo);
    // Of the item texts, the bulletin tree's top ("All Bulletin Categories")
    // has the most characters.
    const QString longest = newsDB().BulletinCategories()->Description();
    // Pins the length that the choice of this text rests on; a changed description stops the case
    // here instead of giving a puzzling width below.
    ASSERT_EQ(longest.size(), 23);
    // Measures with a label in the list's font, which can differ from a bare text width by the
    // label's own margins.
    int expected = [&] {
        QLabel probe;
        probe.setFont(w.lvwItems->font());
        probe.setText(longest);
        probe.adjustSize();
        return probe.width();
    }();
    // A bold heading wider than that text still fits.
    int headings = 0;
    for (int r = 0; r < w.lvwItems->topLevelItemCount(); ++r)
        if (const QTreeWidgetItem *row = w.lvwItems->topLevelItem(r); row->font(0).bold())
            headings = std::max(headings, QFontMetrics(row->font(0)).horizontalAdvance(row->text(0)));
    expected = std::max(expected, headings) + ql::twips(&w, 255);
    EXPECT_EQ(w.lvwItems->columnWidth(0), expected);
    // Shows which text the window itself picked for measuring, apart from the width that came of
    // it.
    EXPECT_EQ(w.lblAutoSize->text(), longest);
    EXPECT_EQ(w.lvwItems->columnWidth(1), w.lvwItems->width() - expected - ql::twips(&w, 320));
}

namespace {

// Answers the audio store question after trying every way of closing.
class ClosingAnswerer : public services::ScriptedInteraction {
public:
    // Run inside the question, when the gathering has begun and is waiting for its answer. Left
    // empty, the class answers like its base.
    std::function<void()> atQuestion;
    int messageBox(const QString &prompt, int style, const QString &title) override
    {
        if (atQuestion)
            atQuestion();
        // The base still records the prompt and gives the queued answer, so the gathering goes on
        // as usual afterwards.
        return services::ScriptedInteraction::messageBox(prompt, style, title);
    }
};

} // namespace

// Tries close(), the Escape key and Unload() while the store question is open, then unloads for
// real once the gathering is done.
TEST_P(frmStatisticsTest, ClosingIsRefusedWhileGathering)
{
    // Created with new and kept out of the fixture's window member, because the case ends with the
    // window unloaded and its deferred deletion carried out by the last line.
    auto *w = new setup::frmStatistics();
    w->show();
    auto answerer = std::make_shared<ClosingAnswerer>();
    bool stayed = false;
    answerer->atQuestion = [&] {
        w->close();
        QTest::keyClick(w, Qt::Key_Escape);
        // False means that the unload was refused; the window must also still be visible and
        // loaded after all three attempts.
        const bool unloaded = w->Unload(desk::vbFormCode);
        stayed = !unloaded && w->isVisible() && w->Loaded();
    };
    // Queued on this answerer directly; gather() would queue it on the fixture's answerer and
    // click in the fixture's window.
    answerer->answer(vbNo);
    const auto previous = services::installInteraction(answerer);
    w->cmdGather_Click();
    // Put back before the checks, as the callback refers to this function's local variables.
    services::installInteraction(previous);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(w->cmdGather->text(), "Refresh");
    // Once gathered the window closes.
    EXPECT_TRUE(w->Unload(desk::vbFormControlMenu));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// With the table renamed, counting the bulletins fails partway through a gathering. The user must
// get exactly one message, and the button, activity picture and timer must end up as after a
// successful run.
TEST_P(frmStatisticsTest, AFailedCountIsReportedAndTheWindowIsReady)
{
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Bulletins" RENAME TO "BulletinsGone")"));
    setup::frmStatistics &w = open();
    gather(vbNo);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("There was a problem gathering the statistics")) << shown[0].toStdString();
    EXPECT_EQ(w.cmdGather->text(), "Refresh");
    EXPECT_TRUE(w.cmdGather->isEnabled());
    EXPECT_TRUE(w.picActivity->isHidden());
    EXPECT_FALSE(w.tmrActivity->isActive());
    // Gives the table its name back, so the database is left with the tables it had at the start.
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "BulletinsGone" RENAME TO "Bulletins")"));
}

// Prints twice: first to a PDF whose text is read back, then to a recording surface that fails on
// its second page. Each message must name where the printing went.
TEST_P(frmStatisticsTest, PrintsToThePrinterAndNamesItInTheMessage)
{
    setup::frmStatistics &w = open();
    gather(vbNo);
    const QString pdf = m_folder.filePath("statistics.pdf");
    // Turns the printer into a PDF writer just before use. The callback holds a reference to the
    // local path, so the seams are reset straight after printing.
    desk::printerSeams().preparePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    // A fresh answerer has no earlier boxes recorded, so messages() below holds the printing
    // message alone.
    testsupport::freshAnswerer();
    w.cmdPrint_Click();
    desk::resetPrinterSeams();
    EXPECT_EQ(messages(), QStringList{"Your Statistics have been printed on " + pdf});
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing";
    QProcess reader;
    reader.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // Cells are cut to their printed columns, so only short texts are whole.
    for (const char *expected : {"System Statistics", "Statistic", "Software", "Local"})
        EXPECT_TRUE(text.contains(expected)) << expected;

    // The page height has to be small enough for the list to run on to a second page, or the
    // failure set for page 2 wouldn't occur.
    desk::printSurfaceMaker() = [](QPrinter &) -> std::unique_ptr<desk::PrintSurface> {
        auto surface = std::make_unique<RecordingSurface>();
        surface->height = 1800;
        surface->failAtPage = 2;
        return surface;
    };
    testsupport::freshAnswerer();
    const int before = w.lvwItems->topLevelItemCount();
    w.cmdPrint_Click();
    desk::resetPrintSurfaceMaker();
    EXPECT_EQ(messages(),
              QStringList{"There was a problem printing your Statistics on Newsroom LaserThe printer ran out of paper"});
    // A printing that breaks off must leave the gathered rows in the list.
    EXPECT_EQ(w.lvwItems->topLevelItemCount(), before);
}
