#include "uWaveform.h"

#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"

#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <limits>

namespace controls {

uWaveform::uWaveform(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(40, 24);
}

uWaveform::~uWaveform() = default;

void uWaveform::setHDItem(std::shared_ptr<audiostore::HDItem> item)
{
    m_item = std::move(item);
    update();
}

void uWaveform::setPeakData(std::shared_ptr<audiostore::PeakFile> peaks)
{
    m_peaks = std::move(peaks);
    update();
}

void uWaveform::setWaveColour(const QColor &colour)
{
    m_wave = colour;
    update();
}

void uWaveform::setWaveColourOutside(const QColor &colour)
{
    m_outside = colour;
    update();
}

void uWaveform::setBackColour(const QColor &colour)
{
    m_back = colour;
    update();
}

std::vector<std::pair<int16_t, int16_t>> uWaveform::ColumnPeaks(int columns) const
{
    std::vector<std::pair<int16_t, int16_t>> result;
    if (!m_peaks || columns < 1)
        return result;
    const int64_t blocks = m_peaks->Blocks();
    const int channels = m_peaks->Channels();
    if (blocks < 1 || channels < 1)
        return result;
    result.reserve(size_t(columns));
    for (int column = 0; column < columns; ++column) {
        // Every block belongs to one column; a column narrower than a block
        // shows the block it falls in.
        const int64_t first = blocks * column / columns;
        const int64_t last = std::max(first + 1, blocks * (column + 1) / columns);
        int16_t low = std::numeric_limits<int16_t>::max();
        int16_t high = std::numeric_limits<int16_t>::min();
        for (int64_t block = first; block < last; ++block) {
            for (int channel = 0; channel < channels; ++channel) {
                low = std::min(low, m_peaks->Lowest(block, channel));
                high = std::max(high, m_peaks->Highest(block, channel));
            }
        }
        result.emplace_back(low, high);
    }
    return result;
}

void uWaveform::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    const int width = this->width();
    const auto peaks = ColumnPeaks(width);
    if (peaks.empty())
        return;
    const double middle = height() / 2.0;
    const double scale = (height() / 2.0 - 1) / 32768.0;
    // The played part, in columns, from the item's audio start and end.
    const double seconds = m_peaks->SampleRate() > 0 ? double(m_peaks->Frames()) / m_peaks->SampleRate() : 0;
    int playedFrom = 0;
    int playedTo = width;
    if (m_item && seconds > 0) {
        playedFrom = int(std::clamp(m_item->AudioStart() / seconds, 0.0, 1.0) * width);
        if (m_item->AudioEnd() > m_item->AudioStart())
            playedTo = int(std::clamp(m_item->AudioEnd() / seconds, 0.0, 1.0) * width);
    }
    for (int x = 0; x < width; ++x) {
        painter.setPen(x >= playedFrom && x < playedTo ? m_wave : m_outside);
        const auto [low, high] = peaks[size_t(x)];
        painter.drawLine(QPointF(x + 0.5, middle - high * scale), QPointF(x + 0.5, middle - low * scale));
    }
}

} // namespace controls
