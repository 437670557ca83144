// Handlers reached from the event loop while the news database's connection
// is closed: each shows a box in the program's words and the program goes
// on; what still slips past a handler is reported by the last guard of the
// event dispatch instead of ending the program.

#include "KelvaneRun.h"

#include "dispatch/Desk4_FN.h"
#include "startup/GuardedApplication.h"
#include "startup/NewsProgram.h"

#include "database/Connection.h"
#include "newscore/EngineError.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

using namespace kelvanetest;

namespace {

QStringList boxes(services::ScriptedInteraction &answerer)
{
    QStringList prompts;
    for (const auto &shown : answerer.shown("msgbox"))
        prompts << shown.prompt;
    return prompts;
}

} // namespace

TEST(EventEntryPointsWithoutConnection, EachHandlerShowsABoxAndTheProgramGoesOn)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    auto &db = *desk::newsProgram().NewsDB;
    auto &window = *run.window;
    auto story = db.GetNewStory();
    story->setTitle(QStringLiteral("Closed under the program"));
    ASSERT_TRUE(db.SaveStory(story));
    desk::Desk4_FN::AddToMRUStories(story->Reference());
    ASSERT_FALSE(window.mnuMRUStory.isEmpty());
    QAction *recent = window.mnuMRUStory[0];
    ASSERT_TRUE(recent->isVisible());

    db.ADOConnection()->close();
    // The housekeeping tick finds the database unhealthy and says nothing.
    run.answerer().clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(window.tmrHousekeeping, "timeout", Qt::QueuedConnection));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes(run.answerer()).isEmpty()) << boxes(run.answerer()).join(" / ").toStdString();
    // The recent story cannot be read: its box says so.
    run.answerer().clear();
    QMetaObject::invokeMethod(recent, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    const QStringList shown = boxes(run.answerer());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0].contains("QPSQL") || shown[0].contains("FATAL")) << shown[0].toStdString();
    EXPECT_TRUE(window.Loaded());
}

TEST(EventEntryPointsWithoutConnection, TheLastGuardReportsWhatAHandlerLetThrough)
{
    auto &answerer = testsupport::TestEnvironment::instance().answerer();
    answerer.clear();
    bool delivered = true;
    // As the event dispatch runs a handler: through the event loop.
    QTimer::singleShot(0, [&] {
        delivered = desk::DeliverGuarded("frmStory", []() -> bool {
            throw newscore::EngineError(-2147467259, QStringLiteral("The database connection is closed"));
        });
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
    const QStringList shown = boxes(answerer);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("There was a problem carrying out the last command")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("The database connection is closed"));

    answerer.clear();
    EXPECT_TRUE(desk::DeliverGuarded("frmMain", [] { return true; }));
    EXPECT_TRUE(boxes(answerer).isEmpty());
}
