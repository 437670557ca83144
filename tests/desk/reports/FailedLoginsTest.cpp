// Failed logins on both engines: each one in the directory's event log (the
// name tried, the workstation and the time, never the password), listed by
// the directory history window; after five in a row for a name the next
// check waits, doubling from a second to half a minute, on every
// workstation alike, until a good password.

#include "HistoryTestSupport.h"
#include "SystemDirectory.h"

#include "DatabaseFixture.h"

#include "reports/frmDirectoryHistory.h"

#include "directory/Applications.h"
#include "directory/DirectoryUser.h"
#include "services/Clock.h"
#include "services/ScriptedInteraction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QSysInfo>
#include <QTimeZone>
#include <QTreeWidget>

using directory::LoginResult;
using desk::frmDirectoryHistory;

class FailedLogins : public testdb::DatabaseFixture {
protected:
    void SetUp() override
    {
        testdb::DatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        m_previousClock = services::installClock(m_clock);
        m_previousInteraction = services::installInteraction(std::make_shared<services::ScriptedInteraction>());
        QString error;
        m_host->directory = testsupport::openDirectoryAsSystem(connection(), &error);
        ASSERT_TRUE(m_host->directory) << error.toStdString();
        auto bob = dir().CreateUser("bob", "Bob Brown");
        ASSERT_TRUE(bob);
        ASSERT_TRUE(dir().SetPassword(*bob, "bob-pw"));
        m_previousHost = ql::installMainWindowServices(m_host);
    }
    void TearDown() override
    {
        if (m_previousClock) {
            ql::installMainWindowServices(m_previousHost);
            services::installInteraction(m_previousInteraction);
            services::installClock(m_previousClock);
        }
        QLocale::setDefault(QLocale::c());
        m_host->directory.reset();
        testdb::DatabaseFixture::TearDown();
    }

    directory::Directory &dir() { return *m_host->directory; }
    // Tries the password as the login window does: a try held back is made
    // again when its wait has passed on the clock, and the waits are kept.
    LoginResult tryAfterWaiting(directory::Directory &d, const QString &name, const QString &password)
    {
        for (;;) {
            const LoginResult result = d.CheckPassword(name, password);
            if (result != LoginResult::TooSoon)
                return result;
            const int wait = d.LoginWaitSeconds(name);
            EXPECT_GT(wait, 0);
            if (wait <= 0)
                return result;
            m_waits << wait;
            // Too soon by a millisecond is still too soon.
            m_clock->advanceMs(wait * 1000 - 1);
            EXPECT_EQ(d.CheckPassword(name, password), LoginResult::TooSoon);
            m_clock->advanceMs(1);
        }
    }
    QList<int> takeWaits() { return std::exchange(m_waits, {}); }

    std::shared_ptr<services::FakeClock> m_clock = std::make_shared<services::FakeClock>(
        QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc()), QTimeZone::utc());
    std::shared_ptr<HistoryTestHost> m_host = std::make_shared<HistoryTestHost>();
    QList<int> m_waits;

private:
    std::shared_ptr<services::Clock> m_previousClock;
    std::shared_ptr<services::Interaction> m_previousInteraction;
    std::shared_ptr<ql::MainWindowServices> m_previousHost;
};

