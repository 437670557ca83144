// The picture editor's pointer modes on the preview: panning the picture with
// the left button, crop mode (a selection kept at the frame's proportions and
// then zoomed to fill the frame) and picking the canvas colour from the
// preview or through the colour chooser.

#include "uImageEditor.h"

#include "EditorTrace.h"

#include "services/Interaction.h"

#include <QCheckBox>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace newscore {

using namespace pictures;

namespace {

// Button background that marks a mode as on, shared by crop mode and colour picking.
const QColor kArmed(0, 255, 0);
// The selection's tint: blue at 75 of 255.
constexpr double kTintOpacity = 75.0 / 255.0;

// The eyedropper, its hot spot at the tip (bottom left).
QCursor dropperCursor()
{
    return QCursor(QPixmap(QStringLiteral(":/pictures/dropper.xpm")), 0, 31);
}

} // namespace

void uImageEditor::picPreview_MouseDown(int Button, int, double X, double Y)
{
    if (Button != Qt::LeftButton)
        return;
    auto trace = editorTrace("picPreview_MouseDown");
    if (m_cropMode) {
        m_cropping = true;
        m_cropStartX = X;
        m_cropStartY = Y;
    } else if (m_colourPicking) {
        // The colour as the preview shows it: frame lines, labels, bands and all.
        const QPoint at(roundEven(X), roundEven(Y));
        // The point must lie inside the preview image, since pixelColor has no pixel to read
        // outside it.
        if (m_preview.valid(at))
            setCanvasBackColour(m_preview.pixelColor(at));
    } else if (X >= m_imageRect.left && X <= m_imageRect.right && Y >= m_imageRect.top && Y <= m_imageRect.bottom) {
        m_dragging = true;
        m_keepCentred = false;
        m_dragStartX = X;
        m_dragStartY = Y;
    }
}

void uImageEditor::picPreview_MouseMove(int, int, double X, double Y)
{
    const auto x = static_cast<float>(X);
    const auto y = static_cast<float>(Y);
    // The last position is held as float, so both sides are compared as float; a repeated position
    // costs no redraw.
    if (x == m_lastMouseX && y == m_lastMouseY)
        return;
    auto trace = editorTrace("picPreview_MouseMove");
    if (m_dragging) {
        // Measured from the press point, not from the previous move, so rounding does not add up.
        // A press at X 100 moved to 130 and then to 90 gives 30, then -10. The offsets themselves
        // stay unchanged until the button is released.
        m_dragDX = floorToInt(X - m_dragStartX);
        m_dragDY = floorToInt(Y - m_dragStartY);
        m_lastMouseX = x;
        m_lastMouseY = y;
        Redraw(false);
    } else if (m_cropping) {
        const CropSelection selection = cropSelection(m_cropStartX, m_cropStartY, X, Y, m_outputWidth, m_outputHeight);
        m_cropRect = selection.rect;
        m_lastMouseX = x;
        m_lastMouseY = y;
        // The redraw comes first because DrawCropLines paints on top of m_preview; a redraw after
        // it would paint over the lines.
        Redraw(false);
        DrawCropLines(X, selection.movedY, selection.rect);
    } else if (m_cropMode) {
        Redraw(false);
        // No drag has started, so the empty rectangle fails the size test in DrawCropLines and
        // just the cross-hair is drawn.
        DrawCropLines(X, Y, {});
        m_lastMouseX = x;
        m_lastMouseY = y;
    }
}

void uImageEditor::picPreview_MouseUp(int Button, int, double, double)
{
    if (Button != Qt::LeftButton)
        return;
    auto trace = editorTrace("picPreview_MouseUp");
    if (m_cropping) {
        // One drag makes one crop: this clears both the armed and the dragging flag before the
        // selection is used.
        SetCropMode(false);
        // m_cropRect changes here from preview pixels to picture coordinates. The conversion needs
        // the offsets and zoom the selection was drawn at, so it must run before ZoomToFit
        // replaces them.
        m_cropRect = selectionInPicture(m_cropRect, m_offsetX, m_offsetY, m_canvasLeft, m_canvasTop, m_zoom);
        picPreview->unsetCursor();
        ZoomToFit(m_cropRect);
    } else {
        m_dragging = false;
        // The drag becomes part of the offset: 40 with a drag of -10 gives 30. A release without a
        // drag adds zero.
        m_offsetX = floorToInt(m_offsetX + m_dragDX);
        m_offsetY = floorToInt(m_offsetY + m_dragDY);
        // Cleared before the redraw, or the distance just added to the offsets would count a
        // second time.
        m_dragDX = m_dragDY = 0;
        Redraw(false);
    }
}

