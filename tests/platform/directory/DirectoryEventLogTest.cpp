// The directory's event log on both engines, the password check that logs
// nobody in, and the profile's default directory.

#include "DirectoryFixture.h"

#include "directory/Applications.h"
#include "directory/DirectoryConfiguration.h"
#include "directory/SystemAccount.h"

#include "config/ProfileLocations.h"
#include "services/Clock.h"

#include "ScopedConfigFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimeZone>
#include <functional>

using directory::LoginResult;

// Writes entries to the directory's event log and reads them back by time span and by application.
// Each entry takes the login name from whoever is logged in when it is written, so the order of
// logins, logouts and writes decides what the tests expect. A password check shares its rules with
// a login but must neither log anyone in nor raise the login event. The test of local days
// replaces the process-wide clock and has to put the old one back. Opening a profile's default
// directory is tested without the fixture, as it makes its own database in a folder.
class DirectoryEventLogTest : public DirectoryFixture {};

TEST_P(DirectoryEventLogTest, EntriesKeepEveryFieldAndTheUserOfTheMoment)
{
    // The second of margin here and on the end time keeps the entries inside the span even if
    // their stored times are coarser than the clock.
    const QDateTime before = services::nowUtc().addSecs(-1);
    auto &log = dir().EventLog();
    // A write returns the new entry's number, which is above 0 on success. Nobody is logged in
    // yet, so this entry must have an empty login name.
    EXPECT_GT(log.LogProgramStart(directory::kNewsApplication, "Kelvane"), 0) << log.LastError().toStdString();

    auto ann = newUser("ann");
    ASSERT_TRUE(dir().SetPassword(*ann, "pass word"));
    ASSERT_EQ(dir().LoginWithPassword("ann", "pass word", directory::kNewsApplication, "Kelvane"),
              LoginResult::LoggedIn);
    // A note longer than the log keeps is cut, never refused.
    const QString longNotes(3000, QLatin1Char('n'));
    EXPECT_GT(log.WriteEntry(2, 15, "Audio Settings Changed", longNotes, 1, 0), 0) << log.LastError().toStdString();
    // The quote and the semicolon must come back unchanged, which shows that notes are handled as
    // data and not as part of a statement.
    EXPECT_GT(log.WriteEntry(directory::kNewsApplication, 7, "Open failed", "O'Brien; DROP", 0), 0);
    dir().LogoutUser();
    EXPECT_GT(log.LogProgramEnd(directory::kNewsApplication, "Kelvane"), 0);
    const QDateTime after = services::nowUtc().addSecs(1);

    QList<directory::DirectoryEvent> events;
    ASSERT_TRUE(log.ReadEvents(before, after, 0, &events)) << log.LastError().toStdString();
    // Setting ann up wrote the directory's own entries (DirectoryRightsTest).
    ASSERT_EQ(events.size(), 6);
    EXPECT_EQ(events[1].ActionText, "User Created");
    EXPECT_EQ(events[2].ActionText, "Password Changed");
    // With the two set-up entries removed, the four written by the test itself stand at indexes 0
    // to 3.
    events.remove(1, 2);
    const auto &start = events[0];
    EXPECT_EQ(start.ApplicationCode, 16);
    EXPECT_EQ(start.ActionNumber, directory::kProgramStartAction);
    EXPECT_TRUE(start.SystemEvent);
    EXPECT_EQ(start.Result, 1);
    EXPECT_EQ(start.LoginName, "");
    // The computer name is kept to at most 64 characters, so the expected name is cut the same
    // way.
    EXPECT_EQ(start.ComputerName, QSysInfo::machineHostName().left(64));
    EXPECT_EQ(start.SystemLogin, directory::SystemAccount::Current());
    EXPECT_GE(start.Time, before);
    EXPECT_LE(start.Time, after);

    EXPECT_EQ(events[1].LoginName, "ann");
    EXPECT_EQ(events[1].ApplicationCode, 2);
    EXPECT_EQ(events[1].ActionNumber, 15);
    EXPECT_EQ(events[1].ActionText, "Audio Settings Changed");
    EXPECT_EQ(events[1].Notes.size(), 1024);
    EXPECT_FALSE(events[1].SystemEvent);
    EXPECT_EQ(events[2].Notes, "O'Brien; DROP");
    EXPECT_EQ(events[2].Result, 0);
    EXPECT_EQ(events[3].ActionNumber, directory::kProgramEndAction);
    EXPECT_EQ(events[3].LoginName, "");
    EXPECT_LT(events[0].EntryNumber, events[3].EntryNumber);

    // One application's entries, and a span that holds none.
    ASSERT_TRUE(log.ReadEvents(before, after, 2, &events));
    EXPECT_EQ(events.size(), 1);
    ASSERT_TRUE(log.ReadEvents(before.addDays(-2), before.addDays(-1), 0, &events));
    EXPECT_TRUE(events.isEmpty());
}