TEST_P(FailedLogins, FiveAreFreeThenEachCheckIsHeldBackLongerUntilAGoodPassword)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dir().LoginWithPassword("bob", "guess", directory::kNewsApplication, "Kelvane"),
                  LoginResult::Refused);
    // What the login window tells the person before the next try.
    EXPECT_EQ(dir().LoginWaitSeconds("bob"), 1);
    EXPECT_EQ(dir().LoginWaitSeconds("BOB"), 1) << "a name in other letters is the same name";
    // Too soon: answered at once, the password not looked at, even a good one.
    EXPECT_EQ(dir().LoginWithPassword("bob", "bob-pw", directory::kNewsApplication, "Kelvane"),
              LoginResult::TooSoon);
    EXPECT_FALSE(dir().IsLoggedIn());

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(tryAfterWaiting(dir(), "bob", "guess"), LoginResult::Refused);
    EXPECT_EQ(takeWaits(), QList<int>({1, 2, 4, 8, 16, 30, 30}));

    // Another workstation counts the same run, and its check is held back
    // too; so is the password check of a change of password.
    QString error;
    auto elsewhere = testsupport::openDirectoryAsSystem(openAnother(&error), &error);
    ASSERT_TRUE(elsewhere) << error.toStdString();
    EXPECT_EQ(elsewhere->LoginWaitSeconds("bob"), 30);
    EXPECT_EQ(tryAfterWaiting(*elsewhere, "bob", "guess"), LoginResult::Refused);
    EXPECT_EQ(takeWaits(), QList<int>{30});

    // The good password is held back too, and then ends the run.
    EXPECT_EQ(dir().LoginWithPassword("bob", "bob-pw", directory::kNewsApplication, "Kelvane"),
              LoginResult::TooSoon);
    m_clock->advanceMs(30'000);
    EXPECT_EQ(dir().LoginWithPassword("bob", "bob-pw", directory::kNewsApplication, "Kelvane"),
              LoginResult::LoggedIn);
    EXPECT_EQ(dir().LoginWaitSeconds("bob"), 0);
    dir().LogoutUser();
    EXPECT_EQ(tryAfterWaiting(dir(), "bob", "guess"), LoginResult::Refused);
    EXPECT_TRUE(takeWaits().isEmpty());

    // A name nobody has is held back just the same, so the waits tell nothing.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tryAfterWaiting(dir(), "mallory", "guess"), LoginResult::Refused);
    EXPECT_EQ(takeWaits(), QList<int>{1});
}

TEST_P(FailedLogins, EachIsListedByTheHistoryWindowWithoutThePassword)
{
    for (const char *tried : {"bob", "mallory", "bob"}) {
        EXPECT_EQ(dir().LoginWithPassword(tried, "s3cret-guess", directory::kNewsApplication, "Kelvane"),
                  LoginResult::Refused);
        m_clock->advanceMs(60'000);
    }
    ASSERT_EQ(dir().LoginWithPassword("bob", "bob-pw", directory::kNewsApplication, "Kelvane"),
              LoginResult::LoggedIn);

    frmDirectoryHistory window;
    window.comboApplication->setCurrentIndex(window.comboApplication->findText("Directory Contacts/Users"));
    window.comboApplication_Click();
    window.comboAction->setCurrentIndex(window.comboAction->findText("Login Failed"));
    ASSERT_GT(window.comboAction->currentIndex(), 1) << "the directory's actions list the failed login";
    window.dtStart->setDate(QDate(2026, 3, 5));
    window.SearchHistory();
    QStringList rows;
    for (int r = 0; r < window.lvwResults->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = window.lvwResults->topLevelItem(r);
        QStringList cells;
        for (int column : {0, 1, 2, 3, 5, 7})
            cells << row->text(column);
        rows << cells.join(" | ");
        EXPECT_FALSE(row->text(4).contains("s3cret")) << "no password in the notes";
        EXPECT_FALSE(row->text(4).contains("bob-pw"));
    }
    const QString computer = QSysInfo::machineHostName().left(64);
    EXPECT_EQ(rows, QStringList({
                        "05/03/2026 09:00:00 | Directory | Login Failed | bob | " + computer + " | FAIL!",
                        "05/03/2026 09:01:00 | Directory | Login Failed | mallory | " + computer + " | FAIL!",
                        "05/03/2026 09:02:00 | Directory | Login Failed | bob | " + computer + " | FAIL!",
                    }));

    // The login filter finds one user's.
    window.comboLoginName->setCurrentIndex(window.comboLoginName->findText("bob - Bob Brown"));
    window.SearchHistory();
    EXPECT_EQ(window.lvwResults->topLevelItemCount(), 2);
}

NEWSROOM_ON_BOTH_ENGINES(FailedLogins);
