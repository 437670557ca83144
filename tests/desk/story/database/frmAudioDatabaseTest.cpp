// The audio item window's story list on both engines: each story using the
// cart once, oldest first, with its category and its creation time in local
// time; no row for a cart row whose story has gone; a cart number holding a
// quote finds its stories.
#include "database/KelvaneDatabaseFixture.h"

#include "StoryWindows.h"
#include "frmAudio.h"

#include "dispatch/Desk4_FN.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "startup/NewsProgram.h"

#include "database/Connection.h"
#include "directory/DirectoryTree.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Clock.h"

#include <QTimeZone>
#include <QTreeWidget>

namespace {

class AudioWindowOnBothEngines : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One hour east of UTC, so the stories' UTC moments show moved.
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

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }

    int32_t storyIn(const QString &title, int16_t category)
    {
        auto story = db().GetNewStory();
        story->setTitle(title);
        story->setCategory(category);
        EXPECT_TRUE(db().SaveStory(story));
        clock->advanceMs(60'000);
        return story->Reference();
    }
    // A cart row of a story, written as the story's cart list writes it.
    void cartRow(int32_t story, int position, const QString &cart)
    {
        namespace SA = newscore::schema::StoriesAudio;
        using database::Connection;
        ASSERT_TRUE(db().ADOConnection()->exec(
            QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                .arg(Connection::quote(SA::Table), Connection::quote(SA::StoryReference),
                     Connection::quote(SA::Position), Connection::quote(SA::HDReference)),
            {story, position, cart}))
            << db().ADOConnection()->lastError().toStdString();
    }
    // A window showing an unsaved item of that cart.
    desk::frmAudio *windowFor(const QString &cart)
    {
        auto audio = db().GetNewAudio();
        audio->setHDReference(cart);
        audio->setEdited(false);
        return dynamic_cast<desk::frmAudio *>(desk::Desk4_FN::OpenAudio(audio));
    }
    static QStringList rows(const desk::frmAudio &window)
    {
        QStringList texts;
        for (int i = 0; i < window.lvwStories->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = window.lvwStories->topLevelItem(i);
            texts << row->data(0, Qt::UserRole).toString() + QLatin1Char('|') + row->text(0) + QLatin1Char('|') +
                         row->text(2);
        }
        return texts;
    }

    std::shared_ptr<services::FakeClock> clock;
    std::shared_ptr<services::Clock> previousClock;
};

TEST_P(AudioWindowOnBothEngines, EachStoryUsingTheCartOnceOldestFirstWithItsCategory)
{
    const auto categories = db().StoryCategories();
    ASSERT_TRUE(categories && categories->Count() >= 2);
    const auto first = categories->Item(1);
    const auto second = categories->Item(2);
    const int32_t older = storyIn(QStringLiteral("Budget vote"), first->ItemNumber());
    const int32_t newer = storyIn(QStringLiteral("Harbour fire"), second->ItemNumber());
    const int32_t gone = storyIn(QStringLiteral("Withdrawn"), first->ItemNumber());
    const QString cart = QStringLiteral("09123");
    // The newer story holds the cart twice; the gone story's rows stay behind.
    cartRow(newer, 1, cart);
    cartRow(newer, 2, cart);
    cartRow(older, 1, cart);
    ASSERT_TRUE(db().DeleteStory(gone, false, false));
    cartRow(gone, 1, cart);

    auto *window = windowFor(cart);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rows(*window),
              (QStringList{QStringLiteral("s%1|Budget vote|").arg(older) + first->Description(),
                           QStringLiteral("s%1|Harbour fire|").arg(newer) + second->Description()}));
    // Saved at 09:00:01 UTC: 10:00:01 here.
    EXPECT_TRUE(window->lvwStories->topLevelItem(0)->text(1).contains(QStringLiteral("10:00:01")))
        << window->lvwStories->topLevelItem(0)->text(1).toStdString();
}

TEST_P(AudioWindowOnBothEngines, ACartNumberHoldingAQuoteFindsItsStories)
{
    const int32_t story = storyIn(QStringLiteral("Budget vote"), 1);
    const QString cart = QStringLiteral("9'1 OR '1'='1");
    cartRow(story, 1, cart);
    cartRow(storyIn(QStringLiteral("Other"), 1), 1, QStringLiteral("09124"));
    auto *window = windowFor(cart);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->lvwStories->topLevelItemCount(), 1);
    EXPECT_EQ(window->lvwStories->topLevelItem(0)->text(0), QStringLiteral("Budget vote"));
}

NEWSROOM_ON_BOTH_ENGINES(AudioWindowOnBothEngines);

} // namespace
