// The story window on both engines: a stored story read back from the news
// database opens with its lock, title, body and hyperlink, and its edit
// history shows one line a save, newest first, in local time.
#include "database/KelvaneDatabaseFixture.h"

#include "StoryWindows.h"
#include "frmStory.h"

#include "dispatch/Desk4_FN.h"
#include "forms/WindowCatalogue.h"
#include "startup/NewsProgram.h"

#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Clock.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

class StoryWindowOnBothEngines : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        // One hour east of UTC, so the history's UTC moments show moved.
        clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 1), QTimeZone::utc()),
                                                      QTimeZone(3600));
        previousClock = services::installClock(clock);
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        desk::RegisterStoryWindows();
    }
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run->window.get())
                form->Unload(desk::vbFormCode);
        run.reset();
        desk::windowCatalogue().Clear();
        services::installClock(previousClock);
        KelvaneDatabaseFixture::TearDown();
    }

    std::shared_ptr<services::FakeClock> clock;
    std::shared_ptr<services::Clock> previousClock;
};

TEST_P(StoryWindowOnBothEngines, AStoredStoryOpensWithItsLockAndItsHistoryNewestFirstInLocalTime)
{
    newscore::cNewsDB &db = *desk::newsProgram().NewsDB;
    auto story = db.GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    story->setBody(QStringLiteral("<p>Crews were called to the old grain store.</p>"));
    story->setHyperlink(QStringLiteral("https://news.example/harbour-fire"));
    story->setflags(newscore::sfLocked);
    for (int save = 0; save < 3; ++save) {
        story->setCut(QString::number(save + 1));
        ASSERT_TRUE(db.SaveStory(story));
        clock->advanceMs(60'000);
    }
    const auto stored = db.GetStory(story->Reference());
    ASSERT_TRUE(stored);

    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::OpenStory(stored));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harbour fire"));
    EXPECT_EQ(window->wbBody->DocumentText(), QStringLiteral("Crews were called to the old grain store."));
    EXPECT_EQ(window->lblHyperlink->text(), QStringLiteral("https://news.example/harbour-fire"));
    EXPECT_TRUE(window->Button(QStringLiteral("locked"))->isChecked());
    EXPECT_FALSE(stored->IsEdited());
    const QStringList lines = window->txtEditHistory->toPlainText().split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                                          Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QString by = QStringLiteral(" : Edited by ") + kelvanetest::kAdmin + QStringLiteral(" on ") +
                       db.ComputerName();
    // Saved at 09:00:01, 09:01:01 and 09:02:01 UTC: 10:0x:01 here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].endsWith(by)) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(QStringLiteral("10:0%1:01").arg(2 - i))) << lines[i].toStdString();
    }
}

NEWSROOM_ON_BOTH_ENGINES(StoryWindowOnBothEngines);

} // namespace
