// The database-wide settings on both engines: the catalogue's defaults, the
// stored forms, one bad row not stopping the load, the save as one
// transaction, the change stamp between workstations in zones east and west
// of UTC, and passwords kept sealed with the site key.

#include "NewsDBSettingsFixture.h"

#include "newscore/EngineDebugMode.h"
#include "newscore/publisher/cNewsWKX.h"

#include "config/RegistryUtility.h"
#include "services/ConfigRoot.h"

#include <QFile>

using newscore::cNewsDBSettings;

// Drives the settings from both ends: LoadSettings and SaveSettings on one side, the raw
// "Settings" rows on the other, written with put and read back as Item=value text by rows. A
// second workstation, opened on the same database, shows what a save makes visible to others. The
// collected messages tell whether a value was refused aloud or replaced quietly. Order matters
// throughout, because the held values, the rows and the clock carry over from one step of a test
// to the next.
class cNewsDBSettingsTest : public NewsDBSettingsFixture {};

// A value equal to its default gets no row, so saving right after loading an empty table adds
// nothing but the change stamp, which is written because SaveSettings is passed true.
TEST_P(cNewsDBSettingsTest, EmptyTableGivesTheDefaultsAndSavingThemLeavesOnlyTheStamp)
{
    ASSERT_TRUE(settings().LoadSettings());
    cNewsDBSettings &s = settings();
    EXPECT_EQ(s.ReadWordsPerMinute(), 200);
    EXPECT_EQ(s.StoryBodyFont().Name, "Tahoma");
    EXPECT_EQ(s.StoryBodyFont().Size, 3);
    EXPECT_EQ(s.StoryBodyFont().Colour, 0);
    EXPECT_EQ(s.StoryBodyFont().Bold, 0);
    EXPECT_EQ(s.StoryHighlightFont().Name, "Tahoma");
    // Red sits in the low byte of a stored colour: 255 is 0x0000FF here and comes out as #ff0000
    // in the style sheet.
    EXPECT_EQ(s.StoryHighlightFont().Colour, 255);
    EXPECT_EQ(s.StoryHighlightFont().Bold, 1);
    EXPECT_EQ(s.AlterAudioRangeStart(), 9001);
    EXPECT_EQ(s.AlterAudioRangeEnd(), 9999);
    EXPECT_EQ(s.CaptureAudioRangeStart(), 0);
    EXPECT_EQ(s.ArchiveAudioRangeStart(), 9900);
    EXPECT_EQ(s.ArchiveAudioRangeEnd(), 9999);
    EXPECT_EQ(s.MaxImages(), 3);
    EXPECT_EQ(s.ImageWidth(), 800);
    EXPECT_EQ(s.ImageHeight(), 600);
    EXPECT_EQ(s.ImageBackColour(), 16777215);
    EXPECT_EQ(s.TwitterPostField(), 2);
    EXPECT_TRUE(s.UpdateStoriesWithAudioChanges());
    EXPECT_TRUE(s.SoundExTitle());
    EXPECT_FALSE(s.SoundExBody());
    EXPECT_FALSE(s.TwitterEnabled());
    EXPECT_TRUE(s.EmailPassword().isEmpty());
    newscore::cNewsWKX &wkx = *newsDB().WKX();
    EXPECT_EQ(wkx.DestinationType(), newscore::sotftp);
    EXPECT_EQ(wkx.Portnumber(), 21);
    EXPECT_EQ(wkx.IndividualStoryDestination, "news/story*.htm");
    EXPECT_EQ(wkx.RSSFeed().SiteURL, "http://");
    EXPECT_TRUE(wkx.PublishAudio);
    EXPECT_EQ(wkx.TemplatePath(), address().location + "/HTMLDocs");
    // The load has to leave a preparation folder that exists on disk, not just a path.
    EXPECT_TRUE(QFile::exists(wkx.PreparationPath()));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    ASSERT_TRUE(settings().SaveSettings(true));
    // The stamp is held in UTC to the second, as the trailing Z shows, so its text does not depend
    // on the workstation's zone.
    EXPECT_EQ(rows(), QStringList{"Settings.LastChanged=2024-03-05T14:07:09Z"});
}

