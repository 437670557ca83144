// The bulletin manager on both engines: panes filled from the user's
// preferences and remembered at closing, the one bulletin save from a pane,
// viewing an edited pane in the editor, and the closing question.
#include "../BulletinEditorRun.h"

#include "../../../common/widgets/WindowDriver.h"
#include "../../main/database/KelvaneDatabaseFixture.h"

#include "bulletins/frmBulletinManager.h"
#include "run/ProgramObjects.h"
#include "frmMain/frmMain.h"
#include "widgets/windows/frmGoodInputBox.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "directory/DirectoryUser.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "services/Interaction.h"

#include <QLineEdit>

using namespace bulletintest;
using desk::frmBulletinManager;
using newscore::cNewsBulletin;

namespace {

class frmBulletinManagerLife : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        windows = std::make_unique<BulletinWindows>();
        desk::newsProgram().ProgramSettings->BulletinManagerNumberBulletins = 4;
    }
    void TearDown() override
    {
        if (manager) {
            for (int16_t i = 1; i <= manager->PaneCount(); ++i)
                manager->ctlBulletin(i)->Bulletin()->setEdited(false);
            manager->Unload();
        }
        closeEditors();
        run.reset();
        windows.reset();
        KelvaneDatabaseFixture::TearDown();
    }

    newscore::cNewsDB &news() { return *desk::newsProgram().NewsDB; }
    services::ScriptedInteraction &answerer() { return run->answerer(); }
    QStringList prompts() const
    {
        QStringList shown;
        for (const auto &box : run->answerer().shown(QStringLiteral("msgbox")))
            shown << box.prompt;
        return shown;
    }
    directory::UserPreferences &preferences() { return desk::loggedOnUser()->Preferences(); }
    QString preference(int16_t pane)
    {
        return preferences().GetPreference(frmBulletinManager::ReferencePreference(pane), QStringLiteral("unset"))
            .toString();
    }
    // The stored bulletins as "Reference Title" in key order.
    QStringList stored()
    {
        QStringList rows;
        auto q = news().ADOConnection()->query(QStringLiteral(R"(SELECT "Reference", "Title" FROM "Bulletins" )"
                                                              R"(ORDER BY "Reference")"));
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return rows;
    }
    int32_t storedBulletin(const QString &title, bool withItems = true)
    {
        auto bulletin = bulletinOf(title, withItems ? QList<std::shared_ptr<newscore::iNewsItem>>{advert(30)}
                                                    : QList<std::shared_ptr<newscore::iNewsItem>>{});
        bulletin->setCategory(1);
        EXPECT_TRUE(news().SaveBulletin(bulletin));
        return bulletin->Reference();
    }
    frmBulletinManager *open()
    {
        run->window->mnu(QStringLiteral("mnuBulletinManager"))->trigger();
        QCoreApplication::processEvents();
        manager = dynamic_cast<frmBulletinManager *>(desk::Forms::Find(desk::WindowKinds::frmBulletinManager));
        return manager;
    }
    std::shared_ptr<cNewsBulletin> pane(int16_t index) { return manager->ctlBulletin(index)->Bulletin(); }
    void refuseNewRows()
    {
        auto connection = news().ADOConnection();
        if (isServer()) {
            ASSERT_TRUE(connection->exec("CREATE FUNCTION refuse_bulletin() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                         "BEGIN RAISE EXCEPTION 'refused'; END $$"));
            ASSERT_TRUE(connection->exec(R"(CREATE TRIGGER "Refuse" BEFORE INSERT ON "Bulletins" )"
                                         "FOR EACH ROW EXECUTE FUNCTION refuse_bulletin()"));
        } else {
            ASSERT_TRUE(connection->exec(R"(CREATE TRIGGER "Refuse" BEFORE INSERT ON "Bulletins" )"
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
    }
    void allowNewRows()
    {
        ASSERT_TRUE(news().ADOConnection()->exec(isServer() ? R"(DROP TRIGGER "Refuse" ON "Bulletins")"
                                                            : R"(DROP TRIGGER "Refuse")"));
    }
    int editorsOpen() const
    {
        int editors = 0;
        for (desk::Form *form : desk::Forms::All())
            editors += dynamic_cast<desk::frmBulletinEditor *>(form) ? 1 : 0;
        return editors;
    }

    std::unique_ptr<BulletinWindows> windows;
    frmBulletinManager *manager = nullptr;
};

TEST_P(frmBulletinManagerLife, PanesComeFromThePreferencesAndOnlyStoredBulletinsWithItemsAreRemembered)
{
    const int32_t nine = storedBulletin(QStringLiteral("Nine o'clock"));
    const int32_t empty = storedBulletin(QStringLiteral("Empty"), false);
    preferences().SetPreference(frmBulletinManager::ReferencePreference(1), QString::number(nine));
    preferences().SetPreference(frmBulletinManager::ReferencePreference(2), QStringLiteral("99999"));
    preferences().SetPreference(frmBulletinManager::ReferencePreference(3), QString::number(empty));
    preferences().SetPreference(frmBulletinManager::ReferencePreference(5), QStringLiteral("777"));

    ASSERT_TRUE(open());
    EXPECT_EQ(pane(1)->Reference(), nine);
    EXPECT_EQ(pane(1)->Title(), "Nine o'clock");
    EXPECT_EQ(pane(2)->Reference(), 0); // gone: a new empty bulletin
    EXPECT_EQ(pane(2)->NumberItems(), 0);
    EXPECT_EQ(pane(3)->Reference(), empty);
    for (int16_t i = 1; i <= 4; ++i)
        EXPECT_FALSE(pane(i)->IsEdited()) << i;
    // A bulletin never stored is not remembered, whatever it holds.
    manager->ctlBulletin(4)->setBulletin(bulletinOf(QStringLiteral("Draft"), {advert(20)}));

    ASSERT_TRUE(manager->Unload());
    manager = nullptr;
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(preference(1), QString::number(nine));
    EXPECT_EQ(preference(2), QString());
    EXPECT_EQ(preference(3), QString());
    EXPECT_EQ(preference(4), QString());
    EXPECT_EQ(preference(5), "777"); // above the pane count: not touched
}

TEST_P(frmBulletinManagerLife, APaneSavesThroughTheOneBulletinSave)
{
    const int32_t nine = storedBulletin(QStringLiteral("Nine o'clock"));
    ASSERT_TRUE(open());
    manager->LoadBulletin(1, nine);
    // Renamed: stored as a new bulletin beside the old one.
    pane(1)->setTitle(QStringLiteral("Ten o'clock"));
    EXPECT_TRUE(manager->SaveBulletin(1, false));
    const int32_t ten = pane(1)->Reference();
    EXPECT_NE(ten, nine);
    EXPECT_EQ(stored(), (QStringList{QString::number(nine) + " Nine o'clock", QString::number(ten) + " Ten o'clock"}));

    // A copy under the pane's own title asks before it overwrites.
    const QString overwrite = QStringLiteral("There is already a bulletin with the Title 'Ten o'clock'\n\n"
                                             "Do you want to Overwrite it?");
    for (const int answer : {int(services::vbNo), int(services::vbYes)}) {
        answerer().clear();
        answerer().answer(answer);
        testwindows::whenShown<ql::frmGoodInputBox>([](ql::frmGoodInputBox *box) {
            box->Text1->setText(QStringLiteral("Ten o'clock"));
            box->cmdOK_Click();
        });
        EXPECT_EQ(manager->SaveBulletin(1, true), answer == services::vbYes);
        ASSERT_FALSE(prompts().isEmpty());
        EXPECT_EQ(prompts().first(), overwrite);
    }
    EXPECT_EQ(prompts().last(), "A copy of this bulletin has been saved as\n\n'Ten o'clock'");
    EXPECT_EQ(pane(1)->Reference(), ten);
    EXPECT_EQ(stored().size(), 2);
}

TEST_P(frmBulletinManagerLife, APaneChangesAStoredBulletinOnlyWithTheBulletinRight)
{
    const int32_t nine = storedBulletin(QStringLiteral("Nine o'clock"));
    auto &rights = desk::loggedOnUser()->Rights();
    rights.setEditStories(true);
    rights.setEditBulletins(false);
    ASSERT_TRUE(open());
    manager->LoadBulletin(1, nine);
    pane(1)->AppendItem(bulletintest::advert(60));
    answerer().clear();
    EXPECT_FALSE(manager->SaveBulletin(1, false));
    EXPECT_EQ(prompts(),
              QStringList{"You have not been given the correct security permissions to edit/save Bulletins"});
    EXPECT_EQ(news().GetBulletin(nine)->NumberItems(), 1);

    rights.setEditBulletins(true);
    answerer().clear();
    EXPECT_TRUE(manager->SaveBulletin(1, false));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(news().GetBulletin(nine)->NumberItems(), 2);
}

TEST_P(frmBulletinManagerLife, ViewingAnEditedPaneSavesItFirst)
{
    const int32_t nine = storedBulletin(QStringLiteral("Nine o'clock"));
    ASSERT_TRUE(open());
    manager->LoadBulletin(1, nine);
    pane(1)->setTitle(QStringLiteral("Ten o'clock"));
    ASSERT_TRUE(pane(1)->IsEdited());
    const QString question = QStringLiteral("You must save this Bulletin before you can View it in the main bulletin "
                                            "window.\n\nDo you want to save this Bulletin");

    answerer().answer(int(services::vbNo));
    manager->ctlBulletin_ViewBulletin(1);
    EXPECT_EQ(prompts(), QStringList{question});
    EXPECT_EQ(editorsOpen(), 0);

    refuseNewRows();
    answerer().clear();
    answerer().answer(int(services::vbYes));
    manager->ctlBulletin_ViewBulletin(1);
    EXPECT_EQ(prompts().first(), question);
    EXPECT_EQ(editorsOpen(), 0);
    EXPECT_TRUE(pane(1)->IsEdited());

    allowNewRows();
    answerer().clear();
    answerer().answer(int(services::vbYes));
    manager->ctlBulletin_ViewBulletin(1);
    EXPECT_EQ(prompts(), QStringList{question});
    EXPECT_FALSE(pane(1)->IsEdited());
    ASSERT_EQ(editorsOpen(), 1);
    auto *editor = dynamic_cast<desk::frmBulletinEditor *>(desk::Forms::Find(desk::WindowKinds::frmBulletinEditor));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->NewsBulletin(), pane(1));
}

TEST_P(frmBulletinManagerLife, TheClosingQuestionSavesThePanesInOrderUntilOneFails)
{
    const int32_t first = storedBulletin(QStringLiteral("First"));
    const int32_t third = storedBulletin(QStringLiteral("Third"));
    ASSERT_TRUE(open());
    manager->LoadBulletin(1, first);
    manager->LoadBulletin(3, third);
    pane(1)->AppendItem(advert(40));
    pane(2)->setTitle(QStringLiteral("Second")); // new: refused below
    pane(2)->AppendItem(advert(10));
    pane(3)->AppendItem(advert(50));
    refuseNewRows();
    const QString question =
        QStringLiteral("At least one of the Bulletins has been changed - Do you want to save the changes you made?");

    answerer().answer(int(services::vbCancel));
    EXPECT_FALSE(manager->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(prompts(), QStringList{question});
    EXPECT_TRUE(run->window->bUnloadCancelled);
    run->window->bUnloadCancelled = false;

    answerer().clear();
    answerer().answer(int(services::vbYes));
    EXPECT_FALSE(manager->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(prompts().first(), question);
    EXPECT_FALSE(run->window->bUnloadCancelled);
    EXPECT_FALSE(pane(1)->IsEdited()); // saved
    EXPECT_TRUE(pane(2)->IsEdited());  // refused
    EXPECT_TRUE(pane(3)->IsEdited());  // not tried
    EXPECT_EQ(news().GetBulletin(third)->NumberItems(), 1);

    answerer().clear();
    answerer().answer(int(services::vbNo));
    EXPECT_TRUE(manager->Unload(desk::vbFormControlMenu));
    manager = nullptr;
    EXPECT_EQ(news().GetBulletin(first)->NumberItems(), 2);
    EXPECT_EQ(news().GetBulletin(third)->NumberItems(), 1);
    EXPECT_EQ(preference(1), QString::number(first));
    EXPECT_EQ(preference(2), QString());
}

NEWSROOM_ON_BOTH_ENGINES(frmBulletinManagerLife);

} // namespace
