// The shut-down: refusals of the close box, item windows that keep their
// unsaved work, the panes let go of what they show, and the directory's
// end-of-program entries.
#include "KelvaneRun.h"
#include "TestItemWindow.h"

#include "setup/cSettings.h"

#include "directory/Applications.h"
#include "directory/EventLog.h"
#include "directory/uContactsList.h"
#include "directory/uWebSitesList.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "scroller/uHTMLScroller.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QAction>

using namespace kelvanetest;

namespace {
QStringList asked(KelvaneRun &run)
{
    QStringList prompts;
    for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
        prompts << box.prompt;
    return prompts;
}
} // namespace

TEST(frmMainUnload, CloseBoxWhileLoadingIsRefused)
{
    KelvaneRun run;
    desk::frmMain window; // created, not loaded yet
    window.close();
    EXPECT_TRUE(window.Loaded());
    EXPECT_EQ(asked(run), QStringList{QStringLiteral("You must wait for Orvella News to finish loading before you can quit")});
    window.Unload(desk::vbFormCode); // the program may close it while loading
    EXPECT_FALSE(window.Loaded());
}

TEST(frmMainUnload, CloseBoxRefusedWhenTheSettingsSaySoButExitWorks)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    desk::newsProgram().ProgramSettings->ShutdownDisableCloseButton = true;
    run.answerer().clear();
    run.window->close();
    EXPECT_TRUE(run.window->Loaded());
    EXPECT_EQ(asked(run), QStringList{QStringLiteral("You must choose the 'Exit' option from the 'File' menu to close Orvella News")});
    run.window->mnu(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_FALSE(run.window->Loaded());
}

TEST(frmMainUnload, CloseBoxAfterLoadingClosesWithoutAQuestion)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.answerer().clear();
    run.window->close();
    EXPECT_FALSE(run.window->Loaded());
    EXPECT_TRUE(asked(run).isEmpty());
    EXPECT_EQ(run.window->ExitCode(), 0);
}

TEST(frmMainUnload, TheLaterStoryIsAskedFirstAndCancelKeepsBoth)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    auto *first = new TestItemWindow(*run.window, QStringLiteral("frmStory"), QStringLiteral("Flood warning"), true);
    auto *second = new TestItemWindow(*run.window, QStringLiteral("frmStory"), QStringLiteral("Council vote"), true);
    run.answerer().clear();
    run.answerer().answer(int(services::vbCancel));
    run.window->mnu(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_TRUE(run.window->Loaded());
    EXPECT_TRUE(first->Loaded());
    EXPECT_TRUE(second->Loaded());
    EXPECT_EQ(asked(run), QStringList{QStringLiteral("Save the changes to Council vote?")});
    EXPECT_TRUE(desk::newsProgram().NewsDB->DatabaseInfo()); // nothing else changed
}

TEST(frmMainUnload, AnAudioItemWindowKeepingItsWorkStopsTheSecondPass)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    auto *audio = new TestItemWindow(*run.window, QStringLiteral("frmAudio"), QStringLiteral("Cart 9001"), true);
    run.answerer().clear();
    run.answerer().answer(int(services::vbCancel));
    run.window->mnu(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_TRUE(run.window->Loaded());
    EXPECT_TRUE(audio->Loaded());

    // Answered No, it lets the program end.
    run.answerer().answer(int(services::vbNo));
    run.window->mnu(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_FALSE(run.window->Loaded());
    EXPECT_FALSE(audio->Loaded());
}

TEST(frmMainUnload, ThePanesLetGoOfTheDirectoryAndTheNewsDatabaseBeforeTheyClose)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    auto *list = qobject_cast<newscore::uStoryList *>(run.window->StoryList);
    ASSERT_TRUE(list);
    run.window->SetActivePane(4); // the contacts list takes the directory
    run.window->SetActivePane(8);
    ASSERT_TRUE(list->NewsDatabase());
    ASSERT_TRUE(run.window->ctlContactsList->Directory());
    ASSERT_TRUE(run.window->ctlWebSitesList->Directory());
    // Kept here, so the list could still hold it after the shut-down.
    const std::shared_ptr<newscore::cNewsDB> db = desk::newsProgram().NewsDB;

    run.window->mnu(QStringLiteral("mnuFileExit"))->trigger();

    EXPECT_FALSE(run.window->Loaded());
    EXPECT_FALSE(list->NewsDatabase());
    EXPECT_FALSE(run.window->ctlContactsList->Directory());
    EXPECT_FALSE(run.window->ctlWebSitesList->Directory());
    EXPECT_TRUE(run.window->StoryTicker->HTML().isEmpty());
}

TEST(frmMainUnload, TheDirectoryRecordsTheEndOfTheProgramTwice)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    const QDateTime from = QDateTime::currentDateTimeUtc().addSecs(-1);
    run.stop();
    auto directory = run.openDirectory();
    ASSERT_TRUE(directory);
    QList<directory::DirectoryEvent> events;
    ASSERT_TRUE(directory->EventLog().ReadEvents(from, QDateTime::currentDateTimeUtc().addSecs(1),
                                                 directory::kNewsApplication, &events));
    int ends = 0;
    for (const auto &event : events)
        ends += event.ActionNumber == directory::kProgramEndAction && event.SystemEvent;
    EXPECT_EQ(ends, 2);
}
