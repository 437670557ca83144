// The on-air display inside a main window, headless, with the real bulletin
// clock library: loading running orders (what is read on air, the buttons,
// their captions and pictures, the clock's turn), item 1 made current (its
// button, the selection bar, its wedge drawn green), the buttons kept around
// the current item, and the instant-cart pane with its preference.
#include "BulletinEditorRun.h"

#include "../main/KelvaneRun.h"

#include "bulletins/BulletinClock.h"
#include "bulletins/BulletinDisplayItems.h"
#include "bulletins/ReaderPlayerCell.h"
#include "bulletins/cNewsBulletinDisplay.h"
#include "bulletins/frmBulletinDisplay.h"
#include "dispatch/ItemWindows.h"

#include "config/ClassRegistry.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "run/ProgramObjects.h"
#include "spinner/ISpinner.h"
#include "widgets/windows/WindowPlacement.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QtMath>

using namespace bulletintest;
using desk::frmBulletinDisplay;
using desk::frmBulletinEditor;
using newscore::cNewsBulletin;

namespace {

class frmBulletinDisplayTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        windows = std::make_unique<BulletinWindows>();
        // The real display in place of the editor tests' stand-in.
        desk::windowCatalogue().Register(desk::WindowKinds::frmBulletinDisplay,
                                         [](QWidget *) -> desk::Form * { return new frmBulletinDisplay; });
    }
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (dynamic_cast<frmBulletinDisplay *>(form))
                form->Unload(desk::vbFormCode);
        QCoreApplication::processEvents();
        KelvaneRunTest::TearDown();
        windows.reset();
    }

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }

    std::shared_ptr<newscore::cNewsStory> storedStory(const QString &title, const QString &body)
    {
        auto story = db().GetNewStory();
        story->setTitle(title);
        story->setBody(body);
        EXPECT_TRUE(db().SaveStory(story));
        return db().GetStory(story->Reference());
    }
    std::shared_ptr<newscore::cNewsAudio> storedAudio(const QString &title, float seconds)
    {
        auto item = audio(title, seconds);
        EXPECT_TRUE(db().SaveAudio(item, false));
        return item;
    }
    frmBulletinDisplay *show(const std::shared_ptr<cNewsBulletin> &bulletin)
    {
        EXPECT_TRUE(db().SaveBulletin(bulletin));
        auto *display = dynamic_cast<frmBulletinDisplay *>(desk::Desk4_FN::OpenBulletinDisplay(bulletin));
        QCoreApplication::processEvents();
        return display;
    }
    static QStringList captions(const frmBulletinDisplay &display)
    {
        QStringList shown;
        for (int i = 1; i < display.ctlBulletinItem.size(); ++i)
            shown << display.ctlBulletinItem.at(i)->text();
        return shown;
    }
    static bool blankPicture(const frmBulletinDisplay &display, int button)
    {
        return display.ctlBulletinItem.at(button)->icon().pixmap(16, 16).toImage().convertToFormat(
                   QImage::Format_ARGB32) == display.imgIcons.Item(1).convertToFormat(QImage::Format_ARGB32);
    }
    // The clock picture's pixel `radius` from the centre, `seconds` into a
    // turn of `turn` seconds.
    static QColor clockPixel(const frmBulletinDisplay &display, double seconds, double turn, double radius = 60)
    {
        const QImage &image = display.clockImage();
        const double angle = seconds / turn * 2 * M_PI;
        const int x = int(std::lround(image.width() / 2.0 + radius * std::sin(angle)));
        const int y = int(std::lround(image.height() / 2.0 - radius * std::cos(angle)));
        return image.pixelColor(x, y);
    }

    static ::testing::AssertionResult near(const QColor &actual, const QColor &expected)
    {
        if (std::abs(actual.red() - expected.red()) <= 8 && std::abs(actual.green() - expected.green()) <= 8 &&
            std::abs(actual.blue() - expected.blue()) <= 8)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << actual.name().toStdString() << " is not " << expected.name().toStdString();
    }

    std::unique_ptr<BulletinWindows> windows;
};