TEST_P(DirectoryEventLogTest, ThePasswordCheckLogsNobodyIn)
{
    auto ann = newUser("ann");
    ASSERT_TRUE(dir().SetPassword(*ann, "right"));
    auto bob = newUser("bob");
    ASSERT_TRUE(dir().SetPassword(*bob, "bobs"));
    // The password is set before bob is disabled, so his refusal below comes from the disabled
    // state and not from a missing password.
    bob->setDisabled(true);
    ASSERT_TRUE(dir().SaveUser(*bob));
    int logins = 0;
    // Declared after the counter, so it is destroyed first and ends the connection before the
    // counter the handler refers to is gone.
    QObject context;
    QObject::connect(&dir(), &directory::Directory::ContactLogin, &context, [&] { ++logins; });

    struct Case {
        const char *name;
        const char *password;
        LoginResult expected;
    };
    for (const Case &c : {Case{"ann", "right", LoginResult::LoggedIn}, Case{"ANN", "right", LoginResult::LoggedIn},
                          Case{"ann", "wrong", LoginResult::Refused}, Case{"ann", "", LoginResult::Refused},
                          Case{"nobody", "right", LoginResult::Refused}, Case{"bob", "bobs", LoginResult::Refused}})
        EXPECT_EQ(dir().CheckPassword(c.name, c.password), c.expected) << c.name << "/" << c.password;
    EXPECT_FALSE(dir().IsLoggedIn());
    EXPECT_EQ(logins, 0);
}

