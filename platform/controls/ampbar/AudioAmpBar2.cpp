#include "AudioAmpBar2.h"

#include <QPainter>
#include <algorithm>

namespace controls {

namespace {

const QColor kTrack(24, 24, 24);
const QColor kGreen(40, 200, 60);
const QColor kAmber(240, 180, 20);
const QColor kRed(230, 40, 30);
const QColor kMark(255, 255, 255, 40);

} // namespace

AudioAmpBar2::AudioAmpBar2(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AudioAmpBar2::setValue(int value)
{
    value = std::clamp(value, 0, 100);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QSize AudioAmpBar2::sizeHint() const
{
    return {73, 11};
}

QSize AudioAmpBar2::minimumSizeHint() const
{
    return {10, 3};
}

void AudioAmpBar2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, kTrack);
    const QRect inner = all.adjusted(1, 1, -1, -1);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    // Zone boundaries and the lit length in pixels of the inner track.
    const auto at = [&inner](int percent) { return inner.left() + inner.width() * percent / 100; };
    const int lit = at(m_value);
    const struct {
        int from, to;
        QColor colour;
    } zones[] = {{0, kAmberFrom, kGreen}, {kAmberFrom, kRedFrom, kAmber}, {kRedFrom, 100, kRed}};
    for (const auto &zone : zones) {
        const int left = at(zone.from);
        const int right = std::min(at(zone.to), lit);
        if (right > left)
            painter.fillRect(QRect(left, inner.top(), right - left, inner.height()), zone.colour);
    }
    painter.setPen(kMark);
    for (int tenth = 1; tenth < 10; ++tenth)
        painter.drawLine(at(tenth * 10), inner.top(), at(tenth * 10), inner.bottom());
}

} // namespace controls