TEST_F(frmBulletinDisplayTest, LoadingARunningOrderForAir)
{
    auto amended = storedStory(QStringLiteral("Harbour  fire\r\nlatest"), QStringLiteral("<p>Old text.</p>"));
    // Long enough to read for a wedge of its own.
    amended->setBulletinAmends(QStringLiteral("<p>Only on air tonight.") +
                               QStringLiteral(" The crews are still at the quay.").repeated(10) + "</p>");
    auto placeholder = db().GetNewStory();
    auto bulletin = bulletinOf(QStringLiteral("Six O'Clock News"),
                               {amended, placeholder, storedAudio(QStringLiteral("Mayor"), 12.5f), advert(20),
                                storedAudio(QStringLiteral("Weather"), 12.5f),
                                storedAudio(QStringLiteral("A title far too long for the item button to show in "
                                                           "full however wide the column of buttons has become"),
                                            12.5f)});
    frmBulletinDisplay *display = show(bulletin);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->windowTitle(), QStringLiteral("Bulletin Display"));
    ASSERT_TRUE(display->NewsBulletin());

    // The placeholder is gone, in memory only; the amendment is the body.
    EXPECT_EQ(display->NewsBulletin()->NumberItems(), 5);
    EXPECT_EQ(db().GetBulletin(bulletin->Reference())->NumberItems(), 6);
    const QWidget *row1 = display->GetReaderElement(QStringLiteral("story_1"));
    ASSERT_TRUE(row1);
    QString body;
    for (const auto *view : row1->findChildren<QTextEdit *>())
        body += view->toPlainText();
    EXPECT_TRUE(body.contains(QStringLiteral("Only on air tonight."))) << body.toStdString();
    EXPECT_EQ(display->pnlTitle->text(), QStringLiteral("Six O'Clock News"));

    // One button an item: the caption cleaned (the line break dropped, two
    // spaces one), a title too long cut with "...", the full title as tip.
    ASSERT_EQ(display->ctlBulletinItem.size(), 6);
    const QStringList shown = captions(*display);
    EXPECT_EQ(shown.at(0), QStringLiteral("Harbour firelatest"));
    EXPECT_EQ(shown.at(1), QStringLiteral("Mayor"));
    EXPECT_TRUE(shown.at(4).endsWith(QStringLiteral("..."))) << shown.at(4).toStdString();
    EXPECT_TRUE(display->ctlBulletinItem.at(5)->toolTip().startsWith(QStringLiteral("A title far too long")));
    EXPECT_TRUE(display->ctlBulletinItem.first()->isHidden());
    // The story without carts shows the blank picture, the audio item the
    // loudspeaker.
    EXPECT_TRUE(blankPicture(*display, 1));
    EXPECT_FALSE(blankPicture(*display, 2));
    EXPECT_EQ(display->PlayerTags(), QStringList({"", "playerImage_2_a", "playerImage_4_a", "playerImage_5_a"}));

    // Item 1 current: dark blue, the bar behind it, its wedge selected and
    // drawn green; no player of its own.
    EXPECT_EQ(display->CurrentItem(), 1);
    EXPECT_EQ(display->ctlBulletinItem.at(1)->BackColor(), QColor(0, 0, 128));
    EXPECT_FALSE(display->ctlBulletinItem.at(2)->BackColor().isValid());
    EXPECT_TRUE(display->lblSelected->isVisible());
    EXPECT_EQ(display->NextPlayerIndex(), -1);
    ASSERT_TRUE(display->ClockReady());
    EXPECT_TRUE(display->picSpinner->isVisible());
    EXPECT_EQ(display->SelectedWedge(), 1);
    const double turn = display->ClockTurn();
    EXPECT_FLOAT_EQ(turn, display->NewsBulletin()->Length());
    const double story = desk::AirTimingOf(*display->NewsBulletin()->NewsItem(1)).seconds;
    ASSERT_GT(story, 10);
    EXPECT_TRUE(near(clockPixel(*display, story / 2, turn), QColor(0, 255, 0)));
    EXPECT_TRUE(near(clockPixel(*display, story + 6, turn), QColor(160, 160, 160)));

    // Another item current: the colours and the wedge follow.
    display->mclsBulletinDisplay_StoryActive(2);
    EXPECT_FALSE(display->ctlBulletinItem.at(1)->BackColor().isValid());
    EXPECT_EQ(display->ctlBulletinItem.at(2)->BackColor(), QColor(0, 0, 128));
    EXPECT_TRUE(near(clockPixel(*display, story / 2, turn), QColor(160, 160, 160)));
    EXPECT_TRUE(near(clockPixel(*display, story + 6, turn), QColor(0, 255, 0)));
    // Its one cart is marked as the next to play.
    EXPECT_EQ(display->NextPlayerIndex(), 1);
    auto *cell = qobject_cast<desk::ReaderPlayerCell *>(display->GetReaderElement("playerImage_2_a"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Picture(), QStringLiteral("PlayerNext.gif"));
}

