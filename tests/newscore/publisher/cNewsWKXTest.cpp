// The publisher object: its values before a settings load, the FTP login
// kept only in the file publisher (and through a settings save and load),
// the relayed publish events with a cancel travelling back into the
// publication, publishing twice without Clear, and Clear.

#include "NewsDBSettingsFixture.h"
#include "TestEnvironment.h"

#include "newscore/publisher/cFilePublisher.h"
#include "newscore/publisher/cNewsWKX.h"

#include "audiofile/AudioFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using newscore::cNewsWKX;

// Checks cNewsWKX in three settings: as a bare object, as the member a news database hands out and
// fills from its settings, and as the relay for a publication running between two temporary
// folders. Login, paths and destination type go in through the wrapper's setters and are read from
// the object behind FilePublisher(), or the other way round, so a second copy of a value would
// show as a difference. The publishing tests judge a run by its recorded events and by the files
// left on disk.
TEST(cNewsWKX, ANewObjectHoldsNothingUntilTheSettingsLoad)
{
    cNewsWKX wkx;
    EXPECT_EQ(wkx.DestinationType(), 0);
    EXPECT_TRUE(wkx.PreparationPath().isEmpty());
    EXPECT_TRUE(wkx.DestinationLocation().isEmpty());
    EXPECT_TRUE(wkx.TemplatePath().isEmpty());
    // Compared with the file publisher's own field and not with a number, so this fixes only that
    // both agree.
    EXPECT_EQ(wkx.Portnumber(), wkx.FilePublisher()->Portnumber);
    EXPECT_TRUE(wkx.Username().isEmpty());
    EXPECT_TRUE(wkx.Password().isEmpty());
    EXPECT_TRUE(wkx.LastPublishedBulletin().isEmpty());
    EXPECT_TRUE(wkx.LastPublishedIndividualStory().isEmpty());
    EXPECT_FALSE(wkx.PublishAudio);
    EXPECT_EQ(wkx.PublishAudioFormat()->FormatString(), "type=4;rate=44100;channels=2;kbps=128");
}

TEST(cNewsWKX, TheLoginAndPathsLiveInTheFilePublisher)
{
    cNewsWKX wkx;
    wkx.setPortnumber(2121);
    wkx.setUsername("web");
    wkx.setPassword("s3cret");
    wkx.setPreparationPath("/tmp/prep");
    wkx.setDestinationLocation("ftp.example.com/www");
    wkx.setDestinationType(newscore::sotfile);
    const newscore::cFilePublisher &files = *wkx.FilePublisher();
    EXPECT_EQ(files.Portnumber, 2121);
    EXPECT_EQ(files.Username, "web");
    EXPECT_EQ(files.Password, "s3cret");
    EXPECT_EQ(files.PreparationPath, "/tmp/prep");
    EXPECT_EQ(files.DestinationLocation, "ftp.example.com/www");
    EXPECT_EQ(files.DestinationType, newscore::sotfile);
    // Written past the wrapper's setter: Username() must show the change at once, which a copy
    // kept by setUsername would not.
    wkx.FilePublisher()->Username = "changed";
    EXPECT_EQ(wkx.Username(), "changed");
}

class cNewsWKXSettings : public NewsDBSettingsFixture {};

TEST_P(cNewsWKXSettings, TheLoginSurvivesASettingsSaveAndLoad)
{
    ASSERT_TRUE(settings().LoadSettings());
    cNewsWKX &wkx = *newsDB().WKX();
    EXPECT_EQ(wkx.Portnumber(), 21);
    wkx.setPortnumber(2121);
    wkx.setUsername("web");
    wkx.setPassword("s3cret-ftp");
    ASSERT_TRUE(settings().SaveSettings(true)) << messages().join('\n').toStdString();
    // The values are read from another object after its own LoadSettings, so they must have come
    // through the stored settings; asking wkx again would pass even if nothing had been stored.
    auto other = otherWorkstation();
    ASSERT_TRUE(other->Settings()->LoadSettings());
    EXPECT_EQ(other->WKX()->Portnumber(), 2121);
    EXPECT_EQ(other->WKX()->FilePublisher()->Username, "web");
    EXPECT_EQ(other->WKX()->Password(), "s3cret-ftp");
}

NEWSROOM_ON_BOTH_ENGINES(cNewsWKXSettings);

class cNewsWKXPublishing : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshAnswerer();
        wkx.setPreparationPath(preparation.path());
        wkx.setDestinationType(newscore::sotfile);
        wkx.setDestinationLocation(site.path());
        QObject::connect(&wkx, &cNewsWKX::PublishBegin, [this] { events << "begin"; });
        QObject::connect(&wkx, &cNewsWKX::PublishStatus,
                         [this](const QString &current, const QString &) { events << "status " + current; });
        // Without a context object Qt calls the lambda directly, so cancel is written before the
        // emit returns and the reference can carry the answer back to the sender.
        QObject::connect(&wkx, &cNewsWKX::PublishProgress, [this](double, double, bool &cancel) {
            events << "progress";
            cancel = cancelUpload;
        });
        QObject::connect(&wkx, &cNewsWKX::PublishFinish,
                         [this](bool ok) { events << QStringLiteral("finish %1").arg(ok); });
        ASSERT_TRUE(wkx.FilePublisher()->WritePreparedFile("news/page.htm", "<p>Page</p>"));
    }
    QString published() const { return site.filePath("news/page.htm"); }

    QTemporaryDir preparation, site;
    // Declared after the two folders, so it is destroyed before they are removed.
    cNewsWKX wkx;
    QStringList events;
    bool cancelUpload = false;
};

TEST_F(cNewsWKXPublishing, ACancelSetInTheRelayedProgressStopsThePublication)
{
    cancelUpload = true;
    EXPECT_FALSE(wkx.PublishFiles());
    EXPECT_FALSE(QFile::exists(published()));
    // Status and progress entries may vary in number, so only a minimum and the two ends are
    // compared. The false result is formatted as 0, hence "finish 0".
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.first(), "begin");
    EXPECT_EQ(events.last(), "finish 0");
}

TEST_F(cNewsWKXPublishing, PublishingTwiceWithoutClearCopiesTwiceAndClearDeletes)
{
    ASSERT_TRUE(wkx.PublishFiles());
    // With the first copy gone, the page can be back only if the second run copied it again.
    ASSERT_TRUE(QFile::remove(published()));
    ASSERT_TRUE(wkx.PublishFiles());
    EXPECT_TRUE(QFile::exists(published()));
    EXPECT_EQ(events.filter("begin").size(), 2);
    EXPECT_EQ(events.filter("finish 1").size(), 2);

    wkx.Clear();
    EXPECT_FALSE(QFile::exists(preparation.filePath("news/page.htm")));
    EXPECT_EQ(wkx.FilePublisher()->PreparedFilesCount(), 0);
    // The copy that Clear left at the destination has to go first, or the last check would find
    // the old file.
    ASSERT_TRUE(QFile::remove(published()));
    wkx.PublishFiles();
    EXPECT_FALSE(QFile::exists(published()));
}

} // namespace
