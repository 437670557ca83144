// The picture editor's pointer modes: the crop selection kept at the frame's
// proportions and zoomed to fill the frame, panning and what does not pan,
// picking the canvas colour from the preview, and the colour chooser.

#include "ImageEditorTestSupport.h"

#include "TestEnvironment.h"

#include <QCheckBox>
#include <QPushButton>

using namespace picturetests;
using EdgeRect = newscore::uImageEditor::EdgeRect;

namespace {

// Shows the rectangle as "(left, top, right, bottom)".
std::string text(const EdgeRect &r)
{
    // Comparing these strings checks the four sides at once and lets a failed expectation print
    // both rectangles in full.
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Scans row y from fromX up to but not including toX. One pixel of exactly (255, 0, 0) is enough,
// so a dotted line counts as well as a solid one.
bool redOn(const QImage &image, int y, int fromX, int toX)
{
    for (int x = fromX; x < toX; ++x)
        if (image.pixelColor(x, y) == QColor(255, 0, 0))
            return true;
    return false;
}

} // namespace

// The drag's ends are preview pixels, and so is the selection expected while the button is still
// held. lineY is the row of the edge that moved: the bottom edge for a downward drag, the top edge
// for an upward one.
struct CropCase {
    const char *name;
    QPointF from, to;
    EdgeRect selection;
    int lineY;
};

class uImageEditorCropTest : public uImageEditorTest, public testing::WithParamInterface<CropCase> {};

TEST_P(uImageEditorCropTest, SelectionKeepsTheFramesProportions)
{
    const CropCase &c = GetParam();
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 400, 300);
    click("cmdCrop");
    EXPECT_TRUE(editor.CropMode());
    // The button stays down while the rectangle and the preview are checked, because the release
    // ends the crop mode.
    press(c.from);
    move(c.to);
    EXPECT_EQ(text(editor.CropRect()), text(c.selection));
    // The cross-hair's line runs at the moved edge, left of the frame.
    EXPECT_TRUE(redOn(editor.PreviewImage(), c.lineY, 0, editor.CanvasLeft() - 33));
    // The pointer's own row carries no line, since the selection stops short of it. In the upward
    // case that row is 100, which is also the frame's top row, (800 - 600) / 2, so the scan must
    // end before the 32 pixels that the frame's line runs past its corner.
    EXPECT_FALSE(redOn(editor.PreviewImage(), qRound(c.to.y()), 0, editor.CanvasLeft() - 33));
    // The selection is tinted blue.
    const QColor tinted = editor.PreviewImage().pixelColor(c.selection.left + 5, c.selection.top + 5);
    EXPECT_GT(tinted.blue(), tinted.red());
    release(c.to);
    EXPECT_FALSE(editor.CropMode());
}

// The dragged width of 200 decides the height: 200 * 600 / 800 = 150, not the 300 dragged. The
// pressed corner stays put, so dragging down gives rows 100 to 250 and dragging up from row 400
// gives rows 250 to 400.
INSTANTIATE_TEST_SUITE_P(Drags, uImageEditorCropTest,
                         testing::Values(CropCase{"Down", {100, 100}, {300, 400}, {100, 100, 300, 250}, 250},
                                         CropCase{"Up", {100, 400}, {300, 100}, {100, 250, 300, 400}, 250}),
                         [](const auto &info) { return std::string(info.param.name); });

// An output without a width or a height forces no proportions on the
// selection, and the crop that follows does not fail.
class uImageEditorNoOutputSideTest : public uImageEditorTest, public testing::WithParamInterface<QSize> {};

TEST_P(uImageEditorNoOutputSideTest, SelectionKeepsTheDraggedShape)
{
    show(1000, 800, GetParam().width(), GetParam().height());
    load(QStringLiteral("picture.bmp"), 400, 300);
    click("cmdCrop");
    press({100, 100});
    move({300, 400});
    // An 800 x 600 output would cut this drag to 150 rows; with one side zero the full 200 x 300
    // stays.
    EXPECT_EQ(text(editor.CropRect()), text(EdgeRect{100, 100, 300, 400}));
    release({300, 400});
    EXPECT_FALSE(editor.CropMode());
    // The release still computes a zoom from the zero side, and the result must not fall below the
    // lower limit of 1.
    EXPECT_GE(editor.Zoom(), 1);
}

