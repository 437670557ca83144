// The directory's web sites on both engines: a site stored and found again
// by any spelling of its address, another workstation seeing it, what is
// refused, the sites' categories, and an older directory without them.

#include "DirectoryFixture.h"

#include "database/Connection.h"
#include "directory/DirectoryTree.h"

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

TEST_P(DirectoryWebsitesTest, ASitesCategoryIsStoredReadAndListedByCategory)
{
    const int16_t news = dir().AddWebsiteCategory(QStringLiteral("  News agencies "));
    ASSERT_GT(news, 0) << dir().LastError().toStdString();
    const int16_t weather = dir().AddWebsiteCategory(QStringLiteral("Weather"));
    ASSERT_GT(weather, news);
    EXPECT_EQ(dir().AddWebsiteCategory(QStringLiteral("   ")), 0);
    EXPECT_EQ(dir().LastError(), "A web-site category needs a name.");
    const auto tree = dir().WebsiteCategories();
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->ChildCount(), 2);
    EXPECT_EQ(tree->SortedItem(1)->Description(), "News agencies");
    EXPECT_EQ(tree->SortedItem(2)->Description(), "Weather");
    EXPECT_EQ(dir().ContactCategories()->ChildCount(), 0) << "the contacts' tree is another";

    Website agency(QStringLiteral("https://wire.example.org"), QStringLiteral("Wire"));
    agency.setCategory(news);
    ASSERT_TRUE(dir().SaveWebsite(agency)) << dir().LastError().toStdString();
    Website forecast(QStringLiteral("https://met.example.org"), QStringLiteral("Forecast"));
    forecast.setCategory(weather);
    ASSERT_TRUE(dir().SaveWebsite(forecast));
    Website loose(QStringLiteral("https://loose.example.org"), QStringLiteral("Loose"));
    ASSERT_TRUE(dir().SaveWebsite(loose));

    auto workstation = reopen();
    ASSERT_TRUE(workstation);
    Website byReference;
    ASSERT_TRUE(workstation->FindWebsite(forecast.Reference(), byReference));
    EXPECT_EQ(byReference.Category(), weather);
    Website agencyAgain(QStringLiteral("https://wire.example.org"), QString());
    ASSERT_TRUE(workstation->FindWebsite(agencyAgain));
    EXPECT_EQ(agencyAgain.Category(), news);

    const auto titles = [&](int16_t category) {
        QStringList listed;
        for (const Website &site : workstation->Websites(category))
            listed << site.Title();
        return listed;
    };
    EXPECT_EQ(titles(news), QStringList{"Wire"});
    EXPECT_EQ(titles(weather), QStringList{"Forecast"});
    EXPECT_EQ(titles(0), (QStringList{"Forecast", "Loose", "Wire"}));

    // Moved into no category, it stays a site of the directory.
    agencyAgain.setCategory(0);
    ASSERT_TRUE(workstation->SaveWebsite(agencyAgain));
    EXPECT_TRUE(titles(news).isEmpty());
    Website moved;
    ASSERT_TRUE(dir().FindWebsite(agency.Reference(), moved));
    EXPECT_EQ(moved.Category(), 0);
}

TEST_P(DirectoryWebsitesTest, AnOlderDirectoryGetsCategoriesAndItsSitesHaveNone)
{
    // A directory as it was before sites had categories, holding one site.
    database::Connection &db = *connection();
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE \"WebsiteCategories\""))) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE \"Websites\" DROP COLUMN \"Category\"")))
        << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO \"Websites\" (\"Title\", \"Address\", \"AddressKey\") "
                                       "VALUES ('Old site', 'http://old.example.org', 'old.example.org/')")))
        << db.lastError().toStdString();

    // Opening it again brings it up to date and loses nothing.
    auto upgraded = reopen();
    ASSERT_TRUE(upgraded);
    const QList<Website> sites = upgraded->Websites();
    ASSERT_EQ(sites.size(), 1) << upgraded->LastError().toStdString();
    EXPECT_EQ(sites.first().Title(), "Old site");
    EXPECT_EQ(sites.first().Category(), 0);
    const int16_t archive = upgraded->AddWebsiteCategory(QStringLiteral("Archive"));
    ASSERT_GT(archive, 0) << upgraded->LastError().toStdString();
    Website old = sites.first();
    old.setCategory(archive);
    ASSERT_TRUE(upgraded->SaveWebsite(old)) << upgraded->LastError().toStdString();
    ASSERT_EQ(upgraded->Websites(archive).size(), 1);
}

NEWSROOM_ON_BOTH_ENGINES(DirectoryWebsitesTest);
