// The user and database commands of the main window: another user's login,
// the password change and the structure check's question.
#include "KelvaneRun.h"
#include "TestItemWindow.h"

#include "newscore/newsdb/cNewsDB.h"

#include "services/Clock.h"

#include <QAction>
#include <QTimeZone>

using namespace kelvanetest;

TEST(frmMainCommands, AnotherLoginWaitsForUnsavedWorkAndACancelledLoginEndsTheProgram)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    auto *story = new TestItemWindow(*run.window, QStringLiteral("frmStory"), QStringLiteral("Road closures"), true);
    run.answerer().clear();
    run.answerer().answer(int(services::vbCancel));
    run.window->mnu(QStringLiteral("mnuLogin"))->trigger();
    // The person kept the story: nobody was logged out, nothing else changed.
    EXPECT_TRUE(story->Loaded());
    ASSERT_TRUE(desk::programObjects().Directory->CurrentUser());
    EXPECT_EQ(desk::programObjects().Directory->CurrentUser()->Name(), kAdmin);
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("credentials")).isEmpty());

    // Without it, the login window asks; cancelled, the program ends normally.
    run.answerer().answer(int(services::vbNo));
    run.answerer().answer(QVariant());
    run.window->mnu(QStringLiteral("mnuLogin"))->trigger();
    EXPECT_FALSE(story->Loaded());
    EXPECT_EQ(run.answerer().shown(QStringLiteral("credentials")).size(), 1);
    EXPECT_FALSE(run.window->Loaded());
    EXPECT_EQ(run.window->ExitCode(), 0);
}

TEST(frmMainCommands, APasswordChangeNeedsTheOldPassword)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    const QString changed = QStringLiteral("Blue-Desk-77");
    // The credentials request of a change answers the old password, then the new one.
    run.answerer().clear();
    run.answerer().answer(QStringList{kAdmin, changed, QStringLiteral("not-the-password")});
    run.window->mnu(QStringLiteral("mnuChangePassword"))->trigger();
    const auto refused = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().prompt, QStringLiteral("The password is not correct; it has not been changed."));

    // After a run of wrong old passwords the next is held back, unchecked
    // (on a clock that stands still until it is moved on).
    const auto clock = std::make_shared<services::FakeClock>(QDateTime::currentDateTimeUtc(), QTimeZone::utc());
    const auto previous = services::installClock(clock);
    for (int i = 0; i < 4; ++i) {
        run.answerer().answer(QStringList{kAdmin, changed, QStringLiteral("not-the-password")});
        run.window->mnu(QStringLiteral("mnuChangePassword"))->trigger();
    }
    run.answerer().clear();
    run.answerer().answer(QStringList{kAdmin, changed, kPassword});
    run.window->mnu(QStringLiteral("mnuChangePassword"))->trigger();
    const auto held = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(held.size(), 1);
    EXPECT_TRUE(held.first().prompt.startsWith(
        QStringLiteral("There have been too many wrong passwords for this name: you can try again in ")))
        << held.first().prompt.toStdString();
    auto &directory = *desk::programObjects().Directory;
    EXPECT_EQ(directory.CheckPassword(kAdmin, changed), directory::LoginResult::TooSoon);
    // Once the wait has passed, the old password changes it.
    clock->advanceMs(directory.LoginWaitSeconds(kAdmin) * 1000);
    run.answerer().answer(QStringList{kAdmin, changed, kPassword});
    run.window->mnu(QStringLiteral("mnuChangePassword"))->trigger();
    services::installClock(previous);
    EXPECT_EQ(directory.CheckPassword(kAdmin, changed), directory::LoginResult::LoggedIn);
    EXPECT_NE(directory.CheckPassword(kAdmin, kPassword), directory::LoginResult::LoggedIn);
}

TEST(frmMainCommands, TheStructureCheckAnsweredNoChangesNothing)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.answerer().clear();
    run.answerer().answer(int(services::vbNo));
    run.window->mnu(QStringLiteral("mnuValidate"))->trigger();
    const auto asked = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().prompt.startsWith(QStringLiteral("Are you sure you want to check the structure")));
    EXPECT_TRUE(asked.first().style & services::vbDefaultButton2);
    EXPECT_TRUE(desk::newsProgram().NewsDB->DatabaseInfo());
    EXPECT_TRUE(run.window->mnu(QStringLiteral("mnuView"))->isEnabled());
}
