// The alter and capture ranges with the caller's cart rights, and the note
// of the last captured audio on both engines.

#include "NewsDatabaseFixture.h"
#include "SystemDirectory.h"
#include "OleDates.h"

#include "newscore/database/CartRanges.h"
#include "newscore/database/SettingsTable.h"

#include "directory/Directory.h"

#include "services/Clock.h"

#include <QTemporaryDir>

using directory::Caller;
using newscore::CartRange;
using newscore::CartRangeTest;

namespace {
using testsupport::oleDate;

// The OLE date (days since 30 December 1899) of a wall-clock moment.

// The audio store's range test, noting what it was asked.
struct RecordingRangeTest {
    QStringList asked;
    CartRangeTest test()
    {
        return [this](const QString &cart, const QString &first, const QString &last) {
            asked << cart + " " + first + ".." + last;
            return newscore::AudioStoreRangeTest()(cart, first, last);
        };
    }
};

class CartRightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QString error;
        m_directory = testsupport::openDirectoryAsSystem({m_folder.path(), QString(), QStringLiteral("Directory")}, &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        withArea = make("withArea", false, 9400, 9599);
        noRights = make("noRights", false, 0, 0);
        exempt = make("exempt", true, 0, 0);
    }

    std::shared_ptr<directory::DirectoryUser> make(const QString &name, bool exempt, int32_t first, int32_t last)
    {
        auto user = m_directory->CreateUser(name);
        EXPECT_TRUE(user) << m_directory->LastError().toStdString();
        user->setCartRightsExempt(exempt);
        user->CartRights().setPersonalArea(first, last);
        EXPECT_TRUE(m_directory->SaveUser(*user));
        return m_directory->User(user->UserNumber());
    }

    std::shared_ptr<directory::DirectoryUser> withArea, noRights, exempt;

private:
    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
};

} // namespace

TEST_F(CartRightsTest, AlterRangeAsksTheCallersCartRightsFirst)
{
    struct Case {
        const char *what;
        Caller caller;
        const char *cart;
        bool answer;
        const char *asked; // what the range test was asked, "" for nothing
    };
    const Case cases[] = {
        {"user, cart in area and range", Caller::Person(withArea), "9500", true, "9500 9001..9999"},
        {"user, cart outside area", Caller::Person(withArea), "9300", false, ""},
        {"user without rights", Caller::Person(noRights), "9500", false, ""},
        {"exempt user", Caller::Person(exempt), "9500", true, "9500 9001..9999"},
        {"exempt user, outside range", Caller::Person(exempt), "8000", false, "8000 9001..9999"},
        {"not a number: cart 0 for rights", Caller::Person(withArea), "abc", false, ""},
        {"not a number, exempt", Caller::Person(exempt), "abc", false, "abc 9001..9999"},
        {"9500.5 rounds to 9500 for rights", Caller::Person(withArea), "9500.5", false, "9500.5 9001..9999"},
        {"9599.5 rounds to 9600 for rights", Caller::Person(withArea), "9599.5", false, ""},
        {"padded cart", Caller::Person(withArea), "09500", true, "09500 9001..9999"},
        {"nobody, person", Caller::Person(nullptr), "9500", false, ""},
        {"nobody, system", Caller::System(), "9500", true, "9500 9001..9999"},
        {"system with a user logged on", Caller::System(noRights), "9500", false, ""},
        {"system with an exempt user", Caller::System(exempt), "9500", true, "9500 9001..9999"},
    };
    for (const Case &c : cases) {
        RecordingRangeTest range;
        EXPECT_EQ(newscore::CanAutoAlterAudio(range.test(), c.caller, newscore::kDefaultAlterRange, c.cart), c.answer)
            << c.what;
        EXPECT_EQ(range.asked.join(";"), c.asked) << c.what;
    }
}

TEST_F(CartRightsTest, WithoutAnAudioEngineNoCartLiesInARange)
{
    for (const Caller &caller : {Caller::System(), Caller::Person(exempt)})
        EXPECT_FALSE(newscore::CanAutoAlterAudio(CartRangeTest(), caller, newscore::kDefaultAlterRange, "9500"));
    EXPECT_FALSE(newscore::AudioInCaptureAudioRange(CartRangeTest(), CartRange{2000, 2999}, "2001"));
}