TEST_P(DirectoryEventLogTest, LocalDaysAndActionListsOfOneProgram)
{
    // A station an hour east of UTC: the local day of 5 March runs from
    // 4 March 23:00 to 5 March 22:59:59 UTC.
    auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 3, 4), QTime(22, 59, 59), QTimeZone::utc()),
                                                       QTimeZone(3600));
    const std::shared_ptr<services::Clock> previous = services::installClock(clock);
    // The pointer owns nothing: it needs some non-null value for its deleter to run, and this
    // serves as one. The deleter puts the old clock back on every way out, including the early
    // return of a failed ASSERT, so later tests do not get the fake time.
    const std::unique_ptr<void, std::function<void(void *)>> restore(this, [previous](void *) {
        services::installClock(previous);
    });
    auto &log = dir().EventLog();
    // In local time, one hour ahead, these are 4 March 23:59:59, then 5 March 00:00, 13:00 and
    // 23:59:59, and 6 March 00:00. The first and last lie just outside the day asked for.
    const QList<QTime> times{QTime(22, 59, 59), QTime(23, 0, 0), QTime(12, 0), QTime(22, 59, 59), QTime(23, 0, 0)};
    const QList<QDate> days{QDate(2026, 3, 4), QDate(2026, 3, 4), QDate(2026, 3, 5), QDate(2026, 3, 5),
                            QDate(2026, 3, 5)};
    for (int i = 0; i < times.size(); ++i) {
        clock->setNowUtc(QDateTime(days[i], times[i], QTimeZone::utc()));
        // The index spreads the entries: the applications are 16, 2, 16, 2, 16 and the actions 10,
        // 11, 12, 10, 11.
        ASSERT_GT(log.WriteEntry(i % 2 ? 2 : 16, 10 + i % 3, QStringLiteral("Action %1").arg(i % 3), "", 1), 0);
    }
    // Days are counted from 30 December 1899, which makes 5 March 2026 day 46086.
    const int32_t day = int32_t(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 5)));
    QList<directory::DirectoryEvent> events;
    // The end of the day is the largest float below 86400 seconds. The record is in local time,
    // while the events come back in UTC.
    ASSERT_TRUE(log.ReadEvents(directory::DateTimeRecord{day, 0.0f}, directory::DateTimeRecord{day, 86399.9921875f}, 0,
                               &events))
        << log.LastError().toStdString();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events.first().Time, QDateTime(QDate(2026, 3, 4), QTime(23, 0), QTimeZone::utc()));
    EXPECT_EQ(events.last().Time, QDateTime(QDate(2026, 3, 5), QTime(22, 59, 59), QTimeZone::utc()));
    ASSERT_TRUE(log.ReadEvents(directory::DateTimeRecord{day, 0.0f}, directory::DateTimeRecord{day, 86399.9921875f},
                               16, &events));
    // Of the three entries in the day, only the one at 12:00 UTC was written for application 16.
    EXPECT_EQ(events.size(), 1);

    // Each number and text once, by text; all programs together have none.
    QList<directory::DirectoryAction> actions;
    ASSERT_TRUE(log.ReadActionList(16, &actions)) << log.LastError().toStdString();
    // These were written in the order 10, 12, 11, so the expected order shows the sorting. The
    // list is not bound to a day: actions 10 and 11 come from the entries outside it.
    EXPECT_EQ(actions, (QList<directory::DirectoryAction>{{10, "Action 0"}, {11, "Action 1"}, {12, "Action 2"}}));
    ASSERT_TRUE(log.ReadActionList(2, &actions));
    EXPECT_EQ(actions, (QList<directory::DirectoryAction>{{10, "Action 0"}, {11, "Action 1"}}));
    // Application 0 means all applications when events are read, but here it gives an empty list.
    ASSERT_TRUE(log.ReadActionList(0, &actions));
    EXPECT_TRUE(actions.isEmpty());
}

NEWSROOM_ON_BOTH_ENGINES(DirectoryEventLogTest);

TEST(DirectoryConfiguration, TheDefaultDirectoryIsTheProfilesFolder)
{
    // Has to live until the end of the test, because the directory's folder is placed under its
    // path.
    testsupport::ScopedConfigFolders folders;
    QString error;
    // No location: nothing opens, and the reason says so.
    EXPECT_FALSE(directory::DirectoryConfiguration::ForProfile("Profile1").OpenDefault(&error));
    EXPECT_TRUE(error.contains("Profile1")) << error.toStdString();

    const QString folder = folders.path() + "/data/Directory";
    ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plDirectoryFolder, folder));
    const auto configuration = directory::DirectoryConfiguration::ForProfile("Profile1");
    EXPECT_FALSE(configuration.Address().isServer());
    auto opened = configuration.OpenDefault(&error);
    ASSERT_TRUE(opened) << error.toStdString();
    // Opening creates the database file in the profile's folder, and the new directory starts
    // without users.
    EXPECT_TRUE(QFileInfo::exists(folder + "/Directory.sqlite"));
    EXPECT_TRUE(opened->Users().isEmpty());

    // A relative folder or an invalid profile name is no location.
    ASSERT_TRUE(config::SetProfileLocation("Profile2", config::plDirectoryFolder, "relative/dir"));
    EXPECT_FALSE(directory::DirectoryConfiguration::ForProfile("Profile2").IsConfigured());
    // Profile1 does have a valid folder by now, so this answer can only come from the name.
    EXPECT_FALSE(directory::DirectoryConfiguration::ForProfile("../Profile1").IsConfigured());
}
