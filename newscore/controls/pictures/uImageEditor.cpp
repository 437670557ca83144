/*
 * Shows a picture behind an output frame, lets the user zoom and place it, and writes what lies
 * inside the frame to a bitmap file. The picture, zoom, offsets and output size are members that
 * the handlers change before calling Redraw, which renders them into an image that the paint event
 * merely copies. Save runs the same Redraw with m_saving set, so file and screen share one drawing
 * path. Offsets count from the frame's corner, which lets them serve both. Changing the zoom or
 * loading a picture does not draw by itself: the caller has to call Redraw afterwards.
 */
#include "uImageEditor.h"

#include "EditorTrace.h"
#include "ShiftState.h"
#include "config/FileModes.h"

#include "newscore/EngineError.h"

#include "errors/ErrorReporting.h"
#include "graphics/Metafile.h"
#include "services/Clock.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImageWriter>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <cmath>

namespace newscore {

using namespace pictures;

namespace {

// The run time's numbers for a picture that cannot be read and a file that
// cannot be written.
constexpr int32_t kInvalidPictureError = 481;
// Save throws this number for each of its failures; the text tells them apart.
constexpr int32_t kPathFileAccessError = 75;

// The pick button's colour while colour picking is on.
const QColor kArmed(0, 255, 0);
const QColor kFrameGrey(170, 170, 170);

// Tests only the ending of the name, in upper or lower case; whether the content can be read shows
// later in LoadImage.
bool acceptedExtension(const QString &path)
{
    static const char *const kExtensions[] = {".jpg", ".jpeg", ".bmp", ".gif", ".ico", ".wmf", ".emf", ".cur"};
    for (const char *extension : kExtensions)
        if (path.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    return false;
}

// The parent owns the button, so nothing here has to delete it.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

} // namespace

uImageEditor::uImageEditor(QWidget *parent)
    : QWidget(parent)
{
    auto trace = editorTrace("UserControl_Initialize");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    // The buttons and the colour label must exist before they are painted below.
    createControls();
    // The canvas brush exists from the start, so a saved file shows the
    // canvas colour wherever the picture does not cover it.
    paintButton(cmdSelectColour, m_canvasBackColour);
    paintButton(cmdPickColour, m_canvasBackColour);
    lblBackColour->setStyleSheet(QStringLiteral("background-color: %1").arg(m_canvasBackColour.name()));
}

uImageEditor::~uImageEditor()
{
    auto trace = editorTrace("UserControl_Terminate");
}

// Positions and sizes are in twips, 15 to a pixel at 96 dpi, and count from the parent, so a
// button inside a frame is placed relative to that frame. The places of the slider, the zoom frame
// and the preview are only starting values, which resizeEvent replaces.
void uImageEditor::createControls()
{
    fraBackground = frame(this, "fraBackground", QStringLiteral(" Background:"));
    ql::placeInTwips(fraBackground, 60, 60, 1215, 795);
    lblBackColour = new QLabel(fraBackground);
    lblBackColour->setObjectName(QStringLiteral("lblBackColour"));
    ql::placeInTwips(lblBackColour, 60, 240, 1080, 495);
    cmdSelectColour = button(fraBackground, "cmdSelectColour", {}, QStringLiteral("Select background colour"));
    cmdSelectColour->setIcon(QIcon(QStringLiteral(":/pictures/palette.xpm")));
    ql::placeInTwips(cmdSelectColour, 120, 300, 435, 375);
    cmdPickColour = button(fraBackground, "cmdPickColour", {}, QStringLiteral("Pick background colour"));
    cmdPickColour->setIcon(QIcon(QStringLiteral(":/pictures/dropper.xpm")));
    ql::placeInTwips(cmdPickColour, 660, 300, 435, 375);

    fraFit = frame(this, "fraFit", QStringLiteral(" Fit:"));
    ql::placeInTwips(fraFit, 60, 960, 1215, 1275);
    cmdFitWidth = button(fraFit, "cmdFitWidth", QStringLiteral("Fit Width"), QStringLiteral("Fit to width"));
    ql::placeInTwips(cmdFitWidth, 120, 300, 975, 375);
    cmdFitHeight = button(fraFit, "cmdFitHeight", QStringLiteral("Fit Height"), QStringLiteral("Fit to height"));
    ql::placeInTwips(cmdFitHeight, 120, 780, 975, 375);

    fraCrop = frame(this, "fraCrop", QStringLiteral(" Crop:"));
    ql::placeInTwips(fraCrop, 60, 2340, 1215, 795);
    cmdCrop = button(fraCrop, "cmdCrop", QStringLiteral("Crop..."), QStringLiteral("Zoom in to selection"));
    ql::placeInTwips(cmdCrop, 120, 300, 975, 375);

    fraPreview = frame(this, "fraPreview", QStringLiteral(" Preview:"));
    ql::placeInTwips(fraPreview, 60, 3240, 1215, 1035);
    chkPreview = new QCheckBox(QStringLiteral("Preview"), fraPreview);
    chkPreview->setObjectName(QStringLiteral("chkPreview"));
    chkPreview->setToolTip(QStringLiteral("Preview image"));
    ql::placeInTwips(chkPreview, 120, 240, 975, 675);

    cmdReset = button(this, "cmdReset", QStringLiteral("Reset"), QStringLiteral("Reset to Fit Height"));
    ql::placeInTwips(cmdReset, 150, 5040, 1035, 375);

    fraZoom = frame(this, "fraZoom", QStringLiteral(" Zoom:"));
    ql::placeInTwips(fraZoom, 60, 6120, 1215, 555);
    lblZoom = new QLabel(QStringLiteral("100%"), fraZoom);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    ql::placeInTwips(lblZoom, 180, 240, 435 + 300, 195 + 60);

    sliderZoom = new QSlider(Qt::Horizontal, this);
    sliderZoom->setObjectName(QStringLiteral("sliderZoom"));
    // One slider step is one percent, over the same range that clampZoom allows.
    sliderZoom->setRange(static_cast<int>(kMinZoom), static_cast<int>(kMaxZoom));
    sliderZoom->setSingleStep(10);
    sliderZoom->setPageStep(100);
    sliderZoom->setTickInterval(100);
    sliderZoom->setTickPosition(QSlider::TicksBelow);
    // Set before the signal is connected, so this first value does not start a zoom.
    sliderZoom->setValue(100);
    ql::placeInTwips(sliderZoom, 1320, 6240, 7035, 435);

    picPreview = new QWidget(this);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    // Without tracking, Qt reports moves only while a button is held down.
    picPreview->setMouseTracking(true);
    // The preview is a plain QWidget; its painting and mouse events are handled in eventFilter.
    picPreview->installEventFilter(this);
    ql::placeInTwips(picPreview, 1320, 60, 7035, 6135);

    connect(cmdSelectColour, &QPushButton::clicked, this, [this] { cmdSelectColour_Click(); });
    connect(cmdPickColour, &QPushButton::clicked, this, [this] { cmdPickColour_Click(); });
    connect(cmdFitWidth, &QPushButton::clicked, this, [this] { FitToWidth(); });
    connect(cmdFitHeight, &QPushButton::clicked, this, [this] { FitToHeight(); });
    connect(cmdCrop, &QPushButton::clicked, this, [this] { cmdCrop_Click(); });
    connect(chkPreview, &QCheckBox::clicked, this, [this] { chkPreview_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] {
        // The picture reloaded may have become unreadable since it was loaded.
        try {
            Reset();
        } catch (const EngineError &error) {
            qlGeneral::ReportProblem(QStringLiteral("in uImageEditor:cmdReset_Click"), error.Description(), false);
        }
    });
    // Tracking on: the thumb zooms live while it is dragged. Positions the
    // control sets itself are set with the signals blocked.
    connect(sliderZoom, &QSlider::valueChanged, this, [this](int position) { sliderZoom_Change(position); });
}

// An invalid colour removes the style sheet and gives the button its normal look back; LoadImage
// uses this for the crop button.
void uImageEditor::paintButton(QPushButton *b, const QColor &colour)
{
    if (colour.isValid())
        b->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
    else
        b->setStyleSheet({});
}

// --- Layout and painting ---

void uImageEditor::resizeEvent(QResizeEvent *)
{
    auto trace = editorTrace("UserControl_Resize");
    const double dpi = logicalDpiY();
    const double perPixel = ql::kTwipsPerInch / dpi;
    const int w = static_cast<int>(std::lround(ql::pixelsToTwips(width(), dpi)));
    const int h = static_cast<int>(std::lround(ql::pixelsToTwips(height(), dpi)));
    // The left column takes 1320 twips and the right margin 120; max keeps a very small control
    // from giving a negative size.
    int previewWidth = std::max(0, w - 1320 - 120);
    int previewHeight = std::max(0, h - 60 - 120 - 420);
    const int sliderTop = 60 + previewHeight + 20;
    ql::placeInTwips(sliderZoom, 1320, sliderTop, previewWidth, 435);
    ql::placeInTwips(fraZoom, 60, sliderTop - 120, 1215, 555);
    // An even number of pixels each way.
    if (roundEven(previewWidth / perPixel) % 2 != 0)
        previewWidth -= static_cast<int>(std::lround(perPixel));
    // At 96 dpi a height of 6135 twips is 409 pixels, so one pixel goes and 6120 twips, 408
    // pixels, remain. With an even output size the frame's corner then falls on a whole pixel
    // without rounding.
    if (roundEven(previewHeight / perPixel) % 2 != 0)
        previewHeight -= static_cast<int>(std::lround(perPixel));
    ql::placeInTwips(picPreview, 1320, 60, previewWidth, previewHeight);
    // Only the last rendered image is painted, so a new size renders anew,
    // centred while the picture keeps its centring.
    Redraw(m_keepCentred);
}

void uImageEditor::showEvent(QShowEvent *)
{
    // Renders afresh when the control appears, since painting only copies the last image.
    Redraw(m_keepCentred);
}

bool uImageEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != picPreview)
        return QWidget::eventFilter(watched, event);
    // Events handled here return true, which keeps them from the preview widget itself; the rest
    // take the normal way.
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(picPreview);
        painter.fillRect(picPreview->rect(), palette().color(QPalette::Base));
        // The image was made at the widget's size, so it is copied without scaling.
        painter.drawImage(0, 0, m_preview);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A move event has no button of its own, so the buttons held down are taken instead; press
        // and release name the one that changed.
        const int b = static_cast<int>(event->type() == QEvent::MouseMove ? mouse->buttons() : mouse->button());
        const int shift = shiftStateOf(mouse->modifiers());
        const QPointF at = mouse->position();
        if (event->type() == QEvent::MouseButtonPress)
            picPreview_MouseDown(b, shift, at.x(), at.y());
        else if (event->type() == QEvent::MouseMove)
            picPreview_MouseMove(b, shift, at.x(), at.y());
        else
            picPreview_MouseUp(b, shift, at.x(), at.y());
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// --- Drawing ---

void uImageEditor::Redraw(bool AutoCentre)
{
    // Taken before drawing, so the interval between redraws counts from start to start and
    // includes the drawing time.
    const qint64 tick = services::tickMs();
    // Pictures over 1000 pixels in either direction redraw at most every 100 ms during a drag,
    // others every 25 ms. A call that comes too early returns without drawing.
    if (m_dragging) {
        // Panning redraws on every move; large pictures less often.
        const qint64 interval = (m_picture.width() > 1000 || m_picture.height() > 1000) ? 100 : 25;
        if (tick - m_lastRedrawTick < interval)
            return;
    }
    auto trace = editorTrace("Redraw", qlGeneral::kTraceEntryLevel);
    // When saving, the target is m_output, which Save has already created at the output size;
    // otherwise a new preview image is made.
    QImage *target = &m_output;
    if (!m_saving) {
        m_preview = QImage(picPreview->size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        m_preview.fill(palette().color(QPalette::Base));
        target = &m_preview;
    }
    // A size of zero or a failed allocation gives a null image, which cannot be painted on.
    if (target->isNull())
        return;
    {
        // The block ends the painter before the image is used elsewhere.
        QPainter painter(target);
        // The order matters: the frame's corner is needed by every later step, the background lies
        // under the picture, and the frame or the white surround goes on top.
        CalculateCanvasPosition();
        DrawCanvasBackground(painter);
        RenderImage(painter, AutoCentre);
        // The frame, the size figures and the white surround are aids on the screen and stay out
        // of the saved file.
        if (!m_saving) {
            if (m_previewMode)
                DrawWhiteBackground(painter);
            else
                DrawCanvas(painter);
        }
    }
    m_lastRedrawTick = tick;
    ++m_redrawCount;
    if (!m_saving)
        picPreview->update();
}

void uImageEditor::CalculateCanvasPosition()
{
    auto trace = editorTrace("CalculateCanvasPosition", qlGeneral::kTraceEntryLevel);
    // Worked out anew at each redraw, so a changed preview or output size needs no call of its
    // own.
    const Offsets corner = canvasCorner(picPreview->width(), picPreview->height(), m_outputWidth, m_outputHeight);
    m_canvasLeft = corner.x;
    m_canvasTop = corner.y;
}

void uImageEditor::DrawCanvasBackground(QPainter &painter)
{
    auto trace = editorTrace("DrawCanvasBackground", qlGeneral::kTraceEntryLevel);
    // The saved image is the frame itself and starts at 0, 0. On the screen the fill goes one
    // pixel further right and down, so it also lies under the frame lines drawn on those edges.
    if (m_saving)
        painter.fillRect(QRect(0, 0, m_outputWidth, m_outputHeight), m_canvasBackColour);
    else
        painter.fillRect(QRect(m_canvasLeft, m_canvasTop, m_outputWidth + 1, m_outputHeight + 1), m_canvasBackColour);
}

// Turns zoom, offsets and any drag under way into m_imageRect and draws the picture scaled into
// it.
void uImageEditor::RenderImage(QPainter &painter, bool AutoCentre)
{
    auto trace = editorTrace("RenderImage", qlGeneral::kTraceEntryLevel);
    const double s = m_zoom / 100.0;
    // In the saved image the frame's corner is the origin, so the offsets apply as they are. On
    // the screen the corner and the drag are added: 40 - 10 + 5 puts the left edge at 35.
    if (m_saving) {
        m_imageRect.left = m_offsetX;
        m_imageRect.top = m_offsetY;
    } else {
        m_imageRect.left = roundEven(m_canvasLeft + m_offsetX + m_dragDX);
        m_imageRect.top = roundEven(m_canvasTop + m_offsetY + m_dragDY);
    }
    // The size is rounded apart from the position, so the picture does not grow or shrink by a
    // pixel while it is moved.
    m_imageRect.right = m_imageRect.left + roundEven(m_picture.width() * s);
    m_imageRect.bottom = m_imageRect.top + roundEven(m_picture.height() * s);
    if (AutoCentre) {
        auto centring = editorTrace("CentreRect");
        // The box starts 2 pixels inside the frame: a centred picture sits one
        // pixel right of the frame's centre.
        m_imageRect = centreRect(
            m_imageRect, {m_canvasLeft + 2, m_canvasTop, m_canvasLeft + m_outputWidth, m_canvasTop + m_outputHeight});
        // The centred place is written back as offsets, so later redraws without centring, and
        // Save, keep it. With the frame at 40 and both frame and picture 320 wide, the left edge
        // comes to 41 and the offset to 1.
        m_offsetX = m_imageRect.left - m_canvasLeft;
        m_offsetY = m_imageRect.top - m_canvasTop;
    }
    // Checked only now, so the rectangle and offsets are up to date even without a picture.
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(m_imageRect.left, m_imageRect.top, m_imageRect.width(), m_imageRect.height()), m_picture);
}

void uImageEditor::DrawCanvas(QPainter &painter)
{
    auto trace = editorTrace("DrawCanvas", qlGeneral::kTraceEntryLevel);
    const int l = m_canvasLeft;
    const int t = m_canvasTop;
    const int r = l + m_outputWidth;
    const int b = t + m_outputHeight;
    painter.save();
    // The dotted lines run 32 pixels past each corner; save and restore keep this pen from the
    // text that follows.
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
    painter.drawLine(l - 32, t, r + 32, t);
    painter.drawLine(r, t - 32, r, b + 32);
    painter.drawLine(r + 32, b, l - 32, b);
    painter.drawLine(l, b + 32, l, t - 32);
    painter.restore();
    // The sizes in grey under and right of the frame, printed as a number
    // prints: a space for the sign before the digits, one after them.
    painter.setPen(kFrameGrey);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QString width = QString::number(m_outputWidth);
    const QString height = QString::number(m_outputHeight);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    // The empty rectangle gives only the starting point, and TextDontClip lets the text run beyond
    // it.
    painter.drawText(QRect(l + m_outputWidth / 2 - metrics.horizontalAdvance(width) / 2, b + 15, 0, 0), flags,
                     QLatin1Char(' ') + width + QLatin1Char(' '));
    painter.drawText(QRect(r + 15, t + m_outputHeight / 2 - metrics.height() / 2, 0, 0), flags,
                     QLatin1Char(' ') + height + QLatin1Char(' '));
}

void uImageEditor::DrawWhiteBackground(QPainter &painter)
{
    // Covers everything outside the frame, so only what will be saved stays visible.
    auto trace = editorTrace("DrawWhiteBackground", qlGeneral::kTraceEntryLevel);
    const int w = m_preview.width();
    const int h = m_preview.height();
    const int right = m_canvasLeft + m_outputWidth;
    const int bottom = m_canvasTop + m_outputHeight;
    // A QRect made from two points includes both: with the frame at 40, columns 0 to 39 turn white
    // and 40 stays.
    painter.fillRect(QRect(QPoint(0, 0), QPoint(m_canvasLeft - 1, h - 1)), Qt::white);
    // Starts on the frame's right edge and so also covers the extra pixel of canvas colour drawn
    // there.
    painter.fillRect(QRect(QPoint(right, 0), QPoint(w - 1, h - 1)), Qt::white);
    painter.fillRect(QRect(QPoint(m_canvasLeft - 10, 0), QPoint(right + 9, m_canvasTop - 1)), Qt::white);
    painter.fillRect(QRect(QPoint(m_canvasLeft - 10, bottom), QPoint(right + 9, h - 1)), Qt::white);
}

// --- Zoom ---

void uImageEditor::setZoom(double zoom)
{
    // Changes the number and its display only; the offsets stay and nothing is drawn. Clamping
    // comes before the comparison, so asking for more than the maximum while already there does
    // nothing.
    zoom = clampZoom(zoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    showZoom();
}

void uImageEditor::showZoom()
{
    lblZoom->setText(QLocale().toString(m_zoom, 'f', 0) + QLatin1Char('%'));
    // The slider holds whole percents: at a zoom of 33.33 it stands at 33, and reporting that back
    // would lose the fraction.
    if (sliderZoom->value() != m_zoom) {
        // A position set from here is not reported back, so the zoom stays exact.
        const QSignalBlocker quiet(sliderZoom);
        sliderZoom->setValue(roundEven(m_zoom));
    }
}

void uImageEditor::ZoomAroundImageCentre(double &zoom)
{
    // The clamped value also goes back to the caller through the reference.
    zoom = clampZoom(zoom);
    if (zoom == m_zoom)
        return;
    auto trace = editorTrace("ZoomAroundImageCentre");
    // Kept before setZoom overwrites it, since the move needs both the old and the new zoom.
    const double old = m_zoom;
    setZoom(zoom);
    const Offsets moved =
        offsetsAroundCentre(m_picture.width(), m_picture.height(), {m_offsetX, m_offsetY}, old, m_zoom);
    m_offsetX = moved.x;
    m_offsetY = moved.y;
}

void uImageEditor::sliderZoom_Change(int position)
{
    // A variable of its own, because ZoomAroundImageCentre takes its argument by reference.
    double zoom = position;
    ZoomAroundImageCentre(zoom);
    Redraw(false);
}

void uImageEditor::FitToHeight()
{
    auto trace = editorTrace("FitToHeight");
    // The fit is a whole percent: an output 300 high and a picture 450 high give 66.67, rounded to
    // 67. The limits are applied later in setZoom.
    fitCentred(fitZoom(m_outputHeight, m_picture.height()));
}

void uImageEditor::FitToWidth()
{
    auto trace = editorTrace("FitToWidth");
    fitCentred(fitZoom(m_outputWidth, m_picture.width()));
}

void uImageEditor::fitCentred(double zoom)
{
    // Stays set after this call, so later resizes centre the picture again.
    m_keepCentred = true;
    m_offsetX = m_offsetY = 0;
    setZoom(zoom);
    // Centring computes the real offsets and stores them in place of the zeros above.
    Redraw(true);
}

// --- Output and canvas ---

void uImageEditor::SetOutputSize(int WidthOut, int HeightOut)
{
    auto trace = editorTrace("SetOutputSize");
    // Each setter redraws by itself when its value changes, so changing both sides draws twice.
    setOutputWidth(WidthOut);
    setOutputHeight(HeightOut);
}

void uImageEditor::setOutputWidth(int width)
{
    if (width == m_outputWidth)
        return;
    m_outputWidth = width;
    // The picture keeps its offsets from the frame's corner and is not centred again.
    Redraw(false);
}

void uImageEditor::setOutputHeight(int height)
{
    if (height == m_outputHeight)
        return;
    m_outputHeight = height;
    Redraw(false);
}

void uImageEditor::setCanvasBackColour(const QColor &colour)
{
    if (colour == m_canvasBackColour)
        return;
    auto trace = editorTrace("CanvasBackColour");
    m_canvasBackColour = colour;
    lblBackColour->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
    paintButton(cmdSelectColour, colour);
    // The pick button stays green while picking is on, whatever colour was chosen.
    paintButton(cmdPickColour, m_colourPicking ? kArmed : colour);
    Redraw(false);
}

// --- Loading and saving ---

bool uImageEditor::LoadImage(const QString &sPath)
{
    // Returns false, with nothing changed, for an empty path, a missing or empty file or an
    // extension not accepted. A file that passes these tests but cannot be read throws instead.
    if (sPath.isEmpty())
        return false;
    // A missing file has a negative length.
    if (ql::fileSystemUtility().FileLength(sPath) <= 0)
        return false;
    if (!acceptedExtension(sPath))
        return false;
    auto trace = editorTrace("LoadImage");
    m_offsetX = m_offsetY = 0;
    paintButton(cmdCrop, QColor());
    cmdCrop->setEnabled(true);
    m_dragDX = m_dragDY = 0;
    m_cropRect = {};
    // Lets the next resize or show centre the new picture.
    m_keepCentred = true;

    // Qt reads no metafile: our own player draws one at its own size.
    QString error;
    const QImage picture = ql::ReadPicture(sPath, &error);
    if (picture.isNull())
        throw EngineError(kInvalidPictureError, error);
    // Picture and path are replaced only after a good read, so a failure leaves the earlier
    // picture in place.
    m_picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_imageFile = sPath;
    // The output size has to be known by now: 640 x 480 in a frame of 320 x 200 starts at 41.67
    // percent. Nothing is drawn here.
    setZoom(startingZoom(m_picture.width(), m_picture.height(), m_outputWidth, m_outputHeight));
    return true;
}

void uImageEditor::Reset()
{
    auto trace = editorTrace("Reset");
    // Both modes are ended before the file is read again, and the final redraw centres the picture
    // at its starting zoom.
    SetColourPickingMode(false);
    SetCropMode(false);
    LoadImage(m_imageFile);
    Redraw(true);
}

void uImageEditor::Save()
{
    auto trace = editorTrace("Save");
    if (m_outputWidth <= 0 || m_outputHeight <= 0)
        throw EngineError(
            kPathFileAccessError,
            QStringLiteral("The picture has no output size (%1 x %2)").arg(m_outputWidth).arg(m_outputHeight));
    // Sends Redraw to m_output in place of the preview; it has to be lowered again before anything
    // can throw, or later redraws would miss the screen.
    m_saving = true;
    m_output = QImage(m_outputWidth, m_outputHeight, QImage::Format_RGB32);
    Redraw(false);
    // Moved out so that the full-size image is freed when Save ends and does not stay in the
    // control.
    const QImage picture = std::move(m_output);
    m_output = QImage();
    m_saving = false;
    if (picture.isNull())
        throw EngineError(kPathFileAccessError, QStringLiteral("Not enough memory for the output picture"));

    // A new file in the same folder, renamed over the old one once it is
    // whole: a write that fails leaves the old picture as it was.
    QSaveFile file(m_outputFile);
    if (!file.open(QIODevice::WriteOnly) || !config::GiveSaveFileMode(file, m_outputFile))
        throw EngineError(kPathFileAccessError, file.errorString());
    // The format is fixed to BMP, whatever the extension of the output file's name.
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture)) {
        // A fault of the file, such as a full disk, says more than the writer's general message
        // and is preferred.
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        // Discards the temporary file, so the old picture cannot be replaced by half a new one.
        file.cancelWriting();
        throw EngineError(kPathFileAccessError, reason);
    }
    // The old file is replaced only here.
    if (!file.commit())
        throw EngineError(kPathFileAccessError, file.errorString());
}

void uImageEditor::chkPreview_Click()
{
    SetColourPickingMode(false);
    SetCropMode(false);
    // The mode flips with each click and is not read from the box; QCheckBox sends clicked for a
    // click but not for setChecked.
    m_previewMode = !m_previewMode;
    Redraw(false);
}

} // namespace newscore
