// The picture strip: stacking and scrolling its cells, the selection with the
// pointer, the pop-up menu and the arrow keys, locking, painting only when
// asked, the caption, and the drop answers its host gives.

#include "PictureTestSupport.h"

#include "newscore/controls/pictures/uStoryImage.h"
#include "newscore/controls/pictures/uStoryImages.h"

#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace picturetests;
using newscore::uStoryImage;
using newscore::uStoryImages;

// Drives a picture strip with simulated mouse, key and drag events and reads the result back from
// its cells, its signals and its rendered pixels. Each fixture test gets its own temporary folder
// with two pictures and a shown strip; fill puts pictures in, and the lookup helpers find inner
// widgets by object name, so the tests depend on those names. Cells count from 1, and 0 stands for
// no selection. The strip reports positions in twips while widgets use pixels, so comparisons go
// through twipsOf or pixelsOf. The last test builds its own strip because it must be filled before
// it is shown.
class uStoryImagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs without
        // its picture files.
        ASSERT_TRUE(folder.isValid());
        wide = writePicture(folder, QStringLiteral("wide.bmp"), 200, 100);
        tall = writePicture(folder, QStringLiteral("tall.jpg"), 100, 300);
        strip.resize(300, 500);
        strip.show();
    }
    // Replaces the strip's pictures with painting held back until the last one is in, and leaves
    // auto redraw on. A failed add is reported but does not stop the loop.
    void fill(const QStringList &paths)
    {
        strip.setAutoRedraw(false);
        strip.Clear();
        for (const QString &path : paths)
            EXPECT_TRUE(strip.AddImage(path));
        strip.setAutoRedraw(true);
    }
    QWidget *child(const char *name) { return strip.findChild<QWidget *>(QLatin1String(name)); }
    // Each cell has buttons with the same object names, so the search starts at the cell and not
    // at the strip. The cell must exist, since Cell gives null for a number without a picture.
    QWidget *button(int cell, const char *name) { return strip.Cell(cell)->findChild<QWidget *>(QLatin1String(name)); }
    QScrollBar *scrollBar() { return strip.findChild<QScrollBar *>(QStringLiteral("fsbMain")); }
    // Stops at the first selected cell, so if 1 and 3 were both selected it would answer 1.
    int selected()
    {
        for (int i = 1; i <= strip.ImageCount(); ++i)
            if (strip.Cell(i)->Selected())
                return i;
        return 0;
    }
    // The colour just outside a cell's top left corner, where the selection frame goes.
    QColor frameColour(int cell)
    {
        // The frame lies outside the cell, so the container is grabbed and not the cell itself. A
        // cell at (8, 8) is sampled at (6, 6); the cell has to be in view, or the point falls
        // outside the grabbed image.
        QWidget *images = child("picImages");
        const QPoint corner = strip.Cell(cell)->pos() - QPoint(2, 2);
        return images->grab().toImage().pixelColor(corner);
    }

    // Members are destroyed in reverse order, so the strip is gone before the folder deletes the
    // picture files.
    QTemporaryDir folder;
    QString wide;
    QString tall;
    uStoryImages strip;
};

TEST_F(uStoryImagesTest, OnePictureStandsBelowTheGapWithOnlyItsRemoveButton)
{
    fill({wide});
    // The height is measured rather than written down, so the checks below cover the stacking and
    // not the cell's own layout.
    const int cellHeight = twipsOf(strip.Cell(1)->height());
    EXPECT_EQ(strip.CellTop(1), 120);
    EXPECT_EQ(strip.Cell(1)->y(), pixelsOf(120));
    // One gap above the cell and one below it count towards the height.
    EXPECT_EQ(strip.ImagesHeight(), 120 + cellHeight + 120);
    EXPECT_FALSE(button(1, "imgUp")->isVisible());
    EXPECT_FALSE(button(1, "imgDown")->isVisible());
    EXPECT_TRUE(button(1, "imgRemove")->isVisible());
    // Cells shorter than the container: nothing to scroll.
    EXPECT_FALSE(scrollBar()->isEnabled());
    EXPECT_EQ(strip.ImagesTop(), 0);
}

