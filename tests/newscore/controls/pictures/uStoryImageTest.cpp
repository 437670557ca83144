// The picture cell: its proportions taken from the picture, a file that
// cannot be read, reloading a changed file, the button rule and its events.

#include "PictureTestSupport.h"

#include "newscore/controls/pictures/uStoryImage.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace picturetests;
using newscore::uStoryImage;

// The cell starts at 1500 x 855 twips, the height expected for as long as no picture has been
// read. It is shown because isVisible() is false for the buttons of a hidden parent.
class uStoryImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        cell.resize(pixelsOf(1500), pixelsOf(855));
        cell.show();
    }
    QWidget *button(const char *name) { return cell.findChild<QWidget *>(QLatin1String(name)); }

    QTemporaryDir folder;
    uStoryImage cell;
};

// The width stays and the height follows the picture: 1500 * 100 / 200 = 750 twips. The buttons at
// the bottom must move up with the edge or they would lie outside the shrunken cell.
TEST_F(uStoryImageTest, TakesThePictureProportionsAndMovesItsButtonsToTheNewBottom)
{
    cell.setFilename(writePicture(folder, QStringLiteral("wide.bmp"), 200, 100));
    EXPECT_EQ(twipsOf(cell.width()), 1500);
    EXPECT_EQ(twipsOf(cell.height()), 750);
    EXPECT_EQ(button("imgDown")->y(), cell.height() - 12 - 2);
    EXPECT_EQ(button("imgUp")->y(), button("imgDown")->y());
    EXPECT_EQ(button("imgRemove")->pos(), QPoint(cell.width() - 12 - 2, 0));
    EXPECT_EQ(button("imgUp")->x(), button("imgDown")->x() - 12);
    // The thumbnail fills the cell: its dark top band and the green below.
    EXPECT_EQ(cell.Surface().size(), cell.size());
    // The band's green is 160 halved to 80 and the rest keeps 160, so the limits 100 and 140 tell
    // them apart. A blank or cropped thumbnail would fail one of them.
    EXPECT_LT(cell.Surface().pixelColor(10, 2).green(), 100);
    EXPECT_GT(cell.Surface().pixelColor(10, cell.height() - 5).green(), 140);
}

TEST_F(uStoryImageTest, ReadsGifAndJpeg)
{
    cell.setFilename(tinyGif());
    EXPECT_TRUE(cell.HasPicture());
    EXPECT_EQ(twipsOf(cell.height()), 750); // 4 x 2
    cell.setFilename(writePicture(folder, QStringLiteral("tall.jpg"), 100, 200));
    // A tall picture makes the cell grow: 1500 * 200 / 100 = 3000 twips, still measured against
    // the unchanged width.
    EXPECT_EQ(twipsOf(cell.height()), 3000);
}

TEST_F(uStoryImageTest, UnreadableFileStaysBlankWithWorkingButtons)
{
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    cell.setFilename(broken);
    EXPECT_FALSE(cell.HasPicture());
    // The path is kept although nothing could be read, because the remove and double-click events
    // below still have to name the file.
    EXPECT_EQ(cell.Filename(), broken);
    EXPECT_EQ(twipsOf(cell.height()), 855);
    // An index above 1 makes the up button visible; the cell is not marked as last, so the down
    // button is shown as well.
    cell.setUIIndex(2);
    QSignalSpy removed(&cell, &uStoryImage::RemoveImageClick);
    QSignalSpy up(&cell, &uStoryImage::UpClicked);
    QSignalSpy down(&cell, &uStoryImage::DownClicked);
    QTest::mouseClick(button("imgRemove"), Qt::LeftButton);
    QTest::mouseClick(button("imgUp"), Qt::LeftButton);
    QTest::mouseClick(button("imgDown"), Qt::LeftButton);
    ASSERT_EQ(removed.count(), 1);
    // The event carries the cell's index first and its file second.
    EXPECT_EQ(removed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(removed.at(0).at(1).toString(), broken);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 1);
    QSignalSpy doubleClicked(&cell, &uStoryImage::ImageDblClick);
    QTest::mouseDClick(&cell, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(doubleClicked.at(0).at(0).toString(), broken);
}

TEST_F(uStoryImageTest, SamePathAgainReloadsAChangedFile)
{
    const QString path = writePicture(folder, QStringLiteral("changing.bmp"), 200, 100);
    cell.setFilename(path);
    EXPECT_EQ(twipsOf(cell.height()), 750);
    writePicture(folder, QStringLiteral("changing.bmp"), 100, 100, QColor(200, 20, 20));
    // An unchanged path must not be taken as nothing to do. The second file is square, so the
    // height becomes 1500, and its red of 200 cannot come from the first picture, whose red is 40.
    cell.setFilename(path);
    EXPECT_EQ(twipsOf(cell.height()), 1500);
    EXPECT_GT(cell.Surface().pixelColor(10, cell.height() - 5).red(), 150);
}

TEST_F(uStoryImageTest, RedrawBeforeAnyPictureDoesNothing)
{
    // Without a picture there are no proportions to apply, so the surface stays null and the
    // height stays as it was.
    cell.Redraw();
    EXPECT_TRUE(cell.Surface().isNull());
    EXPECT_EQ(twipsOf(cell.height()), 855);
    cell.setFilename(QString());
    EXPECT_FALSE(cell.HasPicture());
}

// The last three fields are the visibility expected for the index, last and locked set before
// them.
struct ButtonCase {
    const char *name;
    int index;
    bool last;
    bool locked;
    bool up, down, remove;
};

class uStoryImageButtonTest : public uStoryImageTest, public testing::WithParamInterface<ButtonCase> {};

// Up needs an index above 1, down needs a cell that is not the last, and remove is shown in both
// situations. Locking hides all three whatever the position.
TEST_P(uStoryImageButtonTest, ShowsTheButtonsTheRuleAllows)
{
    const ButtonCase &c = GetParam();
    cell.setUIIndex(c.index);
    cell.setIsLast(c.last);
    cell.setLocked(c.locked);
    EXPECT_EQ(button("imgUp")->isVisible(), c.up);
    EXPECT_EQ(button("imgDown")->isVisible(), c.down);
    EXPECT_EQ(button("imgRemove")->isVisible(), c.remove);
    if (c.locked) {
        // Unlocking brings back exactly what the rule allows.
        cell.setLocked(false);
        EXPECT_EQ(button("imgUp")->isVisible(), c.index > 1);
        EXPECT_EQ(button("imgDown")->isVisible(), !c.last);
        EXPECT_TRUE(button("imgRemove")->isVisible());
    }
}

// Indexes count from 1. A cell that is both top and bottom has nowhere to move and keeps only its
// remove button; LockedBottom also checks that unlocking does not bring back a down button the
// position forbids.
INSTANTIATE_TEST_SUITE_P(Rule, uStoryImageButtonTest,
                         testing::Values(ButtonCase{"Top", 1, false, false, false, true, true},
                                         ButtonCase{"Middle", 2, false, false, true, true, true},
                                         ButtonCase{"Bottom", 3, true, false, true, false, true},
                                         ButtonCase{"TopAndBottom", 1, true, false, false, false, true},
                                         ButtonCase{"Locked", 2, false, true, false, false, false},
                                         ButtonCase{"LockedBottom", 3, true, true, false, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });
