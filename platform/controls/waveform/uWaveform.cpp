#include "uWaveform.h"

#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace controls {

namespace {

// The timing points' colours, as the editor's preview bands show them.
const QColor kIntroColour(0, 255, 0);
const QColor kExtroColour(255, 0, 0);
const QColor kHookColour(0xA0, 0xA0, 0xA0);
const QColor kLoopColour(0xC0, 0xC0, 0xC0);
const QColor kPlayLineColour(Qt::black);

int16_t buttonOf(Qt::MouseButtons buttons)
{
    int16_t button = 0;
    if (buttons & Qt::LeftButton)
        button |= 1;
    if (buttons & Qt::RightButton)
        button |= 2;
    if (buttons & Qt::MiddleButton)
        button |= 4;
    return button;
}

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

} // namespace

uWaveform::uWaveform(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(40, 24);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

uWaveform::~uWaveform() = default;

void uWaveform::setHDItem(std::shared_ptr<audiostore::HDItem> item)
{
    m_item = std::move(item);
    Redraw();
}

void uWaveform::AttachItem(std::shared_ptr<audiostore::HDItem> &item, bool redraw)
{
    if (!item)
        item = std::make_shared<audiostore::HDItem>();
    m_item = item;
    if (redraw)
        Redraw();
}

void uWaveform::AttachPeakFile(std::shared_ptr<audiostore::PeakFile> peaks, bool redraw)
{
    m_peaks = std::move(peaks);
    m_summary = m_peaks ? PeakSummary(*m_peaks) : PeakSummary();
    m_highlightStart = 0;
    m_highlightLength = 0;
    m_dragAnchor = -1;
    setView(0, DataLength(), false);
    if (redraw)
        Redraw();
}

int32_t uWaveform::DataLength() const
{
    return m_peaks && m_summary.blocks() > 0 ? std::max(0, m_peaks->TotalLength()) : 0;
}

void uWaveform::setWaveColour(const QColor &colour)
{
    m_wave = colour;
    Redraw();
}

void uWaveform::setWaveColourOutside(const QColor &colour)
{
    m_outside = colour;
    Redraw();
}

void uWaveform::setBackColour(const QColor &colour)
{
    m_back = colour;
    Redraw();
}

void uWaveform::setChannelGap(int pixels)
{
    m_channelGap = pixels;
    Redraw();
}

void uWaveform::setView(int64_t start, int64_t width, bool redraw)
{
    const int64_t length = DataLength();
    width = length > 0 ? std::clamp<int64_t>(width, 1, length) : 0;
    start = std::clamp<int64_t>(start, 0, length - width);
    const bool changed = start != m_viewStart || width != m_viewWidth;
    m_viewStart = int32_t(start);
    m_viewWidth = int32_t(width);
    if (redraw)
        Redraw();
    if (changed)
        emit ZoomChanged();
}

void uWaveform::ZoomTo(int32_t first, int32_t last, bool redraw)
{
    setView(first, int64_t(last) - first, redraw);
}

void uWaveform::ZoomIn()
{
    const int64_t width = std::max<int64_t>(1, m_viewWidth / 2);
    setView(m_viewStart + (m_viewWidth - width) / 2, width, true);
}

void uWaveform::ZoomOut()
{
    const int64_t width = std::max<int64_t>(1, int64_t(m_viewWidth) * 2);
    setView(m_viewStart - (width - m_viewWidth) / 2, width, true);
}

void uWaveform::ZoomSelection()
{
    if (m_highlightLength > 0)
        setView(m_highlightStart, m_highlightLength, true);
}

void uWaveform::ZoomSelectionStart()
{
    const int64_t width = std::max<int64_t>(1, m_viewWidth / 2);
    setView(m_highlightStart - width / 2, width, true);
}

void uWaveform::ZoomSelectionEnd()
{
    const int64_t width = std::max<int64_t>(1, m_viewWidth / 2);
    setView(int64_t(m_highlightStart) + m_highlightLength - width / 2, width, true);
}

void uWaveform::setHighlight(int64_t start, int64_t length, bool redraw)
{
    const int64_t total = DataLength();
    start = std::clamp<int64_t>(start, 0, total);
    length = std::clamp<int64_t>(length, 0, total - start);
    const bool changed = start != m_highlightStart || length != m_highlightLength;
    m_highlightStart = int32_t(start);
    m_highlightLength = int32_t(length);
    if (redraw && changed)
        Redraw();
    if (changed)
        emit HighlightChanged();
}

void uWaveform::Select(float &start, float length, bool redraw)
{
    const int64_t total = DataLength();
    const int64_t from = std::clamp<int64_t>(std::llround(double(start) * 100.0), 0, total);
    setHighlight(from, std::llround(double(std::max(0.0f, length)) * 100.0), redraw);
    start = SelectionStart();
}

void uWaveform::setPlayPosition(double position)
{
    if (position == m_playPosition)
        return;
    m_playPosition = position < 0 ? -1 : position;
    update();
}

double uWaveform::unitToX(double unit) const
{
    return m_viewWidth > 0 ? (unit - m_viewStart) * width() / m_viewWidth : -1;
}

int32_t uWaveform::xToUnit(double x) const
{
    if (width() < 1 || m_viewWidth < 1)
        return 0;
    const double unit = m_viewStart + x * m_viewWidth / width();
    return int32_t(std::clamp<int64_t>(std::llround(unit), 0, DataLength()));
}

std::pair<int64_t, int64_t> uWaveform::columnBlocks(int x, int columns) const
{
    const double framesPerUnit = double(m_peaks->SampleRate()) / 100.0;
    const double from = (m_viewStart + double(m_viewWidth) * x / columns) * framesPerUnit;
    const double to = (m_viewStart + double(m_viewWidth) * (x + 1) / columns) * framesPerUnit;
    const int64_t blocks = m_summary.blocks();
    const int64_t first = std::min<int64_t>(int64_t(from) / audiostore::PeakFile::kBlockFrames, blocks - 1);
    const int64_t last =
        std::max<int64_t>(first + 1, int64_t(std::ceil(to / audiostore::PeakFile::kBlockFrames)));
    return {first, std::min(last, blocks)};
}

std::vector<std::pair<int16_t, int16_t>> uWaveform::ColumnPeaks(int columns) const
{
    std::vector<std::pair<int16_t, int16_t>> result;
    if (columns < 1 || DataLength() < 1 || m_viewWidth < 1)
        return result;
    result.reserve(size_t(columns));
    for (int x = 0; x < columns; ++x) {
        const auto [first, last] = columnBlocks(x, columns);
        result.push_back(m_summary.range(first, last, -1));
    }
    return result;
}

void uWaveform::Redraw()
{
    const QSize size = this->size();
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return;
    m_image.fill(m_back);
    const int w = size.width();
    const int h = size.height();
    if (DataLength() > 0 && m_viewWidth > 0) {
        // The highlight behind the wave.
        if (m_highlightLength > 0) {
            const int from = std::clamp(int(std::floor(unitToX(m_highlightStart))), 0, w);
            const int to = std::clamp(int(std::ceil(unitToX(double(m_highlightStart) + m_highlightLength))), 0, w);
            QPainter painter(&m_image);
            painter.fillRect(QRect(from, 0, std::max(1, to - from), h), m_back.darker(135));
        }
        // One band per channel, or one for all.
        const int channels = m_summary.channels();
        const bool apart = m_channelGap >= 0 && channels > 1;
        const int bands = apart ? channels : 1;
        const int gap = apart ? m_channelGap : 0;
        const int bandHeight = std::max(1, (h - gap * (bands - 1)) / bands);
        // The audio played, in seconds.
        double playedFrom = 0;
        double playedTo = -1;
        if (m_item) {
            playedFrom = m_item->AudioStart();
            if (m_item->AudioEnd() > m_item->AudioStart())
                playedTo = m_item->AudioEnd();
        }
        const QRgb inside = m_wave.rgb();
        const QRgb outside = m_outside.rgb();
        for (int x = 0; x < w; ++x) {
            const auto [first, last] = columnBlocks(x, w);
            const double seconds = (m_viewStart + (x + 0.5) * m_viewWidth / w) / 100.0;
            const QRgb colour = seconds >= playedFrom && (playedTo < 0 || seconds < playedTo) ? inside : outside;
            for (int band = 0; band < bands; ++band) {
                const auto [low, high] = m_summary.range(first, last, apart ? band : -1);
                const int top = band * (bandHeight + gap);
                const double middle = top + bandHeight / 2.0;
                const double scale = (bandHeight / 2.0 - 0.5) / 32768.0;
                const int y0 = std::clamp(int(std::floor(middle - high * scale)), top, top + bandHeight - 1);
                const int y1 = std::clamp(int(std::ceil(middle - low * scale)), y0, top + bandHeight - 1);
                for (int y = y0; y <= y1; ++y)
                    reinterpret_cast<QRgb *>(m_image.scanLine(y))[x] = colour;
            }
        }
        drawMarkers(m_image);
    }
    // The item's points as they now are have been drawn.
    if (m_item)
        m_item->setWaveformRedraw(false);
    update();
}

void uWaveform::drawMarkers(QImage &image) const
{
    if (!m_item)
        return;
    QPainter painter(&image);
    const auto line = [&](double seconds, const QColor &colour) {
        if (seconds <= 0)
            return;
        const double x = unitToX(seconds * 100.0);
        if (x < 0 || x >= image.width())
            return;
        painter.setPen(colour);
        painter.drawLine(QPointF(std::floor(x) + 0.5, 0), QPointF(std::floor(x) + 0.5, image.height()));
    };
    line(m_item->IntroStart(), kIntroColour);
    line(m_item->IntroEnd(), kIntroColour);
    line(m_item->HookStart(), kHookColour);
    line(m_item->HookEnd(), kHookColour);
    line(m_item->LoopStart(), kLoopColour);
    line(m_item->LoopEnd(), kLoopColour);
    line(m_item->Extro(), kExtroColour);
}

void uWaveform::paintEvent(QPaintEvent *)
{
    if (m_image.size() != size())
        Redraw();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    if (m_playPosition >= 0 && m_viewWidth > 0) {
        const double x = unitToX(m_playPosition);
        if (x >= 0 && x < width()) {
            painter.setPen(kPlayLineColour);
            painter.drawLine(QPointF(std::floor(x) + 0.5, 0), QPointF(std::floor(x) + 0.5, height()));
        }
    }
}

void uWaveform::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Redraw();
}

void uWaveform::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (event->button() == Qt::LeftButton && DataLength() > 0) {
        m_dragAnchor = xToUnit(at.x());
        setHighlight(m_dragAnchor, 0, true);
    }
    emit MouseDown(buttonOf(event->button()), shiftOf(event->modifiers()), float(at.x()), float(at.y()));
}

void uWaveform::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if ((event->buttons() & Qt::LeftButton) && m_dragAnchor >= 0) {
        const int32_t unit = xToUnit(at.x());
        setHighlight(std::min(unit, m_dragAnchor), std::abs(unit - m_dragAnchor), true);
    }
    emit MouseMove(buttonOf(event->buttons()), shiftOf(event->modifiers()), float(at.x()), float(at.y()));
}

void uWaveform::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (event->button() == Qt::LeftButton)
        m_dragAnchor = -1;
    emit MouseUp(buttonOf(event->button()), shiftOf(event->modifiers()), float(at.x()), float(at.y()));
}

} // namespace controls
