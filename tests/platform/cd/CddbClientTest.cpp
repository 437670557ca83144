// The disc identifier by the CDDB rule, and the disc title client against a
// server on 127.0.0.1 answering its two commands from a table.
#include "CddbTestServer.h"

#include "cd/CddbClient.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

using cdtest::CddbServer;

// Two tracks from 2 s and 302 s of a disc of 602 s.
cd::TableOfContents twoTracks()
{
    return {{150, 22650}, 45150};
}

cd::CddbClient client(const QString &server)
{
    cd::CddbClient cddb;
    cddb.ClientName = "Kelvane";
    cddb.ClientVersion = "4.1.7";
    cddb.EmailAddress = "ann@example.org";
    cddb.ServerName = server;
    return cddb;
}

TEST(CddbDiscId, FollowsTheRule)
{
    // Digit sums 2 + (3+0+2) = 7; 600 s = 0x258; two tracks.
    EXPECT_EQ(cd::CddbDiscId(twoTracks()), "07025802");
    // 99 tracks of 99 seconds apart: the digit sums go past 255.
    cd::TableOfContents many;
    int32_t sums = 0;
    for (int i = 0; i < 99; ++i) {
        many.trackStarts << 150 + i * 99 * 75;
        for (int v = 2 + i * 99; v > 0; v /= 10)
            sums += v % 10;
    }
    many.leadOut = 150 + 99 * 99 * 75;
    EXPECT_EQ(cd::CddbDiscId(many).left(2), QStringLiteral("%1").arg(sums % 255, 2, 16, QChar('0')));
    EXPECT_EQ(cd::CddbDiscId(many).right(2), "63");
    EXPECT_EQ(cd::CddbDiscId({}), "");
}

TEST(CddbClient, AddressesTheServersCgiWithTheHello)
{
    const QString host = client("cddb.example.org").CommandAddress("cddb+read+rock+07025802");
    EXPECT_EQ(host, "http://cddb.example.org/~cddb/cddb.cgi?cmd=cddb+read+rock+07025802&hello=ann+example.org+Kelvane+"
                    "4.1.7&proto=6");
    EXPECT_TRUE(client("https://titles.example.org/cgi")
                    .CommandAddress("x")
                    .startsWith("https://titles.example.org/cgi?cmd=x&"));
}

TEST(CddbClient, ReadsTheFirstMatch)
{
    CddbServer server(
        {{"cddb+query", "211 Found inexact matches, list follows\r\nrock 07025802 The Band / Long Album\r\n"
                        "misc 07025802 Other\r\n.\r\n"},
         {"cddb+read+rock+07025802",
          "210 rock 07025802 CD database entry follows\r\n# xmcd\r\nDTITLE=The Band / Long \r\n"
          "DTITLE=Album\r\nDYEAR=1999\r\nDGENRE=Rock\r\nTTITLE0=One / Two\r\nTTITLE1=Th\x01ree\r\n"
          "TTITLE1= and more\r\n.\r\n"}},
        2);
    cd::CddbClient cddb = client(server.address());
    const QString id = cddb.GetDiscID(twoTracks());
    EXPECT_EQ(cddb.QueryDisc(id), 2) << cddb.LastError().toStdString();
    EXPECT_EQ(cddb.Album().Artist, "The Band");
    EXPECT_EQ(cddb.Album().Title, "Long Album");
    EXPECT_EQ(cddb.Album().Year, "1999");
    EXPECT_EQ(cddb.Album().Genre, "Rock");
    EXPECT_EQ(cddb.Album().TrackCount, 2);
    EXPECT_EQ(cddb.Album().TrackTitle(1), "One / Two");
    EXPECT_EQ(cddb.Album().TrackTitle(2), "Three and more");
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests()[0].contains(
        "cmd=cddb+query+07025802+2+150+22650+602&hello=ann+example.org+Kelvane+4.1.7&proto=6"))
        << server.requests()[0].toStdString();
}

TEST(CddbClient, NoMatchAndNoServerGiveNone)
{
    {
        CddbServer server({{"cddb+query", "202 No match for disc ID 07025802.\r\n"}}, 1);
        cd::CddbClient cddb = client(server.address());
        EXPECT_EQ(cddb.QueryDisc(cddb.GetDiscID(twoTracks())), 0);
        EXPECT_TRUE(cddb.LastError().isEmpty());
    }
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    cd::CddbClient cddb = client(QStringLiteral("http://127.0.0.1:%1/cgi").arg(port));
    EXPECT_EQ(cddb.QueryDisc(cddb.GetDiscID(twoTracks())), 0);
    EXPECT_FALSE(cddb.LastError().isEmpty());
}

} // namespace
