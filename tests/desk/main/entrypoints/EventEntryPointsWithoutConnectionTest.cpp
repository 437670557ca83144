// Handlers reached from the event loop while the news database's connection
// is closed, on both engines and with the program's windows as it has them:
// each that reads an item shows one box in the program's words and the
// program goes on; what still slips past a handler is reported by the last
// guard of the event dispatch instead of ending the program.

#include "database/KelvaneDatabaseFixture.h"

#include "../../bulletins/BulletinEditorRun.h"

#include "carts/CartWindows.h"
#include "carts/frmInstantCarts.h"
#include "carts/frmPad.h"
#include "dispatch/Desk4_FN.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/HTMLPrinter.h"
#include "interfaces/WindowKinds.h"
#include "startup/GuardedApplication.h"
#include "startup/NewsProgram.h"

#include "database/Connection.h"
#include "newscore/EngineError.h"
#include "newscore/controls/DragText.h"
#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QAction>
#include <QCoreApplication>
#include <QMimeData>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace {

QStringList boxes(services::ScriptedInteraction &answerer)
{
    QStringList prompts;
    for (const auto &shown : answerer.shown("msgbox"))
        prompts << shown.prompt;
    return prompts;
}

// What a drag from the story list carries for the story.
void storyDragged(QMimeData &data, int32_t reference)
{
    newscore::NewsItemDragText item;
    item.Reference = reference;
    item.ItemType = newscore::nitStory;
    newscore::setDragText(data, item.text());
}

class EventEntryPointsWithoutConnection : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        windows.emplace();
        desk::RegisterCartWindows();
        auto &db = *desk::newsProgram().NewsDB;
        story = bulletintest::savedStory(db, QStringLiteral("Closed under the program"),
                                         QStringLiteral("<p>Crews were called at ten.</p>"));
        ASSERT_GT(story->Reference(), 0);
        bulletin = db.GetNewBulletin();
        bulletin->setTitle(QStringLiteral("Six o'clock news"));
        ASSERT_TRUE(db.SaveBulletin(bulletin));
        desk::Desk4_FN::AddToMRUStories(story->Reference());
        ASSERT_FALSE(run->window->mnuMRUStory.isEmpty());
    }
    void TearDown() override
    {
        desk::resetPrinterSeams();
        if (run) {
            for (desk::Form *form : desk::Forms::All())
                if (form != run->window.get())
                    form->Unload(desk::vbFormCode);
        }
        list.reset();
        windows.reset();
        KelvaneDatabaseFixture::TearDown();
    }

    // The main window's story list, filled, with the story selected.
    newscore::uStoryList &storyListWithTheStory()
    {
        if (!list) {
            list = std::make_unique<newscore::uStoryList>();
            run->window->ConnectStoryList(list.get());
            list->setNewsDatabase(desk::newsProgram().NewsDB.get());
            list->InitProperties();
            list->UpdateCategories();
            list->SetCategory(newscore::nitStory, 0, true);
        }
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, newscore::colReference).data(newscore::StoryListModel::ReferenceRole).toInt() ==
                story->Reference())
                list->grdItems->setCurrentIndex(list->model()->index(row, newscore::colTitle));
        return *list;
    }

    std::optional<bulletintest::BulletinWindows> windows;
    std::unique_ptr<newscore::uStoryList> list;
    std::shared_ptr<newscore::cNewsStory> story;
    std::shared_ptr<newscore::cNewsBulletin> bulletin;
};

TEST_P(EventEntryPointsWithoutConnection, EachHandlerThatReadsAnItemShowsABoxAndTheProgramGoesOn)
{
    auto &window = *run->window;
    // What each entry point needs is opened while the database is there.
    auto &stories = storyListWithTheStory();
    ASSERT_EQ(stories.SelectedReference(), story->Reference());
    auto *pad = dynamic_cast<desk::frmPad *>(
        desk::windowCatalogue().Create(QString::fromLatin1(desk::WindowKinds::frmPad), &window));
    ASSERT_TRUE(pad);
    auto *instantCarts = new desk::frmInstantCarts;
    ASSERT_TRUE(instantCarts->ProcessAction(0, -1, false));
    auto *editor = bulletintest::open(desk::newsProgram().NewsDB->GetNewBulletin());
    ASSERT_TRUE(editor);
    bulletintest::TestSelectBulletin::answer = QString::number(bulletin->Reference());

    struct EntryPoint {
        const char *name;
        std::function<void()> act; // as the click, drop or key runs it
    };
    QMimeData dragged;
    storyDragged(dragged, story->Reference());
    const EntryPoint entryPoints[] = {
        {"File, a recent story", [&] { window.mnuMRUStory[0]->trigger(); }},
        {"the toolbar's Print on the story list's story",
         [&] {
             window.SetActivePane(1);
             window.PrintCommand();
         }},
        {"the story dropped on the pad",
         [&] {
             int effect = -1;
             bool handled = false;
             pad->ctlPad_OLEDragDrop(1, &dragged, effect, 1, 0, 0, 0, handled);
         }},
        {"the story dropped on the main window",
         [&] {
             int32_t effect = -1;
             window.ProcessOLEDragDrop(&dragged, effect);
         }},
        {"the story dropped on an instant cart",
         [&] {
             int effect = -1;
             instantCarts->hdItem_DragDrop(1, &dragged, effect, 0);
         }},
        {"the bulletin editor's Open", [&] { editor->toolbarMain_ButtonClick(QStringLiteral("open")); }},
    };

    desk::newsProgram().NewsDB->ADOConnection()->close();
    for (const EntryPoint &entry : entryPoints) {
        SCOPED_TRACE(entry.name);
        run->answerer().clear();
        // Through the event loop, as a click would reach it.
        QTimer::singleShot(0, &window, entry.act);
        QCoreApplication::processEvents();
        const QStringList shown = boxes(run->answerer());
        ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("There was a problem "))) << shown[0].toStdString();
        EXPECT_FALSE(shown[0].contains("QPSQL") || shown[0].contains("QSQLITE") || shown[0].contains("FATAL") ||
                     shown[0].contains("Driver"))
            << shown[0].toStdString();
        EXPECT_TRUE(window.Loaded());
    }
    // Dragged over the main window, an item that cannot be read is only not
    // taken: no box while the pointer moves.
    run->answerer().clear();
    int32_t effect = -1;
    window.ProcessOLEDragOver(&dragged, effect);
    EXPECT_EQ(effect, newscore::deNone);
    EXPECT_TRUE(boxes(run->answerer()).isEmpty());
    // The story list keeps its rows; the housekeeping tick says nothing.
    EXPECT_EQ(stories.SelectedReference(), story->Reference());
    ASSERT_TRUE(QMetaObject::invokeMethod(window.tmrHousekeeping, "timeout", Qt::QueuedConnection));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes(run->answerer()).isEmpty()) << boxes(run->answerer()).join(" / ").toStdString();
}

NEWSROOM_ON_BOTH_ENGINES(EventEntryPointsWithoutConnection);

TEST(EventEntryPointsWithoutConnectionGuard, TheLastGuardReportsWhatAHandlerLetThrough)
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

} // namespace