TEST_P(cNewsDBSettingsTest, StoredFormsAndABadRowFallingBackToItsDefault)
{
    // The getters return different types; read widens each to qint64 so that one table can hold
    // them all, with true compared as 1. The last field says whether the load must show a message.
    struct Case {
        const char *key;
        const char *stored;
        std::function<qint64(cNewsDBSettings &)> read;
        qint64 expected;
        bool reported;
    };
    const auto wpm = [](cNewsDBSettings &s) { return qint64(s.ReadWordsPerMinute()); };
    const auto email = [](cNewsDBSettings &s) { return qint64(s.EmailEnabled()); };
    const auto twitter = [](cNewsDBSettings &s) { return qint64(s.TwitterEnabled()); };
    const auto maxImages = [](cNewsDBSettings &s) { return qint64(s.MaxImages()); };
    const auto width = [](cNewsDBSettings &s) { return qint64(s.ImageWidth()); };
    const auto postField = [](cNewsDBSettings &s) { return qint64(s.TwitterPostField()); };
    // Three kinds of reading are covered. Lenient numbers take the leading digits and otherwise
    // give 0 without a message, so "4 pictures" is 4 and "wide" is 0, not the default 800. Strict
    // numbers and Booleans fall back to their default and report it, so "fast" gives 200.
    const Case cases[] = {
        {"Email.Enabled", "True", email, 0, false}, // a flag reads its leading number
        {"Email.Enabled", "-1", email, 1, false},
        {"Twitter.Enabled", "tRUE", twitter, 1, false}, // a Boolean reads the words
        {"Twitter.Enabled", "-1", twitter, 1, false},
        {"Twitter.Enabled", "maybe", twitter, 0, true}, // ... and nothing else: the default
        {"Stories.ReadWordsPerMinute", " 180 ", wpm, 180, false},
        {"Stories.ReadWordsPerMinute", "180.5", wpm, 180, false}, // halves to even
        {"Stories.ReadWordsPerMinute", "fast", wpm, 200, true},
        {"Stories.ReadWordsPerMinute", "70000", wpm, 200, true}, // outside an Integer
        {"Stories.MaxImages", "4 pictures", maxImages, 4, false},
        {"Stories.ImageWidth", "wide", width, 0, false},
        {"Twitter.PostField", "7", postField, 7, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // Without this the row of the previous case would still be there and could supply the
        // value or the message being tested.
        ASSERT_TRUE(db().exec(R"(DELETE FROM "Settings")"));
        put(c.key, c.stored);
        put("Stories.NormalFont", "Verdana"); // a row after the bad one still loads
        m_answerer->clear();
        ASSERT_TRUE(settings().LoadSettings());
        EXPECT_EQ(c.read(settings()), c.expected);
        EXPECT_EQ(settings().StoryBodyFont().Name, "Verdana");
        const QStringList shown = messages();
        EXPECT_EQ(!shown.isEmpty(), c.reported) << shown.join('\n').toStdString();
        if (c.reported) {
            EXPECT_TRUE(shown.first().contains(c.key));
        }
    }

    // This relies on the last case of the table having left 7 in the settings. The setter ignores
    // 5 and -1 and keeps the held value, although a load accepts a stored 7.
    settings().setTwitterPostField(5);
    settings().setTwitterPostField(-1);
    EXPECT_EQ(settings().TwitterPostField(), 7);
    settings().setTwitterPostField(4);
    EXPECT_EQ(settings().TwitterPostField(), 4);

    // Silent mode reports nothing, yet still falls back.
    ASSERT_TRUE(db().exec(R"(DELETE FROM "Settings")"));
    put("Stories.ReadWordsPerMinute", "fast");
    newsDB().setSilentMode(true);
    m_answerer->clear();
    ASSERT_TRUE(settings().LoadSettings());
    EXPECT_EQ(settings().ReadWordsPerMinute(), 200);
    EXPECT_TRUE(messages().isEmpty());
}

// Zero is a real value here, since these two defaults are 255 and 1. A save that took zero to mean
// "not set" would write no rows, and the next load would bring back red and bold.
TEST_P(cNewsDBSettingsTest, HighlightFontBlackAndNotBoldSurvivesASaveAndALoad)
{
    ASSERT_TRUE(settings().LoadSettings());
    settings().StoryHighlightFont().Colour = 0;
    settings().StoryHighlightFont().Bold = 0;
    // Passing false leaves the change stamp out, so the two altered items are the only rows
    // expected.
    ASSERT_TRUE(settings().SaveSettings(false));
    EXPECT_EQ(rows(), (QStringList{"Stories.HighLightBold=0", "Stories.HighLightTextColour=0"}));
    auto other = otherWorkstation();
    ASSERT_TRUE(other->Settings()->LoadSettings());
    EXPECT_EQ(other->Settings()->StoryHighlightFont().Colour, 0);
    EXPECT_EQ(other->Settings()->StoryHighlightFont().Bold, 0);
}

TEST_P(cNewsDBSettingsTest, AFailedRowRollsTheWholeSaveBack)
{
    ASSERT_TRUE(settings().LoadSettings());
    put("Stories.NormalFont", "Verdana");
    // The database refuses one row, as a dropped connection or a full disk would.
    if (isServer()) {
        // Only the one item is refused, so other rows can be written before the failure. RETURN
        // NEW matters: a BEFORE row trigger that returned null would silently skip the row.
        ASSERT_TRUE(db().exec(
            R"(CREATE FUNCTION refuse_prefix() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN IF NEW."Item" = 'Twitter.Prefix' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$)"))
            << db().lastError().toStdString();
        ASSERT_TRUE(db().exec(R"(CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON "Settings"
            FOR EACH ROW EXECUTE FUNCTION refuse_prefix())"));
    } else {
        // ABORT undoes only the failing statement and leaves the transaction open in SQLite, so
        // rows written earlier disappear only if the save itself rolls back.
        ASSERT_TRUE(db().exec(R"(CREATE TRIGGER refuse BEFORE INSERT ON "Settings"
            WHEN NEW."Item" = 'Twitter.Prefix' BEGIN SELECT RAISE(ABORT, 'refused'); END)"))
            << db().lastError().toStdString();
    }
    settings().StoryBodyFont().Name = "Arial";
    settings().setReadWordsPerMinute(150);
    settings().setTwitterPrefix("BREAKING: ");
    EXPECT_FALSE(settings().SaveSettings(true));
    // Verdana was put in after the load, and the save tried to replace it with Arial. Finding it
    // alone proves that the font, the reading speed and the stamp were all undone.
    EXPECT_EQ(rows(), QStringList{"Stories.NormalFont=Verdana"});
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("Twitter.Prefix")) << messages().first().toStdString();
}

TEST_P(cNewsDBSettingsTest, ChangeStampSeenOnceByTheOtherWorkstationEastAndWestOfUtc)
{
    for (const int offsetHours : {-8, 10}) {
        SCOPED_TRACE(offsetHours);
        ASSERT_TRUE(db().exec(R"(DELETE FROM "Settings")"));
        m_clock->setZone(QTimeZone(offsetHours * 3600));
        auto other = otherWorkstation();
        ASSERT_TRUE(settings().LoadSettings());
        ASSERT_TRUE(other->Settings()->LoadSettings());
        EXPECT_FALSE(settings().CheckSettingsUpdated());

        // Stamps have a resolution of one second, so the clock moves on before each save to make
        // the new stamp differ from the last.
        m_clock->setNowUtc(m_clock->nowUtc().addSecs(60));
        ASSERT_TRUE(other->Settings()->SaveSettings(true));
        EXPECT_FALSE(other->Settings()->CheckSettingsUpdated()) << "its own save";
        // Asking uses the answer up: the first check reports the other workstation's stamp and
        // remembers it, so the second finds nothing new.
        EXPECT_TRUE(settings().CheckSettingsUpdated());
        EXPECT_FALSE(settings().CheckSettingsUpdated());

        m_clock->setNowUtc(m_clock->nowUtc().addSecs(60));
        ASSERT_TRUE(settings().SaveSettings(true));
        EXPECT_FALSE(settings().CheckSettingsUpdated());
        EXPECT_TRUE(other->Settings()->CheckSettingsUpdated());

        // With the prompt off nothing is offered; switched on, the stamp is.
        m_clock->setNowUtc(m_clock->nowUtc().addSecs(60));
        settings().setReloadSettingsPrompt(false);
        ASSERT_TRUE(other->Settings()->SaveSettings(true));
        // A check made with the prompt off must not count the stamp as seen, or the check after
        // switching it on would return false.
        EXPECT_FALSE(settings().CheckSettingsUpdated());
        settings().setReloadSettingsPrompt(true);
        EXPECT_EQ(rows().filter("ReloadSettingsPrompt"), QStringList{});
        EXPECT_TRUE(settings().CheckSettingsUpdated());
    }
}

TEST_P(cNewsDBSettingsTest, PasswordsAreSealedWithTheSiteKeyAndNeverInTheClear)
{
    ASSERT_TRUE(settings().LoadSettings());
    // Tracing is switched on around the save so that the trace file, too, can be searched for the
    // plain passwords. It is set back to 0 afterwards because the mode is not part of this test's
    // settings object.
    newscore::SetDebugMode(10);
    settings().setEmailPassword("s3cret-mail");
    newsDB().WKX()->setPassword("s3cret-ftp");
    ASSERT_TRUE(settings().SaveSettings(true)) << messages().join('\n').toStdString();
    newscore::SetDebugMode(0);

    const QStringList stored = rows();
    // Two rows are expected, one for the mail password and one for the publisher's, each starting
    // with the sb1: mark of a sealed value.
    EXPECT_EQ(stored.filter("Password=sb1:").size(), 2) << stored.join('\n').toStdString();
    EXPECT_FALSE(stored.join('\n').contains("s3cret"));
    QFile trace(services::userStateFolder() + "/DebugFiles/Brisola." + services::nowLocal().toString("yyyyMMdd") +
                ".log");
    if (trace.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(QString::fromUtf8(trace.readAll()).contains("s3cret"));
    }

    auto other = otherWorkstation();
    ASSERT_TRUE(other->Settings()->LoadSettings());
    EXPECT_EQ(other->Settings()->EmailPassword(), "s3cret-mail");
    EXPECT_EQ(other->WKX()->Password(), "s3cret-ftp");

    // A workstation without the site key is told so and leaves the rows be.
    config::RegistryUtility registry;
    const QString key = config::kMakerKey + "\\Newsroom";
    // Kept so that the key can be written back further down; the sealed rows can be opened again
    // only with the same key.
    const QString siteKey = registry.ReadString(config::RegistryRoot::LocalMachine, key, "SiteKey");
    ASSERT_FALSE(siteKey.isEmpty());
    ASSERT_TRUE(registry.DeleteValue(config::RegistryRoot::LocalMachine, key, "SiteKey"));
    m_answerer->clear();
    ASSERT_TRUE(other->Settings()->LoadSettings());
    EXPECT_TRUE(other->Settings()->EmailPassword().isEmpty());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().first().contains("no site key")) << messages().first().toStdString();
    // The password is empty in memory at this point only because it could not be opened. The save
    // must not take that for a cleared password, so the sealed texts are compared unchanged.
    ASSERT_TRUE(other->Settings()->SaveSettings(true));
    EXPECT_EQ(rows().filter("Password="), stored.filter("Password="));

    // An empty password is the default: no row.
    ASSERT_TRUE(registry.WriteString(config::RegistryRoot::LocalMachine, key, "SiteKey", siteKey));
    // Loading again with the key restored brings both passwords back, so clearing the mail
    // password removes its row and leaves just the publisher's.
    ASSERT_TRUE(settings().LoadSettings());
    settings().setEmailPassword(QString());
    ASSERT_TRUE(settings().SaveSettings(true));
    EXPECT_EQ(rows().filter("Password=").size(), 1);
}

// TEST_P bodies run only when instantiated with parameters; this supplies the engines, and
// isServer tells a test which one it has.
NEWSROOM_ON_BOTH_ENGINES(cNewsDBSettingsTest);