TEST_F(uStoryImagesTest, SecondPictureGivesTheFirstItsDownButton)
{
    fill({wide});
    // This add runs with auto redraw on, after the first cell was already laid out as the last
    // one, so the first cell must be updated as well.
    EXPECT_TRUE(strip.AddImage(tall));
    EXPECT_FALSE(strip.Cell(1)->IsLast());
    EXPECT_TRUE(button(1, "imgDown")->isVisible());
    EXPECT_TRUE(strip.Cell(2)->IsLast());
    EXPECT_TRUE(button(2, "imgUp")->isVisible());
    EXPECT_FALSE(button(2, "imgDown")->isVisible());
    EXPECT_EQ(strip.CellTop(2), 120 + twipsOf(strip.Cell(1)->height()) + 120);
}

TEST_F(uStoryImagesTest, RefillingWithFewerPicturesAfterScrollingComesBackWithinRange)
{
    fill({tall, tall, tall, tall});
    QScrollBar *bar = scrollBar();
    ASSERT_TRUE(bar->isEnabled());
    // The scroll range is the part of the pictures that does not fit, in twips, and ImagesTop is
    // the negated scroll value.
    EXPECT_EQ(bar->maximum(), strip.ImagesHeight() - strip.ContainerHeight());
    EXPECT_EQ(bar->singleStep(), 10);
    bar->setValue(bar->maximum());
    EXPECT_EQ(strip.ImagesTop(), -bar->maximum());
    const int scrolledTop = strip.ImagesTop();

    // Clear leaves the pictures where they were until the next add.
    strip.setAutoRedraw(false);
    strip.Clear();
    EXPECT_EQ(strip.ImagesTop(), scrolledTop);
    EXPECT_EQ(strip.ImageCount(), 0);

    // Each add brings the value within the new range and the bottom of the
    // pictures down to the bottom of the window, never below top 0.
    for (const QString &path : {tall, wide}) {
        EXPECT_TRUE(strip.AddImage(path));
        // The old scroll position equals the old maximum for four pictures. It must lie beyond the
        // new range, otherwise the checks below would pass without the value being pulled back.
        EXPECT_LT(bar->maximum(), -scrolledTop);
        EXPECT_EQ(strip.ImagesTop(), -bar->value());
        EXPECT_LE(strip.ImagesTop(), 0);
        // As the top is never above 0 here, this also needs the first tall cell alone, with its
        // gaps, to be at least as high as the container.
        EXPECT_GE(strip.ImagesTop() + strip.ImagesHeight(), strip.ContainerHeight());
    }
    EXPECT_GT(strip.ImagesTop(), scrolledTop);

    // Auto redraw is still off, so the add has to bring position and range up to date without
    // relying on painting. One wide cell fits, which leaves nothing to scroll.
    strip.Clear();
    EXPECT_TRUE(strip.AddImage(wide));
    EXPECT_EQ(strip.ImagesTop(), 0);
    EXPECT_FALSE(bar->isEnabled());
}

// One row of the key table. The name becomes part of the test's name, so it must be unique and
// made of letters and digits; a selection of 0 means none.
struct KeyCase {
    const char *name;
    int selectedBefore;
    Qt::Key key;
    int selectedAfter;
};

