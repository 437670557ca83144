/*
 * Draws one picture, scaled, into a backing image and turns mouse, key and button input into
 * signals. Loading a file leads to Redraw, which resizes the widget to the picture's proportions
 * and fills m_surface; painting then just copies that surface. A resize from outside runs Redraw
 * again, so a new width brings a new height, while m_drawing keeps Redraw's own resize from
 * starting another. The index, locked and last flags together decide which buttons show. The
 * button signals carry the index and path, and the receiver does the moving or removing.
 */
#include "uStoryImage.h"

#include "ShiftState.h"

#include "trace/Trace.h"
#include "vb/Twips.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <functional>

namespace newscore {

namespace {

// A 12 x 12 picture that reports a left click, as the cell's three buttons.
class PictureButton : public QLabel {
public:
    PictureButton(const QString &name, const QString &picture, const QString &tip, QWidget *parent,
                  std::function<void()> onClick)
        : QLabel(parent)
        , m_onClick(std::move(onClick))
    {
        setObjectName(name);
        setPixmap(QPixmap(picture));
        setToolTip(tip);
        setFixedSize(12, 12);
        setCursor(Qt::ArrowCursor);
    }

protected:
    // Accepting the press keeps it from reaching the cell, which would emit MouseDown, and makes
    // this label receive the release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the 12 x 12 area, say at (15, 4), does not count, so the person can
        // back out by dragging off.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

double dpiOf(const QWidget *widget)
{
    return widget->logicalDpiY();
}

} // namespace

uStoryImage::uStoryImage(QWidget *parent)
    : QWidget(parent)
{
    // Without focus on click the cell would get no key events and KeyUp would not be emitted.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
    // The lambdas read the index and path when clicked, so later changes to either are reported
    // correctly.
    imgUp = new PictureButton(QStringLiteral("imgUp"), QStringLiteral(":/pictures/up.xpm"), QStringLiteral("Move up"),
                              this, [this] { emit UpClicked(m_uiIndex, m_fileName); });
    imgDown = new PictureButton(QStringLiteral("imgDown"), QStringLiteral(":/pictures/down.xpm"),
                                QStringLiteral("Move down"), this, [this] { emit DownClicked(m_uiIndex, m_fileName); });
    imgRemove =
        new PictureButton(QStringLiteral("imgRemove"), QStringLiteral(":/pictures/remove.xpm"),
                          QStringLiteral("Remove"), this, [this] { emit RemoveImageClick(m_uiIndex, m_fileName); });
    placeButtons();
}

uStoryImage::~uStoryImage() = default;

void uStoryImage::setFilename(const QString &path)
{
    qlGeneral::WriteTrace(QStringLiteral("Start uStoryImage open image filename:") + path, qlGeneral::kTraceStepLevel,
                          qlGeneral::tiIndent);
    // Stored before reading, so after a failed read the signals carry the new path while the
    // earlier picture stays shown.
    m_fileName = path;
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the width and height used for the proportions
    // are those of the upright picture.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        qlGeneral::WriteTrace(QStringLiteral("Error loading story image :") + reader.errorString(),
                              qlGeneral::kTraceStepLevel);
    } else {
        m_picture = std::move(picture);
        Redraw();
    }
    qlGeneral::WriteTrace(QStringLiteral("Finish uStoryImage open image filename"), qlGeneral::kTraceStepLevel,
                          qlGeneral::tiOutdent);
}

void uStoryImage::Redraw()
{
    if (m_picture.isNull())
        return;
    // The resize below can call resizeEvent at once, which would enter Redraw again without this
    // flag.
    m_drawing = true;
    if (!m_fileName.isEmpty() && m_picture.width() > 0) {
        // The cell takes the picture's proportions at the width its container gave it.
        const float ratio = static_cast<float>(m_picture.height()) / static_cast<float>(m_picture.width());
        const double widthTwips = ql::pixelsToTwips(width(), dpiOf(this));
        // An 800 x 600 picture has ratio 0.75: at 96 dpi a width of 200 pixels is 3000 twips,
        // giving 2250 twips, or 150 pixels, of height.
        resize(width(), ql::twipsToPixels(widthTwips * ratio, dpiOf(this)));
    }
    // Created after the resize so that it has the final size. A zero width or height gives a null
    // image, which the check below keeps from the painter.
    m_surface = QImage(size(), QImage::Format_RGB32);
    m_surface.fill(palette().color(QPalette::Base));
    if (!m_fileName.isEmpty() && !m_surface.isNull()) {
        QPainter painter(&m_surface);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size()), m_picture);
    }
    update();
    m_drawing = false;
}

void uStoryImage::setAutoRedraw(bool on)
{
    if (on == m_autoRedraw)
        return;
    m_autoRedraw = on;
    if (on)
        Redraw();
}

void uStoryImage::setUIIndex(int index)
{
    m_uiIndex = index;
    applyButtonRule();
}

void uStoryImage::setLocked(bool locked)
{
    m_locked = locked;
    applyButtonRule();
}

void uStoryImage::setIsLast(bool last)
{
    if (last == m_isLast)
        return;
    m_isLast = last;
    applyButtonRule();
}

// An unlocked cell at index 1 that is not the last shows remove and down; a locked one shows no
// buttons.
void uStoryImage::applyButtonRule()
{
    imgRemove->setVisible(!m_locked);
    imgUp->setVisible(!m_locked && m_uiIndex > 1);
    imgDown->setVisible(!m_locked && !m_isLast);
}

// The remove button goes first, as the others take their position from it. In a 200 x 150 cell
// remove lands at (186, 0), down at (186, 136) and up at (174, 136).
void uStoryImage::placeButtons()
{
    imgRemove->move(width() - imgRemove->width() - 2, 0);
    imgDown->move(imgRemove->x(), height() - imgDown->height() - 2);
    imgUp->move(imgDown->x() - imgUp->width(), imgDown->y());
}

void uStoryImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_surface.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Base));
    else
        painter.drawImage(0, 0, m_surface);
}

void uStoryImage::resizeEvent(QResizeEvent *)
{
    // Needed for Redraw's own resize too, because the new height moves the lower buttons.
    placeButtons();
    if (!m_drawing)
        Redraw();
}

void uStoryImage::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(static_cast<int>(event->button()), shiftStateOf(event->modifiers()),
                   static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

// The base handler would call mousePressEvent, so not calling it keeps the second press from
// emitting another MouseDown.
void uStoryImage::mouseDoubleClickEvent(QMouseEvent *)
{
    emit ImageDblClick(m_fileName);
}

void uStoryImage::keyReleaseEvent(QKeyEvent *event)
{
    // A held key produces repeated release events; just the real release is reported.
    if (event->isAutoRepeat())
        return;
    emit KeyUp(event->key(), shiftStateOf(event->modifiers()));
}

} // namespace newscore
