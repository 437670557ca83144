// Every button the editor window shows takes a mouse click: nothing lies
// over it, in the preview, the waveform view and the full editor, and the
// preview pane's own buttons answer a click sent through the window as the
// pointer sends it.
#include "VelourEditPlayRun.h"

#include "dispatch/ItemWindows.h"

#include "audiostore/PeakFile.h"
#include "hoverbutton/uHoverButton.h"
#include "waveform/uWaveform.h"

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QToolBar>
#include <QWindow>

using namespace velouredittest;

namespace {

class VelourEditReachableButtonsTest : public VelourEditPlayRun {
protected:
    // The part of a widget its parents let be seen, in window coordinates.
    static QRect seenRect(QWidget *widget, QWidget *window)
    {
        QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
        for (QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget())
            seen &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
        return seen & window->rect();
    }
    // The buttons shown in the window that a click can hardly reach: less
    // than a third of a grid of points over what is seen of them hits them
    // (a set button's own time field fills its lower half), named with what
    // lies over their middle.
    static QStringList coveredButtons(QWidget &window)
    {
        QStringList covered;
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(&window) || button->width() < 2 || button->height() < 2)
                continue;
            const QRect seen = seenRect(button, &window);
            int hits = 0;
            constexpr int kColumns = 5;
            constexpr int kRows = 3;
            for (int c = 0; c < kColumns && !seen.isEmpty(); ++c)
                for (int r = 0; r < kRows; ++r) {
                    const QPoint at(seen.left() + seen.width() * (2 * c + 1) / (2 * kColumns),
                                    seen.top() + seen.height() * (2 * r + 1) / (2 * kRows));
                    QWidget *hit = window.childAt(at);
                    if (hit && (hit == button || button->isAncestorOf(hit)))
                        ++hits;
                }
            if (3 * hits >= kColumns * kRows)
                continue;
            const QPoint middle = button->mapTo(&window, button->rect().center());
            QWidget *over = window.childAt(middle);
            covered << QStringLiteral("%1 (%2) under %3")
                           .arg(button->objectName(), button->text(),
                                seen.isEmpty() ? QStringLiteral("its own parent's edge")
                                : over ? over->objectName() + QLatin1Char(' ') + over->metaObject()->className()
                                       : QStringLiteral("nothing"));
        }
        return covered;
    }
    desk::frmVelourEdit *shownCart(const QString &cart, int mode)
    {
        makeToneCart(cart, 6);
        desk::frmVelourEdit *editor = open(cart);
        if (!editor || !editor->OpenHDItem(cart, mode, false))
            return nullptr;
        waitForSurface(*editor);
        // Room for every panel: the main window, then the editor's frame.
        QWidget *top = editor->QWidget::window();
        top->showNormal();
        top->resize(1500, 1100);
        if (QMdiSubWindow *frame = desk::ItemWindows::SubWindow(*editor)) {
            frame->showNormal();
            frame->setGeometry(0, 0, 1400, 1000);
        }
        QCoreApplication::processEvents();
        return editor;
    }
    // The waveform view with a second of the audio selected, so the
    // selection's buttons show.
    static bool showWaveformSelection(desk::frmVelourEdit &editor)
    {
        auto peaks = std::make_shared<audiostore::PeakFile>();
        if (!peaks->Load(editor.mclsAudioInformation->FileName(), true))
            return false;
        editor.ctlWaveForm->AttachPeakFile(peaks, true);
        editor.setEditorMode(desk::emWaveformView);
        float start = 1;
        editor.ctlWaveForm->Select(start, 2, true);
        editor.WaveHighlightChanged();
        QCoreApplication::processEvents();
        return true;
    }
};

} // namespace

TEST_F(VelourEditReachableButtonsTest, NothingLiesOverAButtonInAnyMode)
{
    desk::frmVelourEdit *editor = shownCart(QStringLiteral("9070"), desk::emPreviewPlayer);
    ASSERT_TRUE(editor);
    // Within the editor itself: the screen of the tests is smaller than the
    // window, so the main window cuts it.
    QWidget &window = *editor;
    EXPECT_EQ(coveredButtons(window), QStringList()) << "the preview";

    ASSERT_TRUE(showWaveformSelection(*editor));
    ASSERT_TRUE(editor->hovWaveExportClip->isVisible());
    EXPECT_EQ(coveredButtons(window), QStringList()) << "the waveform view";

    ASSERT_TRUE(editor->SetupEditor(0));
    waitForSurface(*editor);
    QCoreApplication::processEvents();
    EXPECT_EQ(coveredButtons(window), QStringList()) << "the full editor";
}

TEST_F(VelourEditReachableButtonsTest, ThePreviewPanesButtonsTakeAClickThroughTheWindow)
{
    desk::frmVelourEdit *editor = shownCart(QStringLiteral("9071"), desk::emPreviewPlayer);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(showWaveformSelection(*editor));
    QWidget &window = *editor->QWidget::window();
    ASSERT_TRUE(window.windowHandle());
    for (controls::uHoverButton *button :
         {editor->hovOpenFullEditor, editor->hovWaveExportClip, editor->hoxWaveAddClipToPad}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isVisible());
        // Nothing must happen beyond the click itself.
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        const QPoint at = button->mapTo(&window, button->rect().center());
        ASSERT_TRUE(window.rect().contains(at)) << at.x() << "," << at.y() << " in " << window.width() << "x"
                                                << window.height();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(clicked.count(), 1);
    }
}