class uStoryImagesKeyTest : public uStoryImagesTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(uStoryImagesKeyTest, ArrowKeysMoveTheSelection)
{
    const KeyCase &c = GetParam();
    fill({wide, wide, wide});
    // With 0 no cell is clicked, so the key meets a strip without a selection.
    if (c.selectedBefore)
        QTest::mouseClick(strip.Cell(c.selectedBefore), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(&strip, c.key);
    EXPECT_EQ(selected(), c.selectedAfter);
    // A cell with the focus hands its key to the strip too.
    if (c.selectedAfter) {
        QTest::keyClick(strip.Cell(c.selectedAfter), c.key);
        // Expects one more step the same way, held within the three cells. UpFromMiddle has
        // reached 1, so its second press gives 0, clamped to 1; DownFromMiddle has reached 3 and
        // stays there.
        EXPECT_EQ(selected(), std::clamp(c.selectedAfter + (c.key == Qt::Key_Up ? -1 : 1), 1, 3));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, uStoryImagesKeyTest,
                         testing::Values(KeyCase{"UpFromMiddle", 2, Qt::Key_Up, 1},
                                         KeyCase{"DownFromMiddle", 2, Qt::Key_Down, 3},
                                         KeyCase{"UpAtTop", 1, Qt::Key_Up, 1},
                                         KeyCase{"DownAtBottom", 3, Qt::Key_Down, 3},
                                         KeyCase{"UpWithoutSelection", 0, Qt::Key_Up, 0},
                                         KeyCase{"DownWithoutSelection", 0, Qt::Key_Down, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(uStoryImagesTest, RightClickSelectsAndEditRaisesEditImageForThatCell)
{
    fill({wide, tall, wide});
    QSignalSpy edit(&strip, &uStoryImages::EditImage);
    // The click has to return while the menu is still open, so the strip must not wait for the
    // menu to close.
    QTest::mouseClick(strip.Cell(2), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(frameColour(2), strip.palette().color(QPalette::Highlight));
    EXPECT_NE(frameColour(1), strip.palette().color(QPalette::Highlight));
    auto *menu = strip.findChild<QMenu *>(QStringLiteral("mnuPopup"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    QAction *editAction = menu->findChild<QAction *>(QStringLiteral("mnuEdit"));
    ASSERT_TRUE(editAction);
    EXPECT_EQ(editAction->text(), QStringLiteral("Edit..."));
    editAction->trigger();
    // Triggering the action from code does not close the menu, so it is closed by hand before the
    // next click.
    menu->close();
    ASSERT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.at(0).at(0).toInt(), 2);
    EXPECT_EQ(edit.at(0).at(1).toString(), tall);

    // A press beside the cells drops the selection; "Edit..." then does nothing.
    QTest::mouseClick(child("picImages"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(selected(), 0);
    // The action is still enabled enough to be triggered from code, so the count staying at 1
    // shows that the missing selection is what stops the signal.
    editAction->trigger();
    EXPECT_EQ(edit.count(), 1);
}

TEST_F(uStoryImagesTest, LockedStripHidesTheButtonsAndStillOffersEdit)
{
    fill({wide, wide});
    strip.setLocked(true);
    // The add button stays in place but is disabled, unlike the cell buttons, which disappear.
    EXPECT_FALSE(child("cmdAdd")->isEnabled());
    for (int i = 1; i <= 2; ++i)
        for (const char *name : {"imgUp", "imgDown", "imgRemove"})
            EXPECT_FALSE(button(i, name)->isVisible()) << i << name;
    QSignalSpy edit(&strip, &uStoryImages::EditImage);
    QTest::mouseClick(strip.Cell(1), Qt::RightButton, {}, QPoint(20, 20));
    auto *menu = strip.findChild<QMenu *>(QStringLiteral("mnuPopup"));
    menu->findChild<QAction *>(QStringLiteral("mnuEdit"))->trigger();
    menu->close();
    EXPECT_EQ(edit.count(), 1);
    strip.setLocked(false);
    EXPECT_TRUE(child("cmdAdd")->isEnabled());
    // Unlocking brings buttons back according to position: cell 2 is the last of two, so it gets
    // its up button.
    EXPECT_TRUE(button(2, "imgUp")->isVisible());
}

TEST_F(uStoryImagesTest, WithoutAutoRedrawNothingIsPaintedButIsLastFollows)
{
    fill({wide, wide, wide});
    strip.setAutoRedraw(false);
    // Both flags are set wrong on purpose. The redraw caused by the click must work them out again
    // from the positions, even though painting is off.
    strip.Cell(3)->setIsLast(false);
    strip.Cell(1)->setIsLast(true);
    QTest::mouseClick(strip.Cell(1), Qt::LeftButton, {}, QPoint(20, 20)); // selects and redraws
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(strip.Cell(3)->IsLast());
    EXPECT_FALSE(strip.Cell(1)->IsLast());
    // The selection has already changed, but the frame must wait; switching auto redraw on paints
    // what is outstanding.
    EXPECT_NE(frameColour(1), strip.palette().color(QPalette::Highlight));
    strip.setAutoRedraw(true);
    EXPECT_EQ(frameColour(1), strip.palette().color(QPalette::Highlight));
}

TEST_F(uStoryImagesTest, CaptionCountsThePictures)
{
    auto *caption = strip.findChild<QLabel *>(QStringLiteral("lblCaption"));
    // The count appears only once the strip has been cleared or filled; a new strip shows the bare
    // word.
    EXPECT_EQ(caption->text(), QStringLiteral("Images"));
    strip.Clear();
    EXPECT_EQ(caption->text(), QStringLiteral("Images (0)"));
    EXPECT_EQ(strip.ImageCount(), 0);
    for (int i = 0; i < 3; ++i)
        strip.AddImage(i == 1 ? tinyGif() : wide);
    EXPECT_EQ(caption->text(), QStringLiteral("Images (3)"));
    EXPECT_EQ(strip.ImageCount(), 3);
    strip.Clear();
    EXPECT_EQ(caption->text(), QStringLiteral("Images (0)"));
    EXPECT_EQ(strip.Cell(1), nullptr);
}

TEST_F(uStoryImagesTest, CellButtonsAndAddBecomeTheStripsEvents)
{
    fill({wide, tall, wide});
    QSignalSpy removed(&strip, &uStoryImages::RemoveImageClicked);
    QSignalSpy up(&strip, &uStoryImages::ImageUpClicked);
    QSignalSpy down(&strip, &uStoryImages::ImageDownClicked);
    QSignalSpy added(&strip, &uStoryImages::AddImageClicked);
    // The strip only reports the clicks and leaves the change to its host. Had the first click
    // removed cell 2, or the second moved it, the later signals would carry the path of a wide
    // picture instead of the tall one.
    QTest::mouseClick(button(2, "imgRemove"), Qt::LeftButton);
    QTest::mouseClick(button(2, "imgUp"), Qt::LeftButton);
    QTest::mouseClick(button(2, "imgDown"), Qt::LeftButton);
    QTest::mouseClick(child("cmdAdd"), Qt::LeftButton);
    for (QSignalSpy *spy : {&removed, &up, &down}) {
        ASSERT_EQ(spy->count(), 1);
        EXPECT_EQ(spy->at(0).at(0).toInt(), 2);
        EXPECT_EQ(spy->at(0).at(1).toString(), tall);
    }
    EXPECT_EQ(added.count(), 1);
}

TEST_F(uStoryImagesTest, TheHostsDropEffectReachesTheDrag)
{
    fill({wide});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(tall)});
    // The handler captures this by reference, so changing it later changes the host's reply to the
    // next drag event.
    int answer = Qt::MoveAction;
    int offered = -1;
    // The effect goes in as the offered actions and comes back as the host's choice. This works
    // because the connection is direct, so the handler has finished when the emit returns.
    QObject::connect(&strip, &uStoryImages::OLEDragOver, &strip,
                     [&](const QMimeData *dragged, int &effect, int, int, float, float, int) {
                         // Only a call that carries data records the offer, so a call with null
                         // data cannot overwrite it.
                         if (dragged)
                             offered = effect;
                         effect = answer;
                     });
    QObject::connect(&strip, &uStoryImages::OLEDragDrop, &strip,
                     [&](const QMimeData *, int &effect, int, int, float, float) { effect = Qt::CopyAction; });
    QWidget *images = child("picImages");

    // The drag enters: the widget that takes it gets the moves and the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(images, &enter);
    EXPECT_EQ(offered, int(Qt::CopyAction | Qt::MoveAction));
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);

    // Zero equals Qt::IgnoreAction, so the move must be refused although the enter was accepted.
    answer = 0;
    QDragMoveEvent refused(QPoint(12, 12), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(images, &refused);
    EXPECT_FALSE(refused.isAccepted());

    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(images, &dropped);
    // The drag-over answer is still 0 here, so acceptance with a copy can only come from the
    // OLEDragDrop handler.
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);
}

// The host may size and fill the strip before it shows it: the cells take the
// width of the strip's size at once and stack without overlapping.
TEST(uStoryImagesHiddenTest, FilledBeforeItIsShownStacksItsCells)
{
    QTemporaryDir folder;
    const QString wide = writePicture(folder, QStringLiteral("wide.bmp"), 200, 100);
    uStoryImages strip;
    strip.resize(300, 500);
    strip.AddImage(wide);
    strip.AddImage(wide);
    // With 15 twips to a pixel, 300 pixels are 4500 twips; less 360 that leaves 4140 for the
    // container, and less 195 a cell width of 3945 twips, or 263 pixels.
    const int containerWidth = twipsOf(300) - 255 - 45 - 60;
    EXPECT_EQ(twipsOf(strip.Cell(1)->width()), containerWidth - 195);
    EXPECT_EQ(strip.CellTop(2), 120 + twipsOf(strip.Cell(1)->height()) + 120);
    strip.show();
    // Showing the strip must not move the cells that were stacked while it was hidden.
    EXPECT_EQ(strip.CellTop(2), 120 + twipsOf(strip.Cell(1)->height()) + 120);
}