TEST_F(frmBulletinDisplayTest, RecordingMissingBulletinsAndReloading)
{
    // A recording cart with a maximum makes the clock's turn that maximum,
    // and the recorder's place shows along the bottom.
    const QString body =
        QStringLiteral("<p>%1</p>").arg(QStringLiteral("The crews are still at the quay. ").repeated(12));
    auto recorded = bulletinOf(QStringLiteral("Recorded"),
                               {storedStory(QStringLiteral("Fire"), body), storedStory(QStringLiteral("Buses"), body)});
    recorded->setRecordHDReference(QStringLiteral("00042"));
    recorded->setMaxRecordingLength(180);
    frmBulletinDisplay *display = show(recorded);
    ASSERT_TRUE(display);
    EXPECT_FLOAT_EQ(display->ClockTurn(), 180);
    EXPECT_TRUE(display->Recording());
    EXPECT_TRUE(display->ctlRecorder->isVisible());
    EXPECT_LT(display->webReader->geometry().bottom(), display->ctlRecorder->y());
    display->mclsBulletinDisplay_StoryActive(2);

    // Without a maximum the turn is the bulletin's length; the same window
    // takes the next bulletin with new buttons and item 1 current again.
    auto unlimited = bulletinOf(QStringLiteral("Unlimited"), {storedStory(QStringLiteral("Fire"), body),
                                                              storedStory(QStringLiteral("Buses"), body)});
    unlimited->setRecordHDReference(QStringLiteral("00042"));
    EXPECT_EQ(show(unlimited), display);
    EXPECT_GT(display->ClockTurn(), 0);
    EXPECT_FLOAT_EQ(display->ClockTurn(), display->NewsBulletin()->Length());
    EXPECT_EQ(display->ctlBulletinItem.size(), 3);
    EXPECT_EQ(display->CurrentItem(), 1);
    EXPECT_EQ(display->ctlBulletinItem.at(1)->BackColor(), QColor(0, 0, 128));
    EXPECT_FALSE(display->ctlBulletinItem.at(2)->BackColor().isValid());

    // A reference that is gone: an empty new bulletin, no button, no current item.
    display->DisplayBulletin(987654);
    EXPECT_EQ(display->NewsBulletin()->NumberItems(), 0);
    EXPECT_EQ(display->ctlBulletinItem.size(), 1);
    EXPECT_EQ(display->CurrentItem(), 0);
    EXPECT_FALSE(display->lblSelected->isVisible());
    EXPECT_FALSE(display->Recording());
    EXPECT_FALSE(display->ctlRecorder->isVisible());
    EXPECT_EQ(display->PlayerTags(), QStringList({""}));
    auto *notice = qobject_cast<QLabel *>(display->GetReaderElement(QStringLiteral("noItems")));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), QStringLiteral("This bulletin has no items."));
}

TEST_F(frmBulletinDisplayTest, ButtonsKeptAroundTheCurrentItem)
{
    QList<std::shared_ptr<newscore::iNewsItem>> items;
    for (int i = 1; i <= 24; ++i)
        items << advert(10);
    frmBulletinDisplay *display = show(bulletinOf(QStringLiteral("Long"), items));
    ASSERT_TRUE(display);
    display->resize(display->minimumSize());
    QCoreApplication::processEvents();
    display->mclsBulletinDisplay_StoryActive(20);
    // The current button in the middle of the list, those above it gone.
    const QWidget *current = display->ctlBulletinItem.at(20);
    EXPECT_TRUE(current->isVisible());
    EXPECT_FALSE(display->ctlBulletinItem.at(1)->isVisible());
    const int middle = display->picStoryList->height() / 2;
    EXPECT_LE(std::abs(current->y() - middle), current->height() * 2) << current->y() << " " << middle;
    // The selection bar behind it, a little larger all round.
    EXPECT_LT(display->lblSelected->y(), current->y());
    EXPECT_GT(display->lblSelected->geometry().bottom(), current->geometry().bottom());
    // A click on a button brings its row to the reader's reading position.
    display->ctlBulletinItem.at(22)->click();
    QCoreApplication::processEvents();
    const QWidget *row = display->GetReaderElement(QStringLiteral("story_22"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->mapTo(display->webReader->viewport(), QPoint(0, 0)).y(), 75);
}

TEST_F(frmBulletinDisplayTest, ThePaneOpensFoldsAndIsRemembered)
{
    frmBulletinDisplay *display = show(bulletinOf(QStringLiteral("Pane"), {advert(30)}));
    ASSERT_TRUE(display);
    const auto user = desk::programObjects().Directory->CurrentUser();
    ASSERT_TRUE(user);
    EXPECT_TRUE(display->InstantCartsShown());
    display->resize(1000, 700);
    const int open = display->picInstantCarts->width();
    const int reader = display->webReader->width();
    const QSize before = display->size();
    display->cmdICs->click();
    EXPECT_EQ(display->size(), before);
    EXPECT_FALSE(display->InstantCartsShown());
    EXPECT_EQ(display->picInstantCarts->width(), display->cmdICs->width());
    EXPECT_EQ(display->cmdICs->text(), QStringLiteral("<\n<\n<"));
    // Folding gives the pane's width to the reader.
    EXPECT_EQ(display->webReader->width(), reader + open - display->cmdICs->width());
    EXPECT_FALSE(user->Preferences().GetPreference("BulletinDisplay.DisplayInstantcarts", true).toBool());

    // A new display for the same user starts folded; opening is stored too.
    display->Unload(desk::vbFormCode);
    QCoreApplication::processEvents();
    frmBulletinDisplay again;
    EXPECT_FALSE(again.InstantCartsShown());
    again.DisplayICs(true);
    EXPECT_EQ(again.cmdICs->text(), QStringLiteral(">\n>\n>"));
    EXPECT_TRUE(user->Preferences().GetPreference("BulletinDisplay.DisplayInstantcarts", false).toBool());

    // With nobody logged in the pane opens and nothing is read or stored.
    ASSERT_TRUE(user->Preferences().SetPreference("BulletinDisplay.DisplayInstantcarts", false, true));
    auto directory = desk::programObjects().Directory;
    desk::programObjects().Directory.reset();
    {
        frmBulletinDisplay nobody;
        EXPECT_TRUE(nobody.InstantCartsShown());
        nobody.DisplayICs(true);
    }
    desk::programObjects().Directory = directory;
    EXPECT_FALSE(user->Preferences().GetPreference("BulletinDisplay.DisplayInstantcarts", true).toBool());
}

TEST_F(frmBulletinDisplayTest, WithoutItsClockAndAtAnotherZoom)
{
    // A registration whose library is gone: the display works without its
    // clock, and the column of buttons reaches down to the bottom line.
    config::ClassRegistry registry;
    const QString clockClass = QString::fromLatin1(WhirletLib::CLSID_Spinner);
    ASSERT_TRUE(registry.Register(config::RegistryRoot::CurrentUser, clockClass, QStringLiteral("Spinner Class"),
                                  QStringLiteral("/nowhere/libwhirlet.so")));
    desk::newsProgram().ProgramSettings->BulletinReaderZoom = 150;
    frmBulletinDisplay *display = show(bulletinOf(QStringLiteral("No clock"), {advert(30), advert(40)}));
    registry.Unregister(config::RegistryRoot::CurrentUser, clockClass);
    desk::newsProgram().ProgramSettings->BulletinReaderZoom = 100;
    ASSERT_TRUE(display);
    EXPECT_FALSE(display->ClockReady());
    EXPECT_FALSE(display->picSpinner->isVisible());
    EXPECT_FALSE(display->lblTimeDisplay->isVisible());
    EXPECT_EQ(display->SelectedWedge(), 0);
    EXPECT_EQ(display->ctlBulletinItem.size(), 3);
    EXPECT_EQ(display->picStoryList->geometry().bottom(), display->webReader->geometry().bottom());
    // The reading marker follows the zoom: 3495 twips from the top.
    EXPECT_EQ(display->imgCheese->y(), ql::twips(display, 3495));
    EXPECT_EQ(display->imgCheese->geometry().right() + 1, display->webReader->x());
}

TEST_F(frmBulletinDisplayTest, TheEditorsReaderCommandOpensTheDisplay)
{
    auto bulletin = bulletinOf(QStringLiteral("On air"), {advert(30)});
    ASSERT_TRUE(db().SaveBulletin(bulletin));
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    editor->ProcessButton(QStringLiteral("reader"));
    QCoreApplication::processEvents();
    const auto displays = desk::ItemWindows::OfKind<desk::IfrmBulletinDisplay>();
    ASSERT_EQ(displays.size(), 1);
    auto *display = dynamic_cast<frmBulletinDisplay *>(displays.first());
    ASSERT_TRUE(display);
    EXPECT_EQ(display->NewsBulletin()->Reference(), bulletin->Reference());
    EXPECT_EQ(display->pnlTitle->text(), QStringLiteral("On air"));
    // In front of the editor that asked for it, with its own button on the
    // open-items bar, which goes with the display.
    QMdiSubWindow *frame = desk::ItemWindows::SubWindow(*display);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame);
    EXPECT_TRUE(run.window->mfrmOpenWindows.contains(display));
    const qsizetype onTheBar = run.window->mfrmOpenWindows.size();
    display->Unload(desk::vbFormCode);
    QCoreApplication::processEvents();
    EXPECT_EQ(run.window->mfrmOpenWindows.size(), onTheBar - 1);
    closeEditors();
}

TEST(BulletinClock, MadeByItsClassAfterRegisteringTheShippedLibrary)
{
    EXPECT_FALSE(desk::RegisterBulletinClockForUser(QStringLiteral("/nowhere/libwhirlet.so")));
    WhirletLib::ISpinner *clock = desk::NewBulletinClock();
    ASSERT_TRUE(clock) << desk::ShippedBulletinClockLibrary().toStdString();
    clock->Release();
}

} // namespace
