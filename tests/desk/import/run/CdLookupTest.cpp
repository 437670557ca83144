// The disc title lookup against a CDDB server the test runs: titles on
// their own tracks after a sort, the title lists and the genre's content,
// no match, and a server that does not answer; the event log's entry of
// every lookup and the warning of a missing e-mail address.
#include "CdRun.h"
#include "CddbTestServer.h"

#include "audiostore/DarirarerSettings.h"
#include "cd/CdGrabber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using importwizardtest::CdRun;

namespace {

// Stores the lookup settings before display() builds the page, because the page decides from them
// what can be used. The writes are chained onto ok, so a fixture that already failed is left alone
// and a failed write shows in the caller's ASSERT_TRUE(run.ok).
class LookupRun : public CdRun {
public:
    explicit LookupRun(const QString &server)
    {
        ok = ok && settings().setCDDBEnabled(true) && settings().setCDDBEmail("ann@example.org") &&
             settings().setCDDBServer(server);
    }
};

// Titles must reach the rows through their keys CD1 to CD3, whatever order the list shows them in.
// The answer leaves track 3's title empty, to pin down what such a row gets.
TEST(DiscLookup, FillsEachTrackByItsNumberAfterASort)
{
    cdtest::CddbServer server({{"cddb+query", "200 rock 0d000703 The Band / Long Album\r\n"},
                               {"cddb+read+rock+0d000703",
                                "210 rock 0d000703 CD database entry follows\r\nDTITLE=The Band / Long Album\r\n"
                                "DYEAR=1999\r\nDGENRE=Rock\r\nTTITLE0=Alpha\r\nTTITLE1=Zulu\r\nTTITLE2=\r\n.\r\n"}},
                              2);
    LookupRun run(server.address());
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        EXPECT_TRUE(wizard.cmdCDQueryCDDB->isEnabled());
        // Descending order puts CD3 on top, so filling by row position would give Alpha to track 3
        // and fail the loop below.
        wizard.lvwCDTracks->sortItems(wizard.tracks.ColumnIndex("TRACK"), Qt::DescendingOrder);
        wizard.chkCDArtist->setChecked(true);
        wizard.cmdCDQueryCDDB->click();
        // TTITLE2 came back empty, so track 3 gets the filler "Track: 3". Its colon tells it from
        // the scan's own "Track 3", which shows that the lookup did write the row.
        const char *titles[] = {"Alpha", "Zulu", "Track: 3"};
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD" + QString::number(t)), "TITLE"), titles[t - 1]);
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "ARTIST"), "The Band");
        // The album is looked for as an AlbumName attribute inside the text of the row's first
        // column.
        EXPECT_TRUE(wizard.tracks.Row("CD1")->text(0).contains("AlbumName=\"Long Album\""));
        EXPECT_EQ(wizard.comboCDTitle->currentText(), "Long Album");
        EXPECT_EQ(wizard.comboCDArtist->currentText(), "The Band");
        EXPECT_EQ(wizard.comboCDContentType->currentText(), "Music");
        // The button's Tag is back at 0 once the lookup has ended; the failed lookup further down
        // expects the same.
        EXPECT_EQ(wizard.cmdCDQueryCDDB->property("Tag").toString(), "0");
    });
    EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join('\n').toStdString();
}

// Both filled titles hold a slash and a hyphen, so the page picks these two as its separators, and
// the empty third title does not prevent that.
TEST(DiscLookup, TheSeparatorsEveryTitleHoldsBecomeThePagesSeparators)
{
    cdtest::CddbServer server(
        {{"cddb+query", "200 rock 0d000703 The Band / Long Album\r\n"},
         {"cddb+read+rock+0d000703", "210 rock 0d000703 CD database entry follows\r\nDTITLE=The Band / Long Album\r\n"
                                     "TTITLE0=Ann / Song-One\r\nTTITLE1=Bo / Two-Three\r\nTTITLE2=\r\n.\r\n"}},
        2);
    LookupRun run(server.address());
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        wizard.cmdCDQueryCDDB->click();
        EXPECT_EQ(wizard.comboCdTitleSeparator[0]->currentText(), "-");
        EXPECT_EQ(wizard.comboCdTitleSeparator[1]->currentText(), "/");
        // The first separator, the hyphen, makes the cut: "Bo / Two-Three" becomes the artist "Bo
        // / Two" and the title "Three". A cut at the slash would have given "Bo" and "Two-Three".
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "TITLE"), "Three");
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "ARTIST"), "Bo / Two");
    });
}

