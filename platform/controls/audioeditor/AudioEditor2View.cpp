// Drawing and the mouse of the editing surface.
#include "AudioEditor2.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace controls {

namespace {

constexpr int kLevelScaleWidth = 46;
constexpr int kTimeScaleHeight = 20;
constexpr int kMarkerGrab = 4;

QString timeText(double seconds)
{
    const int64_t hundredths = std::llround(seconds * 100.0);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hundredths / 360000, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 6000 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// The step between two marks: a "round" number of units that leaves at
// least `minimum` units between marks.
double roundStep(double minimum, bool seconds)
{
    static const std::array<double, 19> kSeconds{0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30,
                                                 60, 120, 300, 600, 900, 1800, 3600};
    if (seconds) {
        for (double step : kSeconds)
            if (step >= minimum)
                return step;
        return std::ceil(minimum / 3600.0) * 3600.0;
    }
    const double power = std::pow(10.0, std::floor(std::log10(std::max(1.0, minimum))));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (power * factor >= minimum)
            return power * factor;
    return power * 10.0;
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

int buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

} // namespace

QRect AudioEditor2::waveArea() const
{
    return QRect(kLevelScaleWidth, kTimeScaleHeight, std::max(1, width() - kLevelScaleWidth),
                 std::max(1, height() - kTimeScaleHeight));
}

int AudioEditor2::xOfFrame(int64_t frame) const
{
    const QRect area = waveArea();
    const int64_t span = std::max<int64_t>(1, m_cursor.ViewEnd() - m_cursor.ViewStart());
    return area.left() + int(std::floor(double(frame - m_cursor.ViewStart()) * area.width() / double(span)));
}

int64_t AudioEditor2::frameAtX(int x) const
{
    const QRect area = waveArea();
    const int64_t span = std::max<int64_t>(0, m_cursor.ViewEnd() - m_cursor.ViewStart());
    const double share = std::clamp(double(x - area.left()) / area.width(), 0.0, 1.0);
    return std::clamp<int64_t>(m_cursor.ViewStart() + std::llround(share * double(span)), 0, m_cursor.AudioLength());
}

void AudioEditor2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void AudioEditor2::paintEvent(QPaintEvent *)
{
    if (m_imageStale || m_image.size() != size() * devicePixelRatioF()) {
        renderImage();
        m_imageStale = false;
    }
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
    if (!m_document.hasAudio() || m_document.busy())
        return;
    const QRect area = waveArea();
    auto line = [&](int64_t frame, const QColor &colour, int widthPixels) {
        const int x = xOfFrame(frame);
        if (x < area.left() || x > area.right())
            return;
        painter.setPen(QPen(colour, widthPixels));
        painter.drawLine(x, area.top(), x, area.bottom());
    };
    const int state = State();
    if (state == esPlaying || state == esRecording || state == esPaused)
        line(m_transport.position(), m_colours.PositionColour, 2);
    line(m_cursor.cursorFrame(), m_colours.CursorColour, 1);
}

void AudioEditor2::renderImage()
{
    const qreal ratio = devicePixelRatioF();
    m_image = QImage(size() * ratio, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    QPainter painter(&m_image);
    painter.fillRect(rect(), m_colours.ScaleBackColour);
    const QRect area = waveArea();
    painter.fillRect(area, m_colours.BackColour);
    if (m_document.busy()) {
        painter.setPen(m_colours.ScaleTextColour);
        painter.drawText(area, Qt::AlignCenter, tr("Working..."));
        return;
    }
    if (!m_document.hasAudio() || m_document.length() == 0) {
        drawScales(painter);
        return;
    }
    if (m_cursor.HasSelection()) {
        const int left = std::max(area.left(), xOfFrame(m_cursor.SelectionStart()));
        const int right = std::min(area.right() + 1, std::max(left + 1, xOfFrame(m_cursor.SelectionEnd())));
        painter.fillRect(QRect(left, area.top(), right - left, area.height()), m_colours.SelectionColour);
    }
    drawMarkers(painter, area);
    drawWave(painter, area);
    drawScales(painter);
    // Marker names over the wave, in front of it.
    painter.setFont(QFont(font().family(), 8));
    const QFontMetrics metrics(painter.font());
    for (const EditorMarker &marker : m_markers.all()) {
        const int x = xOfFrame(marker.start);
        if (x < area.left() || x > area.right() || marker.name.isEmpty())
            continue;
        const QRect label(x, area.top(), metrics.horizontalAdvance(marker.name) + 6, metrics.height() + 2);
        painter.fillRect(label, marker.colour);
        painter.setPen(marker.colour.lightness() > 140 ? Qt::black : Qt::white);
        painter.drawText(label, Qt::AlignCenter, marker.name);
    }
}

void AudioEditor2::drawWave(QPainter &painter, const QRect &area)
{
    const int channels = std::max(1, m_document.channels());
    const double bandHeight = double(area.height()) / channels;
    const audioedit::PieceList &content = m_document.content();
    const int64_t viewStart = m_cursor.ViewStart();
    const int64_t span = std::max<int64_t>(1, m_cursor.ViewEnd() - viewStart);
    const int columns = area.width();
    const bool selection = m_cursor.HasSelection();
    for (int c = 0; c < channels; ++c) {
        const double top = area.top() + c * bandHeight;
        const double middle = top + bandHeight / 2;
        const double half = bandHeight / 2 - 1;
        painter.setPen(m_colours.CentreLineColour);
        painter.drawLine(QPointF(area.left(), middle), QPointF(area.right(), middle));
        const bool enabled = m_channels.enabled(c) && m_channels.acting().size() > size_t(c);
        const bool acting = enabled && m_channels.acting()[size_t(c)];
        for (int x = 0; x < columns; ++x) {
            const int64_t first = viewStart + int64_t(double(x) * span / columns);
            const int64_t last = std::max(first + 1, viewStart + int64_t(double(x + 1) * span / columns));
            if (first >= content.length())
                break;
            const auto [low, high] = content.range(first, last, c);
            const bool inside = selection && first < m_cursor.SelectionEnd() && last > m_cursor.SelectionStart();
            QColor colour = inside && acting ? m_colours.SelectedWaveColour : m_colours.WaveColour;
            if (!enabled)
                colour = Qt::gray;
            painter.setPen(colour);
            const double y1 = middle - high / 32768.0 * half;
            const double y2 = middle - low / 32768.0 * half;
            painter.drawLine(QPointF(area.left() + x + 0.5, y1), QPointF(area.left() + x + 0.5, std::max(y2, y1 + 1)));
        }
        if (c > 0) {
            painter.setPen(m_colours.ScaleTextColour);
            painter.drawLine(QPointF(area.left(), top), QPointF(area.right(), top));
        }
    }
}

void AudioEditor2::drawMarkers(QPainter &painter, const QRect &area)
{
    for (const EditorMarker &marker : m_markers.all()) {
        const int x = xOfFrame(marker.start);
        if (marker.length > 0) {
            const int right = std::min(area.right(), xOfFrame(marker.start + marker.length));
            const int left = std::max(area.left(), x);
            if (right > left) {
                QColor band = marker.colour;
                band.setAlpha(60);
                painter.fillRect(QRect(left, area.top(), right - left, area.height()), band);
            }
        }
        if (x >= area.left() && x <= area.right()) {
            painter.setPen(QPen(marker.colour, 1, Qt::DashLine));
            painter.drawLine(x, area.top(), x, area.bottom());
        }
    }
}

void AudioEditor2::drawScales(QPainter &painter)
{
    const QRect area = waveArea();
    painter.setFont(QFont(font().family(), 8));
    const QFontMetrics metrics(painter.font());
    painter.setPen(m_colours.ScaleTextColour);
    painter.drawLine(area.left(), area.top() - 1, area.right(), area.top() - 1);
    painter.drawLine(area.left() - 1, area.top(), area.left() - 1, area.bottom());
    if (!m_document.hasAudio())
        return;

    // Time scale.
    const bool clock = m_timeScale.mode == 2;
    const double rate = m_document.rate();
    const double unitsPerFrame = clock ? 1.0 / rate : 1.0;
    const double viewUnits = double(m_cursor.ViewEnd() - m_cursor.ViewStart()) * unitsPerFrame;
    const int labelWidth = metrics.horizontalAdvance(clock ? QStringLiteral("00:00:00.00") : QStringLiteral("00000000")) + 16;
    double step = m_timeScale.divisions > 0 ? viewUnits / m_timeScale.divisions
                                            : roundStep(viewUnits * labelWidth / std::max(1, area.width()), clock);
    if (step > 0) {
        const double startUnits = m_cursor.ViewStart() * unitsPerFrame;
        for (double mark = std::ceil(startUnits / step) * step; mark <= startUnits + viewUnits + 1e-9; mark += step) {
            const int x = xOfFrame(int64_t(std::llround(mark / unitsPerFrame)));
            painter.drawLine(x, area.top() - 5, x, area.top() - 1);
            const QString text = clock ? timeText(mark) : QString::number(int64_t(std::llround(mark)));
            if (x + 2 + metrics.horizontalAdvance(text) < width())
                painter.drawText(x + 2, area.top() - 7, text);
        }
    }

    // Level scale, per channel.
    const int channels = std::max(1, m_document.channels());
    const double bandHeight = double(area.height()) / channels;
    const bool percent = m_levelScale.mode == 2;
    const int divisions = m_levelScale.divisions > 0 ? m_levelScale.divisions : (bandHeight > 80 ? 4 : 2);
    for (int c = 0; c < channels; ++c) {
        const double top = area.top() + c * bandHeight;
        const double half = bandHeight / 2 - 1;
        const double middle = top + bandHeight / 2;
        for (int d = -divisions / 2; d <= divisions / 2; ++d) {
            const double share = double(d) / (divisions / 2.0);
            const int y = int(std::lround(middle - share * half));
            painter.drawLine(area.left() - 5, y, area.left() - 1, y);
            const QString text = percent ? QStringLiteral("%1%").arg(int(std::lround(share * 100)))
                                         : QString::number(int(std::lround(share * (share > 0 ? 32767 : 32768))));
            const int highest = int(top) + metrics.ascent();
            const int textY = std::clamp(y + metrics.ascent() / 2, highest, std::max(highest, int(top + bandHeight) - 2));
            painter.drawText(QRect(0, textY - metrics.ascent(), area.left() - 7, metrics.height()),
                             Qt::AlignRight | Qt::AlignTop, text);
        }
    }
}

int AudioEditor2::markerAt(int x) const
{
    for (int i = int(m_markers.all().size()); i >= 1; --i) {
        const EditorMarker &marker = m_markers.all()[size_t(i - 1)];
        // A line at the very start marks a point nobody has set; the start
        // is where selections begin.
        if (marker.start == 0 && marker.length == 0)
            continue;
        if (std::abs(xOfFrame(marker.start) - x) <= kMarkerGrab)
            return i;
    }
    return 0;
}

void AudioEditor2::endMarkerDrag()
{
    if (m_drag == Drag::Marker)
        m_drag = Drag::None;
    m_dragMarker = 0;
    m_hoverMarker = 0;
}

void AudioEditor2::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit MouseActivity(buttonOf(event->button()), shiftOf(event->modifiers()), at.x(), at.y());
    if (event->button() != Qt::LeftButton || !m_document.hasAudio() || m_document.busy())
        return;
    if (const int marker = markerAt(at.x())) {
        m_drag = Drag::Marker;
        m_dragMarker = marker;
        m_markers.Select(marker);
        return;
    }
    const int64_t frame = frameAtX(at.x());
    m_drag = Drag::Select;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Extends the selection (or the cursor) to the frame clicked.
        m_anchor = m_cursor.HasSelection()
                       ? (std::abs(frame - m_cursor.SelectionStart()) < std::abs(frame - m_cursor.SelectionEnd())
                              ? m_cursor.SelectionEnd()
                              : m_cursor.SelectionStart())
                       : m_cursor.cursorFrame();
        m_cursor.select(m_anchor, frame);
        return;
    }
    m_anchor = frame;
    m_cursor.clearSelection(frame);
}

void AudioEditor2::mouseMoveEvent(QMouseEvent *event)
{
    const int x = int(event->position().x());
    switch (m_drag) {
    case Drag::Marker:
        m_markers.move(m_dragMarker, frameAtX(x));
        emit MarkerMoved(m_dragMarker);
        return;
    case Drag::Select: {
        const int64_t frame = frameAtX(x);
        m_cursor.select(m_anchor, frame);
        return;
    }
    case Drag::None:
        break;
    }
    const int hover = markerAt(x);
    setCursor(hover ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (hover != m_hoverMarker) {
        if (m_mouseMarkerEvents && m_hoverMarker)
            emit MarkerLeft(m_hoverMarker);
        if (m_mouseMarkerEvents && hover)
            emit MarkerEntered(hover);
        m_hoverMarker = hover;
    }
}

void AudioEditor2::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_drag == Drag::Marker) {
        m_markers.move(m_dragMarker, frameAtX(at.x()));
        emit MarkerMoved(m_dragMarker);
    }
    m_drag = Drag::None;
    emit MouseActivity(buttonOf(event->button()), shiftOf(event->modifiers()), at.x(), at.y());
}

void AudioEditor2::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit MouseActivity(buttonOf(event->button()), shiftOf(event->modifiers()), at.x(), at.y());
    emit SelectView();
}

} // namespace controls