TEST(CaptureRange, AskedWithTheBoundsAsTextAndNoRights)
{
    RecordingRangeTest range;
    EXPECT_TRUE(newscore::AudioInCaptureAudioRange(range.test(), newscore::kDefaultCaptureRange, "0"));
    EXPECT_FALSE(newscore::AudioInCaptureAudioRange(range.test(), newscore::kDefaultCaptureRange, "2001"));
    EXPECT_TRUE(newscore::AudioInCaptureAudioRange(range.test(), CartRange{2000, 2999}, "2999"));
    EXPECT_FALSE(newscore::AudioInCaptureAudioRange(range.test(), CartRange{2000, 2999}, "3000"));
    EXPECT_EQ(range.asked, QStringList({"0 0..0", "2001 0..0", "2999 2000..2999", "3000 2000..2999"}));
}

class LastCapturedAudioTest : public NewsDatabaseFixture {
protected:
    void SetUp() override
    {
        NewsDatabaseFixture::SetUp();
        // 14:05:09 on a workstation one hour ahead of UTC.
        m_previous = services::installClock(std::make_shared<services::FakeClock>(
            QDateTime(QDate(2024, 3, 15), QTime(13, 5, 9), Qt::UTC), QTimeZone(3600)));
    }
    void TearDown() override
    {
        services::installClock(m_previous);
        NewsDatabaseFixture::TearDown();
    }

    QString note()
    {
        return ADO_DatabaseFunctions::ReadSettingFromTableADO(c(), "Stories.LastCapturedAudio", "<none>").toString();
    }
    database::Connection *c() { return connection().get(); }

private:
    std::shared_ptr<services::Clock> m_previous;
};

TEST_P(LastCapturedAudioTest, TheNoteHoldsTheCartAndTheUtcMomentAndReadsBackInLocalTime)
{
    EXPECT_EQ(newscore::GetLastCapturedAudio(c()), "");
    EXPECT_EQ(newscore::GetLastCapturedAudioDate(c()), 0);
    EXPECT_EQ(newscore::SetLastCapturedAudio(c(), ""), 0);
    EXPECT_EQ(note(), "<none>") << "an empty cart writes nothing";

    ASSERT_EQ(newscore::SetLastCapturedAudio(c(), "2001"), 0);
    EXPECT_EQ(note(), "HDReference=2001 CapturedDateXML=2024-03-15T13:05:09");
    EXPECT_EQ(newscore::GetLastCapturedAudio(c()), "2001");
    EXPECT_DOUBLE_EQ(newscore::GetLastCapturedAudioDate(c()),
                     oleDate(QDate(2024, 3, 15), QTime(14, 5, 9)));

    // An empty cart leaves the note; a new capture replaces it whole.
    ASSERT_EQ(newscore::SetLastCapturedAudio(c(), ""), 0);
    EXPECT_EQ(newscore::GetLastCapturedAudio(c()), "2001");
    ASSERT_EQ(newscore::SetLastCapturedAudio(c(), "CD 7"), 0);
    EXPECT_EQ(newscore::GetLastCapturedAudio(c()), "CD 7");
    EXPECT_EQ(column(R"(SELECT "Item" FROM "Settings")").size(), 1);
}

TEST_P(LastCapturedAudioTest, NotesOfOtherWritersAreReadAsFarAsTheyGo)
{
    struct Case {
        const char *stored;
        const char *cart;
        bool hasDate;
    };
    const Case cases[] = {
        {"HDReference=00042 CapturedDateXML=2024-03-15T23:30:00Z", "00042", true},
        {"CapturedDateXML=2024-03-15T23:30:00", "", true},
        {"HDReference=42 CapturedDateXML=yesterday", "42", false},
        {"HDReference=42", "42", false},
    };
    for (const Case &k : cases) {
        ASSERT_EQ(ADO_DatabaseFunctions::WriteSettingToTableADO(c(), "stories.lastcapturedaudio", k.stored, ""), 0);
        EXPECT_EQ(newscore::GetLastCapturedAudio(c()), k.cart) << k.stored;
        const double expected = k.hasDate ? oleDate(QDate(2024, 3, 16), QTime(0, 30)) : 0;
        EXPECT_DOUBLE_EQ(newscore::GetLastCapturedAudioDate(c()), expected) << k.stored;
    }
}

NEWSROOM_ON_BOTH_ENGINES(LastCapturedAudioTest);