void uImageEditor::DrawCropLines(double x, double y, const EdgeRect &selection)
{
    auto trace = editorTrace("DrawCropLines");
    {
        // The inner block ends the painter before the preview widget is asked to repaint from the
        // image.
        QPainter painter(&m_preview);
        painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        painter.drawLine(QPointF(0, y), QPointF(m_preview.width(), y));
        painter.drawLine(QPointF(x, 0), QPointF(x, m_preview.height()));
        if (selection.width() > 0 && selection.height() > 0) {
            painter.setOpacity(kTintOpacity);
            painter.fillRect(QRect(selection.left, selection.top, selection.width(), selection.height()),
                             QColor(0, 0, 255));
        }
    }
    picPreview->update();
}

// Expects the selection in picture coordinates. The output width is enough to find the zoom
// because the selection already has the frame's proportions.
void uImageEditor::ZoomToFit(const EdgeRect &selection)
{
    auto trace = editorTrace("ZoomToFit");
    setZoom(zoomToFill(selection, m_zoom, m_outputWidth));
    // Uses m_zoom as setZoom stored it, after the limit: for a computed 6000 the corner must be
    // worked out at 5000.
    const Offsets corner = offsetsForSelection(selection, m_zoom);
    m_offsetY = corner.y;
    m_offsetX = corner.x;
    Redraw(false);
}

void uImageEditor::cmdCrop_Click()
{
    // Has to precede the cursor change below, because leaving picking mode also resets the
    // preview's cursor.
    SetColourPickingMode(false);
    // Toggles the armed flag alone. SetCropMode(true) would set m_cropping as well, and moves
    // would then draw a selection before any press.
    m_cropMode = !m_cropMode;
    if (m_cropMode) {
        // Arming shows the cross-hair only once the pointer moves.
        picPreview->setCursor(Qt::CrossCursor);
        cmdCrop->setStyleSheet(QStringLiteral("background-color: %1").arg(kArmed.name()));
    } else {
        picPreview->unsetCursor();
        cmdCrop->setStyleSheet({});
        // Wipes the cross-hair left in the preview image.
        Redraw(false);
    }
}

// Sets the armed and dragging flags together but leaves the cursor alone, so callers reset that
// themselves.
void uImageEditor::SetCropMode(bool on)
{
    auto trace = editorTrace("SetCropMode");
    m_cropMode = on;
    m_cropping = on;
    cmdCrop->setStyleSheet(on ? QStringLiteral("background-color: %1").arg(kArmed.name()) : QString());
}

void uImageEditor::cmdPickColour_Click()
{
    SetCropMode(false);
    SetColourPickingMode(!m_colourPicking);
}

void uImageEditor::SetColourPickingMode(bool on)
{
    auto trace = editorTrace("SetColourPickingMode");
    m_colourPicking = on;
    // When picking is off, the button's background shows the current canvas colour.
    cmdPickColour->setStyleSheet(QStringLiteral("background-color: %1").arg((on ? kArmed : m_canvasBackColour).name()));
    // cmdPickColour is not in this list: it must stay enabled, as clicking it again is how the
    // person leaves the mode.
    for (QWidget *control : {static_cast<QWidget *>(cmdSelectColour), static_cast<QWidget *>(cmdFitHeight),
                             static_cast<QWidget *>(cmdFitWidth), static_cast<QWidget *>(cmdCrop),
                             static_cast<QWidget *>(chkPreview), static_cast<QWidget *>(cmdReset)})
        control->setEnabled(!on);
    if (on)
        picPreview->setCursor(dropperCursor());
    else
        picPreview->unsetCursor();
}

void uImageEditor::cmdSelectColour_Click()
{
    auto trace = editorTrace("cmdSelectColour_Click");
    // Both modes end before the chooser opens, and they stay off after a cancel.
    SetColourPickingMode(false);
    SetCropMode(false);
    // A cancel leaves the colour as it was.
    const std::optional<QColor> chosen =
        services::interaction().chooseColour(QStringLiteral("Select background colour"), m_canvasBackColour);
    if (chosen && chosen->isValid())
        setCanvasBackColour(*chosen);
}

} // namespace newscore