INSTANTIATE_TEST_SUITE_P(Output, uImageEditorNoOutputSideTest, testing::Values(QSize(800, 0), QSize(0, 600)),
                         [](const auto &info) { return info.param.width() == 0 ? "NoWidth" : "NoHeight"; });

TEST_F(uImageEditorTest, CropZoomsTheSelectionToFillTheFrame)
{
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 1000, 1000);
    editor.setZoom(100);
    editor.Redraw(false);
    // The offsets count from the frame's corner, so the sum is the picture's corner in preview
    // pixels. The drag is placed relative to it, wherever the picture happens to stand.
    const QPointF corner(editor.CanvasLeft() + editor.OffsetX(), editor.CanvasTop() + editor.OffsetY());
    click("cmdCrop");
    drag(corner + QPointF(100, 50), corner + QPointF(500, 350));
    // After the release the rectangle is measured from the picture's corner, no longer from the
    // preview's.
    EXPECT_EQ(text(editor.CropRect()), text(EdgeRect{100, 50, 500, 350}));
    // The 400 x 300 selection fills the 800 x 600 frame at 200 %. Its corner lay 100 and 50 pixels
    // into the picture, now doubled, so the picture starts 200 left of and 100 above the frame's
    // corner.
    EXPECT_EQ(editor.Zoom(), 200);
    EXPECT_EQ(editor.OffsetX(), -200);
    EXPECT_EQ(editor.OffsetY(), -100);
}

TEST_F(uImageEditorTest, CropClickWithoutAMoveAfterALoadZoomsToTheLimit)
{
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 400, 300);
    click("cmdCrop");
    press({200, 200});
    release({200, 200});
    // A selection without any size would need an endless zoom to fill the frame, so the upper
    // limit of 5000 is what remains.
    EXPECT_EQ(editor.Zoom(), 5000);
}

TEST_F(uImageEditorTest, LeftDragOnThePicturePansIt)
{
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 400, 300);
    const int x = editor.OffsetX();
    const int y = editor.OffsetY();
    const QPointF inside(editor.ImageRect().left + 10, editor.ImageRect().top + 10);
    // The fractions show that the pointer's position is cut to its whole pixel before the distance
    // is taken. Starting from row 110, 110 - 20.2 = 89.8 lies in row 89, which is 21 up and not
    // 20; to the right, 30.6 gives 30.
    drag(inside, inside + QPointF(30.6, -20.2));
    EXPECT_EQ(editor.OffsetX(), x + 30);
    EXPECT_EQ(editor.OffsetY(), y - 21);
    EXPECT_FALSE(editor.KeepCentred());
}

struct StillCase {
    const char *name;
    bool outside;
    Qt::MouseButton button;
};

class uImageEditorStillTest : public uImageEditorTest, public testing::WithParamInterface<StillCase> {};

TEST_P(uImageEditorStillTest, DoesNotPan)
{
    const StillCase &c = GetParam();
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 400, 300);
    const int x = editor.OffsetX();
    const int y = editor.OffsetY();
    // The point (5, 5) lies outside the frame and the picture. The other cases press inside the
    // picture, so that the button alone is what prevents the pan.
    const QPointF at = c.outside ? QPointF(5, 5) : QPointF(editor.ImageRect().left + 10, editor.ImageRect().top + 10);
    const int redraws = editor.RedrawCount();
    press(at, c.button);
    move(at + QPointF(40, 40), c.button);
    EXPECT_EQ(editor.RedrawCount(), redraws); // a move without a mode draws nothing
    release(at + QPointF(40, 40), c.button);
    EXPECT_EQ(editor.OffsetX(), x);
    EXPECT_EQ(editor.OffsetY(), y);
    EXPECT_TRUE(editor.KeepCentred());
}

