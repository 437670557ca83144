#include "uStoryImages.h"

#include "uStoryImage.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "vb/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <exception>

namespace newscore {

namespace {

// Design sizes, in twips.
constexpr int kCaptionHeight = 240;
constexpr int kContainerTop = 300;
constexpr int kContainerLeft = 60;
constexpr int kScrollBarWidth = 255;
constexpr int kAddHeight = 315;
constexpr int kRefreshSize = 315;
constexpr int kCellLeft = 60;
constexpr int kTemplateHeight = 855;
constexpr int kCellGap = 120;
constexpr int kScrollStep = 10;
// The selection frame around a cell, in pixels.
constexpr int kFrame = 4;

} // namespace

uStoryImages::uStoryImages(QWidget *parent)
    : QWidget(parent)
{
    qlGeneral::TraceScope trace("uStoryImages", "UserControl_Initialize");
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(strip);

    lblCaption = new QLabel(QStringLiteral("Images"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setAutoFillBackground(true);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblCaption->setFont(bold);
    QPalette caption = lblCaption->palette();
    caption.setColor(QPalette::Window, QColor(0, 0, 192));
    caption.setColor(QPalette::WindowText, Qt::white);
    lblCaption->setPalette(caption);

    picContainer = new QWidget(this);
    picContainer->setObjectName(QStringLiteral("picContainer"));
    picContainer->setAcceptDrops(true);
    picContainer->installEventFilter(this);
    picImages = new QWidget(picContainer);
    picImages->setObjectName(QStringLiteral("picImages"));
    picImages->setAcceptDrops(true);
    picImages->setFocusPolicy(Qt::ClickFocus);
    picImages->installEventFilter(this);

    fsbMain = new QScrollBar(Qt::Vertical, this);
    fsbMain->setObjectName(QStringLiteral("fsbMain"));
    fsbMain->setRange(0, 0);
    fsbMain->setSingleStep(kScrollStep);
    fsbMain->setPageStep(kScrollStep);
    // Both while the thumb is dragged and when the value changed.
    connect(fsbMain, &QScrollBar::valueChanged, this, [this](int value) {
        m_imagesTop = -value;
        placeImages();
    });

    cmdAdd = new QPushButton(QStringLiteral("Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setToolTip(QStringLiteral("Add attachment"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { emit AddImageClicked(); });
    cmdRefresh = new QToolButton(this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdRefresh->setToolTip(QStringLiteral("Refresh"));
    connect(cmdRefresh, &QToolButton::clicked, this, [this] { Refresh(); });

    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    QAction *mnuEdit = mnuPopup->addAction(QStringLiteral("Edit..."));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    connect(mnuEdit, &QAction::triggered, this, [this] { editSelected(); });

    // The hidden template lies above the visible area; new cells copy its
    // left, width and height.
    auto *templateCell = new uStoryImage(picImages);
    templateCell->hide();
    m_cells.push_back(templateCell);
    m_cellTops.push_back(-kTemplateHeight);
    templateCell->setGeometry(px(kCellLeft), px(-kTemplateHeight), px(1000), px(kTemplateHeight));

    lblCaption->setGeometry(0, 0, width(), px(kCaptionHeight));
    layOut();
}

uStoryImages::~uStoryImages() = default;

int uStoryImages::tw(int pixels) const
{
    return static_cast<int>(std::lround(ql::pixelsToTwips(pixels, logicalDpiY())));
}

int uStoryImages::px(double twips) const
{
    return ql::twipsToPixels(twips, logicalDpiY());
}

uStoryImage *uStoryImages::Cell(int index) const
{
    return index >= 1 && index <= m_imageCount ? m_cells[static_cast<size_t>(index)] : nullptr;
}

int uStoryImages::CellTop(int index) const
{
    return index >= 0 && index < static_cast<int>(m_cellTops.size()) ? m_cellTops[static_cast<size_t>(index)] : 0;
}

int uStoryImages::ContainerHeight() const
{
    return tw(picContainer->height());
}

// --- Layout ---

void uStoryImages::resizeEvent(QResizeEvent *)
{
    layOut();
}

void uStoryImages::layOut()
{
    const int w = tw(width());
    const int h = tw(height());
    lblCaption->setGeometry(0, 0, px(w), px(kCaptionHeight));
    const int scrollLeft = w - kScrollBarWidth - 60;
    const int addTop = h - kAddHeight - 120;
    const int containerWidth = std::max(0, w - kScrollBarWidth - 45 - kContainerLeft);
    const int containerHeight = std::max(0, h - kAddHeight - 180 - kContainerTop);
    picContainer->setGeometry(px(kContainerLeft), px(kContainerTop), px(containerWidth), px(containerHeight));
    fsbMain->setGeometry(px(scrollLeft), px(kContainerTop), px(kScrollBarWidth), px(containerHeight));
    const int addWidth = std::max(0, containerWidth - kRefreshSize - 60);
    cmdAdd->setGeometry(px(kContainerLeft), px(addTop), px(addWidth), px(kAddHeight));
    cmdRefresh->setGeometry(px(kContainerLeft + addWidth + 30), px(addTop), px(kRefreshSize), px(kRefreshSize));
    placeImages();
    // Each cell takes the height its picture's proportions give at the new
    // width; the tops stay, so cells may overlap until the strip is filled again.
    for (size_t i = 0; i < m_cells.size(); ++i) {
        m_cells[i]->resize(std::max(1, px(containerWidth - 75 - 2 * kCellLeft)), m_cells[i]->height());
        m_cells[i]->Redraw();
    }
    Redraw();
    UpdateScrollBar();
}

void uStoryImages::placeImages()
{
    picImages->setGeometry(0, px(m_imagesTop), picContainer->width(), std::max(1, px(m_imagesHeight)));
}

void uStoryImages::placeCell(int index)
{
    uStoryImage *cell = m_cells[static_cast<size_t>(index)];
    cell->move(px(kCellLeft), px(m_cellTops[static_cast<size_t>(index)]));
}

void uStoryImages::UpdateScrollBar()
{
    const int containerHeight = ContainerHeight();
    // Setting a maximum below the value moves the value, which scrolls.
    fsbMain->setMaximum(std::max(m_imagesHeight - containerHeight, fsbMain->minimum()));
    fsbMain->setEnabled(fsbMain->minimum() < fsbMain->maximum());
    if (m_imagesTop + m_imagesHeight < containerHeight) {
        m_imagesTop = std::min(containerHeight - m_imagesHeight, 0);
        placeImages();
    }
}

// --- Filling ---

void uStoryImages::Clear()
{
    // The host clears from inside a cell's own button click, so the cells go
    // once that click is over.
    for (size_t i = m_cells.size() - 1; i >= 1; --i) {
        m_cells[i]->hide();
        m_cells[i]->disconnect(this);
        m_cells[i]->deleteLater();
        m_cells.pop_back();
        m_cellTops.pop_back();
    }
    m_imageCount = 0;
    lblCaption->setText(QStringLiteral("Images (0)"));
}

bool uStoryImages::AddImage(const QString &Filepath)
{
    qlGeneral::WriteTrace(QStringLiteral("Start uStoryImages.AddImage(") + Filepath + QStringLiteral(")"),
                          qlGeneral::kTraceStepLevel, qlGeneral::tiIndent);
    QString description;
    try {
        // Pending clicks and paints are handled before anything changes; the
        // strip's window may be closed by them.
        const QPointer<uStoryImages> alive(this);
        QCoreApplication::processEvents();
        if (!alive)
            return false;
        // A strip sized while hidden gets its resize event only when shown;
        // the cells take their width from the layout of the size it has now.
        if (testAttribute(Qt::WA_PendingResizeEvent))
            layOut();
        m_cells.back()->setIsLast(false);
        const int n = static_cast<int>(m_cells.size());
        const uStoryImage *templateCell = m_cells.front();
        const uStoryImage *previous = m_cells.back();
        const int top = m_cellTops.back() + tw(previous->height()) + kCellGap;

        auto *cell = new uStoryImage(picImages);
        m_cells.push_back(cell);
        m_cellTops.push_back(top);
        cell->resize(templateCell->width(), templateCell->height());
        placeCell(n);
        connect(cell, &uStoryImage::MouseDown, this,
                [this, cell](int button, int, float x, float y) { cellMouseDown(cell, button, x, y); });
        connect(cell, &uStoryImage::ImageDblClick, this, &uStoryImages::ImageDblClick);
        connect(cell, &uStoryImage::RemoveImageClick, this, &uStoryImages::RemoveImageClicked);
        connect(cell, &uStoryImage::UpClicked, this, &uStoryImages::ImageUpClicked);
        connect(cell, &uStoryImage::DownClicked, this, &uStoryImages::ImageDownClicked);
        connect(cell, &uStoryImage::KeyUp, this, [this](int key, int) { keyReleased(key); });
        cell->show();
        cell->setFilename(Filepath);

        m_imagesHeight = top + tw(cell->height()) + kCellGap;
        placeImages();
        cell->setUIIndex(n);
        cell->setIsLast(true);
        m_imageCount = n;
        lblCaption->setText(QStringLiteral("Images (%1)").arg(n));
        UpdateScrollBar();
    } catch (const std::exception &error) {
        description = QString::fromLocal8Bit(error.what());
    } catch (...) {
        description = QStringLiteral("Unknown error");
    }
    if (description.isEmpty()) {
        qlGeneral::WriteTrace(QStringLiteral("Finish uStoryImages.AddImage(") + Filepath + QStringLiteral(")"),
                              qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
        return true;
    }
    qlGeneral::WriteTrace(QStringLiteral("Error adding image to story: ") + description, qlGeneral::kTraceStepLevel,
                          qlGeneral::tiOutdent);
    qlGeneral::ReportProblem(QStringLiteral("adding the image\n\n") + Filepath, description, false);
    return false;
}

void uStoryImages::Refresh()
{
    for (int i = 1; i <= m_imageCount; ++i)
        m_cells[static_cast<size_t>(i)]->setFilename(m_cells[static_cast<size_t>(i)]->Filename());
}

void uStoryImages::setLocked(bool locked)
{
    m_locked = locked;
    cmdAdd->setEnabled(!locked);
    for (uStoryImage *cell : m_cells)
        cell->setLocked(locked);
}

void uStoryImages::setAutoRedraw(bool on)
{
    if (on == m_autoRedraw)
        return;
    m_autoRedraw = on;
    if (on)
        Redraw();
}

// --- Painting ---

void uStoryImages::Redraw()
{
    for (int i = 1; i <= m_imageCount; ++i)
        m_cells[static_cast<size_t>(i)]->setIsLast(i == m_imageCount);
    if (!m_autoRedraw)
        return;
    m_imagesSurface = QImage(picImages->size(), QImage::Format_RGB32);
    m_imagesSurface.fill(palette().color(QPalette::Base));
    QPainter painter(&m_imagesSurface);
    for (int i = 1; i <= m_imageCount; ++i) {
        uStoryImage *cell = m_cells[static_cast<size_t>(i)];
        cell->Redraw();
        if (cell->Selected()) {
            const int top = m_cellTops[static_cast<size_t>(i)];
            const QRect frame(
                QPoint(px(kCellLeft) - kFrame, px(top) - kFrame),
                QPoint(px(kCellLeft + tw(cell->width())) + kFrame - 1, px(top + tw(cell->height())) + kFrame - 1));
            painter.fillRect(frame, palette().color(QPalette::Highlight));
        }
    }
    picImages->update();
}

void uStoryImages::paintImages(QWidget *target)
{
    QPainter painter(target);
    painter.fillRect(target->rect(),
                     target == picImages ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
    if (target == picImages && !m_imagesSurface.isNull())
        painter.drawImage(0, 0, m_imagesSurface);
}

// --- Selection ---

void uStoryImages::selectOnly(int index)
{
    for (int i = 1; i <= m_imageCount; ++i)
        m_cells[static_cast<size_t>(i)]->setSelected(i == index);
    Redraw();
}

void uStoryImages::cellMouseDown(uStoryImage *cell, int button, float x, float y)
{
    const auto found = std::find(m_cells.begin() + 1, m_cells.end(), cell);
    if (found == m_cells.end())
        return;
    selectOnly(static_cast<int>(found - m_cells.begin()));
    if (button == Qt::RightButton)
        mnuPopup->popup(cell->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
}

void uStoryImages::editSelected()
{
    for (int i = 1; i <= m_imageCount; ++i) {
        uStoryImage *cell = m_cells[static_cast<size_t>(i)];
        if (cell->Selected()) {
            emit EditImage(i, cell->Filename());
            return;
        }
    }
}

} // namespace newscore