// A silent lookup (true) keeps a missing match to itself, and one that was asked for (false)
// reports it. A server that cannot be reached is reported to the asking user as well.
TEST(DiscLookup, NoMatchAndNoServerAreSaidOnlyWhenAsked)
{
    {
        // One answer serves both lookups below, the silent one and the one asked for, hence the 2;
        // without a match no read follows the query.
        cdtest::CddbServer server({{"cddb+query", "202 No match\r\n"}}, 2);
        LookupRun run(server.address());
        ASSERT_TRUE(run.ok);
        run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
            wizard.LookupDiscTitles(true);
            EXPECT_TRUE(run.messages().isEmpty());
            wizard.LookupDiscTitles(false);
            EXPECT_EQ(run.messages(), QStringList({"There is no information available for this CD"}));
            EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD1"), "TITLE"), "Track 1");
        });
    }
    // Listening and closing again yields a local port that was free a moment ago, so the
    // connection is refused at once rather than left waiting. The number has to be read before
    // close(), as serverPort() returns 0 on a server that is not listening.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    LookupRun run(QStringLiteral("http://127.0.0.1:%1/cgi").arg(port));
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        wizard.LookupDiscTitles(false);
        ASSERT_EQ(run.messages().size(), 1);
        // Just the start is compared, because the error's own description follows it.
        EXPECT_TRUE(run.messages().first().startsWith(
            "There was a problem looking up the titles of this CD and the error's description was reported as"));
        EXPECT_EQ(wizard.cmdCDQueryCDDB->property("Tag").toString(), "0");
        // A failed lookup must leave the drive open, so the tracks can still be ripped.
        EXPECT_TRUE(wizard.cdGrabber->IsOpen());
    });
}

TEST(DiscLookup, EveryLookupIsLoggedAndAMissingAddressIsSaidEvenToTheAutomaticOne)
{
    const QString noAddress = "You must specify your email address in the CDDB Configuration";
    const std::map<QString, QString> found{
        {"cddb+query", "200 rock 0d000703 The Band / Long Album\r\n"},
        {"cddb+read+rock+0d000703", "210 rock 0d000703 CD database entry follows\r\nDTITLE=The Band / Long Album\r\n"
                                    "TTITLE0=Alpha\r\nTTITLE1=Zulu\r\nTTITLE2=\r\n.\r\n"}};
    const std::map<QString, QString> none{{"cddb+query", "202 No match\r\n"}};
    struct Case {
        const char *what;
        // False clears the e-mail setting that LookupRun has stored.
        bool address;
        const std::map<QString, QString> *answers; // null: no server asked
        // Handed to LookupDiscTitles: true for the automatic lookup, false for one the user asked
        // for.
        bool silent;
        QStringList messages;
        const char *notes;
        // 1 when titles were found, otherwise 0; it also picks the title expected on CD1.
        int result;
    };
    const Case cases[] = {
        {"no address, automatic", false, nullptr, true, {noAddress}, "No email address", 0},
        {"no address, asked for", false, nullptr, false, {noAddress}, "No email address", 0},
        {"found", true, &found, true, {}, "Long Album (The Band)", 1},
        {"not found", true, &none, true, {}, "CD not found", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The count equals the number of answers: 2 for a query and a read, 1 for a query without
        // a match, 0 where the lookup has to stop before it contacts a server.
        cdtest::CddbServer server(c.answers ? *c.answers : std::map<QString, QString>{},
                                  c.answers ? int(c.answers->size()) : 0);
        LookupRun run(server.address());
        ASSERT_TRUE(run.ok);
        if (!c.address)
            ASSERT_TRUE(run.settings().setCDDBEmail(QString()));
        run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
            wizard.LookupDiscTitles(c.silent);
            EXPECT_EQ(run.messages(), c.messages);
            EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD1"), "TITLE"), c.result ? "Alpha" : "Track 1");
        });
        // The run is new in each pass, so the entry found here belongs to this case's lookup.
        const auto entries = run.logged("CDDB Queried");
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].Notes, QString::fromLatin1(c.notes));
        EXPECT_EQ(entries[0].Result, c.result);
    }
}

TEST(DiscLookup, TheGenreMakesTheContentMusicAndChoosesItsCategory)
{
    cdtest::CddbServer server(
        {{"cddb+query", "200 rock 0d000703 The Band / Long Album\r\n"},
         {"cddb+read+rock+0d000703", "210 rock 0d000703 CD database entry follows\r\nDTITLE=The Band / Long Album\r\n"
                                     "DGENRE=Jazz;Rock\r\nTTITLE0=Alpha\r\nTTITLE1=Zulu\r\nTTITLE2=\r\n.\r\n"}},
        2);
    LookupRun run(server.address());
    ASSERT_TRUE(run.ok);
    // Blues is stored beside Rock so that the category has to be found by its name and cannot be
    // right merely by being the sole one.
    ASSERT_TRUE(run.settings().setUseCategories(true) && run.settings().SetCategoryName(7, 8, "Rock") &&
                run.settings().SetCategoryName(7, 9, "Blues"));
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        // A content other than music takes no category...
        wizard.comboCDContentType->setCurrentIndex(wizard.comboCDContentType->findText("Jingle"));
        // The handler is called directly, so the page's reaction does not depend on how the box
        // reports an index set in code.
        wizard.comboCDContentType_Click();
        ASSERT_FALSE(wizard.comboCDCategory->isEnabled());
        wizard.cmdCDQueryCDDB->click();
        // ...the genre makes it music, and its first name that is a category
        // ("Jazz" is none) chooses the category.
        EXPECT_EQ(wizard.comboCDContentType->currentText(), "Music");
        EXPECT_TRUE(wizard.comboCDCategory->isEnabled());
        // 8 is the number Rock was stored under above, carried as the data of the box's entry.
        EXPECT_EQ(wizard.comboCDCategory->currentData().toInt(), 8);
        // The choice must also reach the rows, which hold their own content type and category.
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "CONTENTTYPE"), "Music");
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "CATEGORY"), "Rock");
    });
}

} // namespace