INSTANTIATE_TEST_SUITE_P(Presses, uImageEditorStillTest,
                         testing::Values(StillCase{"OutsideThePicture", true, Qt::LeftButton},
                                         StillCase{"RightButton", false, Qt::RightButton},
                                         StillCase{"MiddleButton", false, Qt::MiddleButton}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(uImageEditorTest, RightButtonStartsNoCrop)
{
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 400, 300);
    click("cmdCrop");
    press({100, 100}, Qt::RightButton);
    move({300, 400}, Qt::RightButton);
    release({300, 400}, Qt::RightButton);
    // The crop stays armed for a later left drag, and the empty rectangle shows that no selection
    // was begun.
    EXPECT_TRUE(editor.CropMode());
    EXPECT_EQ(text(editor.CropRect()), text(EdgeRect{}));
}

TEST_F(uImageEditorTest, PicksTheColourShownOnAFrameLineAndOnAWhiteBand)
{
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 400, 300);
    click("cmdPickColour");
    EXPECT_TRUE(editor.ColourPicking());
    EXPECT_FALSE(child("cmdCrop")->isEnabled());
    EXPECT_FALSE(child("chkPreview")->isEnabled());
    EXPECT_EQ(editor.Preview()->cursor().shape(), Qt::BitmapCursor);
    // A red dot of the top frame line, in the 32 pixels it runs past the corner.
    const int y = editor.CanvasTop();
    int x = editor.CanvasLeft() - 32;
    // The frame's line is dotted, so the search walks to its first red pixel. If there is none, x
    // ends at the frame's edge and the assertion below stops the test before a wrong pixel is
    // picked.
    while (x < editor.CanvasLeft() && editor.PreviewImage().pixelColor(x, y) != QColor(255, 0, 0))
        ++x;
    ASSERT_LT(x, editor.CanvasLeft());
    press({double(x), double(y)});
    release({double(x), double(y)});
    EXPECT_EQ(editor.CanvasBackColour(), QColor(255, 0, 0));
    EXPECT_TRUE(editor.ColourPicking());

    // Picking a colour does not end the mode; a second click on the button does. It has to end
    // here, because the preview box is disabled while picking.
    click("cmdPickColour");
    EXPECT_FALSE(editor.ColourPicking());
    EXPECT_TRUE(child("cmdCrop")->isEnabled());
    click("chkPreview");
    EXPECT_TRUE(editor.PreviewMode());
    click("cmdPickColour");
    press({5, 5});
    release({5, 5});
    EXPECT_EQ(editor.CanvasBackColour(), QColor(255, 255, 255));
    EXPECT_TRUE(editor.ColourPicking());
}

TEST_F(uImageEditorTest, ArmingCropDoesNotRedrawAndDisarmingDoes)
{
    show(1000, 800, 800, 600);
    load(QStringLiteral("picture.bmp"), 400, 300);
    // The count is taken after the load, whose own drawing would otherwise be included.
    const int redraws = editor.RedrawCount();
    click("cmdCrop");
    EXPECT_EQ(editor.RedrawCount(), redraws);
    EXPECT_EQ(editor.Preview()->cursor().shape(), Qt::CrossCursor);
    click("cmdCrop");
    EXPECT_FALSE(editor.CropMode());
    EXPECT_EQ(editor.RedrawCount(), redraws + 1);
    EXPECT_EQ(editor.Preview()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(uImageEditorTest, ColourChooserCancelledKeepsTheColourAndAnAnswerBecomesIt)
{
    show(1000, 800, 800, 600);
    editor.setCanvasBackColour(QColor(1, 2, 3));
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    // Both answers are queued before the clicks and used up in order: the empty value stands for a
    // cancelled chooser, the colour for an accepted one.
    answerer.answer(QVariant());
    answerer.answer(QColor(200, 100, 50));
    click("cmdSelectColour");
    EXPECT_EQ(editor.CanvasBackColour(), QColor(1, 2, 3));
    click("cmdSelectColour");
    EXPECT_EQ(editor.CanvasBackColour(), QColor(200, 100, 50));
    const auto asked = answerer.shown(QStringLiteral("colour"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].offered.value<QColor>(), QColor(1, 2, 3));
    // The second chooser is offered the old colour again, because the cancelled one changed
    // nothing.
    EXPECT_EQ(asked[1].offered.value<QColor>(), QColor(1, 2, 3));
    // No picture is loaded, so a pixel just inside the frame shows the canvas itself, already
    // redrawn in the new colour.
    EXPECT_EQ(editor.PreviewImage().pixelColor(editor.CanvasLeft() + 1, editor.CanvasTop() + 1), QColor(200, 100, 50));
}
