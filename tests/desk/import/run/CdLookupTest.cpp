// The disc title lookup against a CDDB server the test runs: titles on
// their own tracks after a sort, the title lists and the genre's content,
// no match, and a server that does not answer.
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

class LookupRun : public CdRun {
public:
    explicit LookupRun(const QString &server)
    {
        ok = ok && settings().setCDDBEnabled(true) && settings().setCDDBEmail("ann@example.org") &&
             settings().setCDDBServer(server);
    }
};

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
        wizard.lvwCDTracks->sortItems(wizard.tracks.ColumnIndex("TRACK"), Qt::DescendingOrder);
        wizard.chkCDArtist->setChecked(true);
        wizard.cmdCDQueryCDDB->click();
        const char *titles[] = {"Alpha", "Zulu", "Track: 3"};
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD" + QString::number(t)), "TITLE"), titles[t - 1]);
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "ARTIST"), "The Band");
        EXPECT_TRUE(wizard.tracks.Row("CD1")->text(0).contains("AlbumName=\"Long Album\""));
        EXPECT_EQ(wizard.comboCDTitle->currentText(), "Long Album");
        EXPECT_EQ(wizard.comboCDArtist->currentText(), "The Band");
        EXPECT_EQ(wizard.comboCDContentType->currentText(), "Music");
        EXPECT_EQ(wizard.cmdCDQueryCDDB->property("Tag").toString(), "0");
    });
    EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join('\n').toStdString();
}

TEST(DiscLookup, TheSeparatorsEveryTitleHoldsBecomeThePagesSeparators)
{
    cdtest::CddbServer server({{"cddb+query", "200 rock 0d000703 The Band / Long Album\r\n"},
                               {"cddb+read+rock+0d000703",
                                "210 rock 0d000703 CD database entry follows\r\nDTITLE=The Band / Long Album\r\n"
                                "TTITLE0=Ann / Song-One\r\nTTITLE1=Bo / Two-Three\r\nTTITLE2=\r\n.\r\n"}},
                              2);
    LookupRun run(server.address());
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        wizard.cmdCDQueryCDDB->click();
        EXPECT_EQ(wizard.comboCdTitleSeparator[0]->currentText(), "-");
        EXPECT_EQ(wizard.comboCdTitleSeparator[1]->currentText(), "/");
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "TITLE"), "Three");
        EXPECT_EQ(wizard.tracks.SubItem(wizard.tracks.Row("CD2"), "ARTIST"), "Bo / Two");
    });
}

TEST(DiscLookup, NoMatchAndNoServerAreSaidOnlyWhenAsked)
{
    {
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
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    LookupRun run(QStringLiteral("http://127.0.0.1:%1/cgi").arg(port));
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        wizard.LookupDiscTitles(false);
        ASSERT_EQ(run.messages().size(), 1);
        EXPECT_TRUE(run.messages().first().startsWith("There was a problem looking up the titles of this CD: "));
        EXPECT_EQ(wizard.cmdCDQueryCDDB->property("Tag").toString(), "0");
        EXPECT_TRUE(wizard.cdGrabber->IsOpen());
    });
}

} // namespace
