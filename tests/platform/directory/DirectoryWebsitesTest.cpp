// The directory's web sites on both engines: a site stored and found again
// by any spelling of its address, another workstation seeing it, and what is
// refused.

#include "DirectoryFixture.h"

using directory::Website;

class DirectoryWebsitesTest : public DirectoryFixture {};

TEST_P(DirectoryWebsitesTest, StoredSiteIsFoundByAnySpellingOfItsAddress)
{
    Website site(QStringLiteral("http://www.Example.org/News"), QStringLiteral("Example News"));
    ASSERT_TRUE(dir().SaveWebsite(site)) << dir().LastError().toStdString();
    EXPECT_GT(site.Reference(), 0);
    Website other(QStringLiteral("https://radio.example.net/"), QStringLiteral("Radio"));
    ASSERT_TRUE(dir().SaveWebsite(other)) << dir().LastError().toStdString();
    EXPECT_NE(other.Reference(), site.Reference());

    for (const char *spelling : {"http://www.example.org/news", "www.example.org/news/", "HTTP://WWW.EXAMPLE.ORG/NEWS/",
                                 "  www.Example.org/News  "}) {
        Website visited(QString::fromUtf8(spelling), QStringLiteral("title the page gave"));
        ASSERT_TRUE(dir().FindWebsite(visited)) << spelling;
        EXPECT_EQ(visited.Reference(), site.Reference()) << spelling;
        EXPECT_EQ(visited.Title(), "Example News") << "the stored site replaces the visited one";
        EXPECT_EQ(visited.Address(), "http://www.Example.org/News");
    }

    // Another scheme is another site; so is another path.
    for (const char *address : {"https://www.example.org/news", "http://www.example.org/sport", ""}) {
        Website visited(QString::fromUtf8(address), QStringLiteral("Unknown"));
        EXPECT_FALSE(dir().FindWebsite(visited)) << address;
        EXPECT_EQ(visited.Reference(), 0);
        EXPECT_EQ(visited.Title(), "Unknown") << "a site not found is left as it was";
        EXPECT_TRUE(dir().LastError().isEmpty()) << "not finding a site is no failure";
    }

    auto workstation = reopen();
    ASSERT_TRUE(workstation);
    Website seen(QStringLiteral("https://RADIO.example.net"), QString());
    ASSERT_TRUE(workstation->FindWebsite(seen));
    EXPECT_EQ(seen.Reference(), other.Reference());
}

TEST_P(DirectoryWebsitesTest, SavingAgainWritesTheStoredSiteAndBadSitesAreRefused)
{
    Website site(QStringLiteral("http://weather.example.org"), QStringLiteral("Weather"));
    ASSERT_TRUE(dir().SaveWebsite(site));
    const int32_t reference = site.Reference();
    site.setTitle(QStringLiteral("Wetter – Météo ") + QString(300, QLatin1Char('x')));
    site.setAddress(QStringLiteral("http://weather.example.org/today"));
    ASSERT_TRUE(dir().SaveWebsite(site)) << dir().LastError().toStdString();
    EXPECT_EQ(site.Reference(), reference);
    EXPECT_EQ(site.Title().size(), 254) << "the title is cut to its stored size";

    Website found(QStringLiteral("weather.example.org/today"), QString());
    ASSERT_TRUE(dir().FindWebsite(found));
    EXPECT_EQ(found.Reference(), reference);
    EXPECT_TRUE(found.Title().startsWith(QStringLiteral("Wetter – Météo ")));
    Website old(QStringLiteral("http://weather.example.org"), QString());
    EXPECT_FALSE(dir().FindWebsite(old)) << "the old address no longer names it";

    Website empty(QStringLiteral("   "), QStringLiteral("Nothing"));
    EXPECT_FALSE(dir().SaveWebsite(empty));
    EXPECT_EQ(dir().LastError(), "A web site needs an address.");
    Website huge(QStringLiteral("http://example.org/") + QString(3000, QLatin1Char('a')), QString());
    EXPECT_FALSE(dir().SaveWebsite(huge));
    EXPECT_TRUE(dir().LastError().contains("at most")) << dir().LastError().toStdString();
    EXPECT_EQ(huge.Reference(), 0);
}

NEWSROOM_ON_BOTH_ENGINES(DirectoryWebsitesTest);
