#pragma once
// The waveform view: a cart's audio drawn from its peak data, one column of
// the view for an equal share of the audio, from the lowest to the highest
// sample of every channel in that share. The audio between the item's audio
// start and end is drawn in the wave colour, the rest in the second colour,
// both on the background colour. Without an item or peak data the view is
// its background alone.

#include <QColor>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

namespace audiostore {
class HDItem;
class PeakFile;
} // namespace audiostore

namespace controls {

class uWaveform : public QWidget {
    Q_OBJECT
public:
    explicit uWaveform(QWidget *parent = nullptr);
    ~uWaveform() override;

    // The item whose audio start and end mark the audio played; null for none.
    std::shared_ptr<audiostore::HDItem> HDItem() const { return m_item; }
    void setHDItem(std::shared_ptr<audiostore::HDItem> item);
    // The peak data drawn; null for none.
    std::shared_ptr<audiostore::PeakFile> PeakData() const { return m_peaks; }
    void setPeakData(std::shared_ptr<audiostore::PeakFile> peaks);

    QColor WaveColour() const { return m_wave; }
    void setWaveColour(const QColor &colour);
    // The audio before the audio start and after the audio end.
    QColor WaveColourOutside() const { return m_outside; }
    void setWaveColourOutside(const QColor &colour);
    QColor BackColour() const { return m_back; }
    void setBackColour(const QColor &colour);

    // The lowest and highest sample of each of `columns` equal shares of
    // the audio, over every channel; empty without peak data.
    std::vector<std::pair<int16_t, int16_t>> ColumnPeaks(int columns) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<audiostore::HDItem> m_item;
    std::shared_ptr<audiostore::PeakFile> m_peaks;
    QColor m_wave{Qt::darkBlue};
    QColor m_outside{Qt::gray};
    QColor m_back{Qt::white};
};

} // namespace controls
