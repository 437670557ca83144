// The timing points as a person moves them, with the mouse and in the boxes:
// the boxes, the editing surface's markers, the item and what is saved tell
// one story through drags, undo and redo; the points a new cart has at 0
// are never grabbed by a drag from the left edge; the waveform view draws a
// typed point at once.
#include "VelourEditPlayRun.h"

#include "audiostore/PeakFile.h"
#include "utility/TimeText.h"
#include "vb/VbMath.h"
#include "waveform/uWaveform.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

using namespace velouredittest;
using Surface = controls::AudioEditor2;

namespace {

class VelourEditTimingAgreementTest : public VelourEditPlayRun {
protected:
    // A press, moves and a release of the left button on the surface.
    static void drag(Surface &surface, int fromX, int toX)
    {
        const int y = surface.waveArea().center().y();
        const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            const QPointF at(x, y);
            QMouseEvent event(type, at, surface.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(&surface, &event);
        };
        send(QEvent::MouseButtonPress, fromX, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, fromX + (toX - fromX) * step / 4, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, toX, Qt::NoButton);
    }
    static int64_t markerPosition(Surface &surface, const QString &key)
    {
        for (const auto &marker : surface.Markers().all())
            if (marker.key == key)
                return marker.start;
        return -1;
    }
    static double seconds(desk::frmVelourEdit &editor, int64_t frames)
    {
        return double(editor.ctlEditor->Cursor().SamplesToMs(frames)) / 1000.0;
    }
    // The Intro Mid box, the item and the marker, each in seconds.
    static void expectIntroMidAgrees(desk::frmVelourEdit &editor, double expected, const char *when)
    {
        SCOPED_TRACE(when);
        const QString text = editor.mtxtTiming[3]->text();
        EXPECT_EQ(text, ql::formatSeconds(expected, ql::tsHundredths));
        EXPECT_NEAR(editor.mclsAudioInformation->IntroMid(), expected, 0.005);
        EXPECT_NEAR(seconds(editor, markerPosition(*editor.ctlEditor, QStringLiteral("2"))), expected, 0.01);
        EXPECT_LE(editor.mclsAudioInformation->IntroMid(), editor.mclsAudioInformation->IntroEnd() + 0.001)
            << "the intro mid lies inside the intro";
    }
    static void typeTime(QLineEdit *field, const QString &digits)
    {
        field->setFocus();
        field->home(false);
        QTest::keyClicks(field, digits);
    }
};

} // namespace

TEST_F(VelourEditTimingAgreementTest, BoxesMarkersAndTheSaveAgreeThroughDragsUndoAndRedo)
{
    const QString cart = QStringLiteral("9060");
    makeToneCart(cart, 20, [](audiostore::HDItem &item) { item.setTitle(QStringLiteral("Tone")); });
    desk::frmVelourEdit *editor = open(cart);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->OpenHDItem(cart, desk::emFullEditor, false));
    waitForSurface(*editor);
    editor->resize(1000, 700);
    QCoreApplication::processEvents();
    Surface &surface = *editor->ctlEditor;
    ASSERT_GT(surface.waveArea().width(), 200);
    ASSERT_EQ(markerPosition(surface, QStringLiteral("2")), 0) << "a new cart's intro mid sits at 0";

    // A drag from the left edge selects; the points at 0 stay where they are.
    const int left = surface.waveArea().left();
    drag(surface, left + 1, surface.xOfFrame(surface.Cursor().MsToSamples(5000)));
    EXPECT_TRUE(surface.Cursor().HasSelection());
    EXPECT_NEAR(seconds(*editor, surface.Cursor().SelectionEnd() - surface.Cursor().SelectionStart()), 5.0, 0.2);
    EXPECT_EQ(editor->mclsAudioInformation->IntroMid(), 0.0f);
    EXPECT_EQ(editor->mclsAudioInformation->IntroStart(), 0.0f);
    EXPECT_EQ(markerPosition(surface, QStringLiteral("2")), 0);

    // Intro Mid typed at 10 s: the intro grows to hold it.
    typeTime(editor->mtxtTiming[3], QStringLiteral("00001000"));
    expectIntroMidAgrees(*editor, 10.0, "typed");

    // An edit after it, undone and redone: the length changes each time.
    surface.Cursor().setSelectionStart(surface.Cursor().MsToSamples(15000));
    surface.Cursor().setSelectionEnd(surface.Cursor().MsToSamples(16000));
    surface.Cursor().setHasSelection(true);
    editor->AudioCut();
    waitForSurface(*editor);
    expectIntroMidAgrees(*editor, 10.0, "cut");
    editor->AudioUndo();
    waitForSurface(*editor);
    expectIntroMidAgrees(*editor, 10.0, "undo");
    editor->AudioRedo();
    waitForSurface(*editor);
    expectIntroMidAgrees(*editor, 10.0, "redo");

    // The marker dragged with the mouse past the intro's end.
    const int from = surface.xOfFrame(markerPosition(surface, QStringLiteral("2")));
    drag(surface, from, surface.xOfFrame(surface.Cursor().MsToSamples(12000)));
    const double dragged = editor->mclsAudioInformation->IntroMid();
    EXPECT_NEAR(dragged, 12.0, 0.2);
    expectIntroMidAgrees(*editor, ql::vbRound(dragged, 2), "dragged");
    editor->AudioUndo();
    waitForSurface(*editor);
    expectIntroMidAgrees(*editor, ql::vbRound(dragged, 2), "undo after the drag");

    ASSERT_TRUE(editor->SaveCart()) << prompts().join('|').toStdString();
    const auto stored = store()->GetHDItem(cart);
    EXPECT_NEAR(stored->IntroMid(), dragged, 0.005);
    EXPECT_GE(stored->IntroEnd() + 0.001, stored->IntroMid());
}

TEST_F(VelourEditTimingAgreementTest, TheWaveformViewDrawsATypedPointAtOnce)
{
    const QString cart = QStringLiteral("9061");
    makeToneCart(cart, 4);
    desk::frmVelourEdit *editor = open(cart);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->OpenHDItem(cart, desk::emPreviewPlayer, false));
    auto peaks = std::make_shared<audiostore::PeakFile>();
    ASSERT_TRUE(peaks->Load(editor->mclsAudioInformation->FileName(), true));
    editor->ctlWaveForm->AttachPeakFile(peaks, true);
    editor->setEditorMode(desk::emWaveformView);
    editor->resize(1000, 700);
    QCoreApplication::processEvents();
    controls::uWaveform &wave = *editor->ctlWaveForm;
    ASSERT_GT(wave.width(), 100);
    wave.Redraw();
    const auto greenColumns = [&wave] {
        const QImage &image = wave.Image();
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, 1)) == QColor(0, 255, 0))
                columns << x;
        return columns;
    };
    ASSERT_TRUE(greenColumns().isEmpty()) << "no intro yet";

    typeTime(editor->mtxtTiming[4], QStringLiteral("00000200"));
    ASSERT_FLOAT_EQ(editor->mclsAudioInformation->IntroEnd(), 2.0f);
    const QList<int> green = greenColumns();
    ASSERT_EQ(green.size(), 1) << "the intro end's line, drawn without a drag or a zoom";
    const double expectedX = (200.0 - wave.ViewStart()) / wave.ViewWidth() * wave.Image().width();
    EXPECT_NEAR(green.first(), expectedX, 1.5);
}
