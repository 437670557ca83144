// The picture editor window: its size for the fixed picture size, the close
// box as Cancel, OK writing the picture, and the wheel's zoom step.
#include "AttachmentFixture.h"

#include "newscore/controls/pictures/uImageEditor.h"
#include "newscore/settings/cNewsDBSettings.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWheelEvent>

using namespace storytest;

namespace {

// With 15 twips to the pixel, the 800 by 600 picture takes 12000 by 9000 twips, and the expected
// window is 3000 larger each way: 15000 by 12000. The rows probe both edges of that rule. A screen
// of exactly that size still fits, while one twip too few in either direction gives up the fit for
// half the screen, maximised. Halves round down, so 14999 becomes 7499 and 11999 becomes 5999.
TEST(frmImageEditorPlacement, TheWindowFitsThePictureOrTakesHalfTheScreenMaximised)
{
    struct Case {
        int screenWidth, screenHeight;
        desk::frmImageEditor::Placement expected;
    };
    const Case cases[] = {
        {1920 * 15, 1080 * 15, {15000, 12000, false}},
        {15000, 12000, {15000, 12000, false}},
        {14999, 20000, {7499, 10000, true}},
        {20000, 11999, {10000, 5999, true}},
    };
    for (const Case &c : cases) {
        const auto placement = desk::frmImageEditor::PlacementFor(15, 15, 800, 600, c.screenWidth, c.screenHeight);
        EXPECT_EQ(placement.widthTwips, c.expected.widthTwips);
        EXPECT_EQ(placement.heightTwips, c.expected.heightTwips);
        EXPECT_EQ(placement.maximised, c.expected.maximised);
    }
}

class frmImageEditor : public AttachmentTest {};

TEST_F(frmImageEditor, TheCloseBoxIsCancelAndOkWritesTheBitmapOfTheOutputSize)
{
    settings().setImageWidth(800);
    settings().setImageHeight(600);
    // The 120 by 90 source can only come out as 800 by 600 if the fixed size is applied, which is
    // what the last checks rely on.
    settings().setFixedImageSize(true);
    const QString source = picture(QStringLiteral("crowd.jpg"), 120, 90);
    const QString target = files() + QStringLiteral("/edited.bmp");

    // Missing or empty files show nothing.
    EXPECT_FALSE(desk::frmImageEditor::EditImage(files() + QStringLiteral("/none.jpg"), target));
    EXPECT_FALSE(desk::frmImageEditor::EditImage(source, QString()));
    EXPECT_EQ(editorShown, 0);

    QSize screenTwips;
    bool maximised = false;
    editorAnswer = [&](desk::frmImageEditor &editor) {
        // Twips are 1440 to the inch, so 96 dpi gives 15 per pixel, the factor passed to
        // PlacementFor below.
        const double tpp = 1440.0 / editor.logicalDpiX();
        screenTwips = editor.screen()->geometry().size() * tpp;
        maximised = editor.windowState() & Qt::WindowMaximized;
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Image Editor"));
        EXPECT_EQ(editor.ctlEditor->OutputFile(), target);
        // Closing the window without OK must make EditImage answer false and leave no file at the
        // target.
        editor.close();
    };
    EXPECT_FALSE(desk::frmImageEditor::EditImage(source, target));
    EXPECT_FALSE(QFile::exists(target));
    const auto expected =
        desk::frmImageEditor::PlacementFor(15, 15, 800, 600, screenTwips.width(), screenTwips.height());
    EXPECT_EQ(maximised, expected.maximised);

    // With no answer set, the fixture must end the editor by accepting it, since EditImage is now
    // expected to succeed.
    editorAnswer = {};
    EXPECT_TRUE(desk::frmImageEditor::EditImage(source, target));
    EXPECT_EQ(QImage(target).size(), QSize(800, 600));
    EXPECT_EQ(formatOf(target), QByteArray("bmp"));
}

TEST_F(frmImageEditor, AWheelTurnZoomsByFivePercentOfTheZoom)
{
    const QString source = picture(QStringLiteral("crowd.jpg"), 120, 90);
    QList<double> zooms;
    editorAnswer = [&](desk::frmImageEditor &editor) {
        // A direction of 0 counts as a turn backwards: from 100 it gives 95, the same as -120,
        // while 120 gives 105. The zoom is put back to 100 before each turn so the steps do not
        // build on one another.
        for (int direction : {120, 0, -120}) {
            double start = 100;
            editor.ctlEditor->ZoomAroundImageCentre(start);
            editor.uHWndGrab_MouseWheel(direction);
            zooms << editor.ctlEditor->Zoom();
        }
        // A real turn over the picture: a positive angle zooms in.
        double start = 100;
        editor.ctlEditor->ZoomAroundImageCentre(start);
        QWidget *preview = editor.ctlEditor->Preview();
        // 120 is one notch of an ordinary wheel. It is sent to the preview itself, so the event's
        // own route to the zoom is covered and not just the handler called above.
        QWheelEvent turn(QPointF(5, 5), preview->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(preview, &turn);
        zooms << editor.ctlEditor->Zoom();
        editor.cmdCancel_Click();
    };
    EXPECT_FALSE(desk::frmImageEditor::EditImage(source, files() + QStringLiteral("/out.bmp")));
    EXPECT_EQ(zooms, (QList<double>{105, 95, 95, 105}));
}

} // namespace
