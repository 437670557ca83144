// The bulletin manager: its grid and sizes worked out in twips, and the
// window inside a main window run, headless with the scripted answerer: the
// grid it opens in, where it stands, and the panes' item double-clicks.
#include "BulletinEditorRun.h"

#include "../main/KelvaneRun.h"

#include "bulletins/BulletinManagerLayout.h"
#include "bulletins/frmAdvertBreakSettings.h"
#include "bulletins/frmBulletinManager.h"

#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include "directory/DirectoryUser.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "services/Interaction.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

using namespace desk::managerlayout;

TEST(frmBulletinManagerLayout, TheGridFollowsThePaneCountAndTheMainWindowsWidth)
{
    const struct {
        int panes;
        int mainWidth;
        Grid grid;
    } cases[] = {
        {4, 14001, {4, 1}}, {4, 14000, {2, 2}}, {2, 7000, {2, 1}}, {3, 0, {3, 1}},      {5, 17500, {3, 2}},
        {5, 17501, {5, 1}}, {6, 0, {3, 2}},     {7, 24500, {4, 2}}, {7, 24501, {7, 1}}, {8, 0, {4, 2}},
        {9, 31500, {3, 3}}, {9, 31501, {9, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArrangeGrid(c.panes, c.mainWidth), c.grid) << c.panes << " panes at " << c.mainWidth;
    // The setting's range.
    EXPECT_EQ(PaneCount(0), 2);
    EXPECT_EQ(PaneCount(12), 9);
    EXPECT_EQ(PaneCount(5), 5);
}

TEST(frmBulletinManagerLayout, TheWindowOpensAtItsMinimumWidthAndThePanesFillTheCells)
{
    const struct {
        Grid grid;
        int minimumWidth, height;
    } sizes[] = {{{2, 2}, 7240, 7710}, {{4, 1}, 14240, 7710}, {{3, 3}, 10740, 11400}};
    for (const auto &s : sizes) {
        const WindowSize size = OpeningSize(s.grid);
        EXPECT_EQ(size.minimumWidth, s.minimumWidth);
        EXPECT_EQ(size.width, s.minimumWidth);
        EXPECT_EQ(size.height, s.height);
    }
    // Row by row, a 120-twip margin round and between the cells.
    const QList<TwipsRect> frames = PaneFrames({2, 2}, 7240, 7710);
    EXPECT_EQ(frames, (QList<TwipsRect>{{120, 120, 3440, 3675},
                                        {3680, 120, 3440, 3675},
                                        {120, 3915, 3440, 3675},
                                        {3680, 3915, 3440, 3675}}));
    EXPECT_EQ(PaneInFrame(frames[3]), (TwipsRect{3710, 3945, 3380, 3615}));
    EXPECT_TRUE(PaneFrames({}, 7240, 7710).isEmpty());
}

namespace {

class frmBulletinManagerWindow : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        windows = std::make_unique<bulletintest::BulletinWindows>();
        desk::newsProgram().ProgramSettings->BulletinManagerNumberBulletins = 4;
        run.window->showNormal();
        run.window->setGeometry(0, 0, 1200, 900);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (auto *manager = dynamic_cast<desk::frmBulletinManager *>(form))
                for (int16_t i = 1; i <= manager->PaneCount(); ++i)
                    manager->ctlBulletin(i)->Bulletin()->setEdited(false);
        KelvaneRunTest::TearDown();
        windows.reset();
    }

    // The manager as the menu command shows it.
    desk::frmBulletinManager *showManager()
    {
        run.window->mnu(QStringLiteral("mnuBulletinManager"))->trigger();
        QCoreApplication::processEvents();
        return dynamic_cast<desk::frmBulletinManager *>(desk::Forms::Find(desk::WindowKinds::frmBulletinManager));
    }
    QWidget *client() const { return run.window->MdiArea()->viewport(); }
    int clientTwips() const { return int(ql::pixelsToTwips(client()->width(), client()->logicalDpiX())); }
    void setPreference(const QString &name, const QString &value)
    {
        desk::loggedOnUser()->Preferences().SetPreference(name, value);
    }

    std::unique_ptr<bulletintest::BulletinWindows> windows;
};

TEST_F(frmBulletinManagerWindow, OpensOnceInTheGridTheMainWindowAllowsAtItsMinimumWidth)
{
    for (const int mainWidth : {1200, 800}) {
        run.window->setGeometry(0, 0, mainWidth, 900);
        QCoreApplication::processEvents();
        setPreference(desk::frmBulletinManager::kPositionPreference, QString());
        desk::frmBulletinManager *manager = showManager();
        ASSERT_TRUE(manager);
        EXPECT_TRUE(manager->isVisible());
        EXPECT_EQ(manager->PaneCount(), 4);
        EXPECT_EQ(manager->windowTitle(), "Bulletin Manager");
        const Grid expected = ArrangeGrid(4, clientTwips());
        EXPECT_EQ(manager->grid(), expected) << "main window " << mainWidth;
        EXPECT_EQ(manager->width(), ql::twips(manager, OpeningSize(expected).minimumWidth));
        EXPECT_EQ(manager->minimumWidth(), manager->width());
        // Row by row: the third pane stands in the first's row, or under it.
        const QPoint first = manager->picBulletin(1)->pos(), third = manager->picBulletin(3)->pos();
        EXPECT_EQ(third.y() == first.y(), expected.rows == 1) << "main window " << mainWidth;
        EXPECT_EQ(third.x() == first.x(), expected.rows == 2) << "main window " << mainWidth;
        for (int16_t i = 1; i <= 4; ++i) {
            EXPECT_TRUE(manager->ctlBulletin(i)->EditorMode());
            EXPECT_TRUE(manager->ctlBulletin(i)->ShowHeader());
            EXPECT_TRUE(manager->ctlBulletin(i)->ShowButtons());
            EXPECT_TRUE(manager->picBulletin(i)->geometry().contains(manager->ctlBulletin(i)->geometry()));
        }
        // The menu shows the one window again.
        EXPECT_EQ(showManager(), manager);
        ASSERT_TRUE(manager->Unload());
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(run.answerer().shown().isEmpty());
}

TEST_F(frmBulletinManagerWindow, AStoredPositionIsUsedWhenItFitsTheMainWindow)
{
    const int clientWidth = client()->width(), clientHeight = client()->height();
    setPreference(desk::frmBulletinManager::kPositionPreference,
                  QStringLiteral("%1,40,%2,%3,0").arg(30).arg(clientWidth - 10).arg(clientHeight - 10));
    desk::frmBulletinManager *manager = showManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->geometry(), QRect(30, 40, clientWidth - 10, clientHeight - 10));
    ASSERT_TRUE(manager->Unload());
    QCoreApplication::processEvents();
    EXPECT_EQ(desk::loggedOnUser()
                  ->Preferences()
                  .GetPreference(desk::frmBulletinManager::kPositionPreference, QString())
                  .toString(),
              QStringLiteral("30,40,%1,%2,0").arg(clientWidth - 10).arg(clientHeight - 10));

    // Too big for the main window: the dispatcher places it over the client area.
    setPreference(desk::frmBulletinManager::kPositionPreference,
                  QStringLiteral("10,10,%1,%2,0").arg(clientWidth + 200).arg(clientHeight));
    manager = showManager();
    ASSERT_TRUE(manager);
    // (to the pixel the twips of the placement come back as)
    EXPECT_NEAR(manager->width(), client()->width(), 1);
    EXPECT_NEAR(manager->height(), client()->height(), 1);
    EXPECT_LE((manager->pos() - client()->mapToGlobal(QPoint(0, 0))).manhattanLength(), 2);
}

TEST_F(frmBulletinManagerWindow, DoubleClickedItemsOpenTheirEditorOrSayWhatThePlaceholderNeeds)
{
    desk::frmBulletinManager *manager = showManager();
    ASSERT_TRUE(manager);
    auto breakItem = bulletintest::advert(30, 600);
    auto bulletin = bulletintest::bulletinOf(
        QStringLiteral("Noon"), {desk::newsProgram().NewsDB->GetNewStory(), desk::newsProgram().NewsDB->GetNewAudio(),
                                 breakItem});
    manager->ctlBulletin(2)->setBulletin(bulletin);

    run.answerer().clear();
    manager->ctlBulletin_ItemDoubleClicked(2, 1);
    manager->ctlBulletin_ItemDoubleClicked(2, 2);
    const auto shown = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].prompt, "You must drag a Story onto this placeholder before you can edit it");
    EXPECT_EQ(shown[1].prompt, "You must drag an Audio Item onto this placeholder before you can edit it");
    EXPECT_FALSE(bulletin->IsEdited());

    // The advert break's dialog: Cancel leaves the bulletin, OK marks it edited.
    for (const bool ok : {false, true}) {
        desk::setModalShower([ok](QDialog &dialog) {
            auto *settings = dynamic_cast<desk::frmAdvertBreakSettings *>(&dialog);
            if (!settings)
                return int(QDialog::Rejected);
            if (!ok) {
                settings->cmdCancel->click();
                return int(QDialog::Rejected);
            }
            settings->txtDuration->setText(QStringLiteral("90"));
            settings->cmdOK->click();
            return int(QDialog::Accepted);
        });
        manager->ctlBulletin_ItemDoubleClicked(2, 3);
        EXPECT_EQ(bulletin->IsEdited(), ok);
        EXPECT_FLOAT_EQ(breakItem->AudioDuration(), ok ? 90 : 30);
    }
    EXPECT_FALSE(manager->ctlBulletin(1)->Bulletin()->IsEdited());
}

} // namespace
