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
#include "services/Interaction.h"
#include "database/Connection.h"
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

TEST_P(StoryWindowOnBothEngines, ANewStorySavesOnceWithItsHistoryAndARefusedSaveKeepsTheEdits)
{
    newscore::cNewsDB &db = *desk::newsProgram().NewsDB;
    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::NewStory(-1));
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QStringLiteral("Ferry delayed"));
    window->wbBody->setDocumentHTML(QStringLiteral("<p>Fog in the bay.</p>"));
    const auto story = window->NewsStory();
    run->answerer().clear();
    ASSERT_TRUE(window->SaveDetails()) << run->trace().toStdString();
    ASSERT_GT(story->Reference(), 0);
    EXPECT_FALSE(story->IsEdited());
    EXPECT_EQ(window->txtEditHistory->toPlainText().split('\n', Qt::SkipEmptyParts).size(), 1);
    const auto stored = db.GetStory(story->Reference());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Title(), QStringLiteral("Ferry delayed"));
    EXPECT_TRUE(stored->Body().contains(QStringLiteral("Fog in the bay.")));

    // The database refuses the next write of the row.
    database::Connection &connection = *db.ADOConnection();
    if (isServer()) {
        ASSERT_TRUE(connection.exec("CREATE FUNCTION refuse_story() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                    "RAISE EXCEPTION 'refused'; END $$"));
        ASSERT_TRUE(connection.exec(R"(CREATE TRIGGER "Refuse" BEFORE UPDATE ON "Stories" )"
                                    "FOR EACH ROW EXECUTE FUNCTION refuse_story()"));
    } else {
        ASSERT_TRUE(connection.exec(R"(CREATE TRIGGER "Refuse" BEFORE UPDATE ON "Stories" )"
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    window->txtItemTitle->setText(QStringLiteral("Ferry cancelled"));
    run->answerer().clear();
    // Go on past the warning that the web title was left as it was.
    run->answerer().answer(services::vbYes);
    EXPECT_FALSE(window->SaveDetails());
    QStringList shown;
    for (const auto &box : run->answerer().shown())
        shown << box.kind + QLatin1Char(':') + box.prompt;
    EXPECT_TRUE(shown.contains(QStringLiteral("msgbox:The story could not be saved - it may be saved if you try again.")))
        << shown.join('|').toStdString();
    EXPECT_TRUE(story->IsEdited());
    EXPECT_EQ(story->Title(), QStringLiteral("Ferry cancelled"));
    EXPECT_FALSE(window->bSaving);
    EXPECT_EQ(db.GetStory(story->Reference())->Title(), QStringLiteral("Ferry delayed"));
    story->setEdited(false);
}

NEWSROOM_ON_BOTH_ENGINES(StoryWindowOnBothEngines);

} // namespace
