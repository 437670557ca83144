#pragma once
// The waveform view: a cart's audio drawn from its peak data, one column of
// the view for an equal share of the range shown, from the lowest to the
// highest sample in that share. The audio between the item's audio start
// and end is drawn in the wave colour, the rest in the second colour, both
// on the background colour; the item's intro, extro, hook and loop points
// are thin lines across it. Without an item or peak data the view is its
// background alone.
//
// Units: positions and lengths of the view (ViewStart, ViewWidth, the
// highlight, PlayPosition) are hundredths of a second, as PeakFile's
// TotalLength; the selection is in seconds. The range shown always lies
// within the data.
//
// The wave is drawn into an image (Redraw) from summaries made once per
// attach, so a draw costs about the width in columns whatever the zoom; the
// paint event paints that image and the play position over it.
//
// Dragging with the left button highlights a section; every button raises
// MouseDown, MouseMove and MouseUp with the button (1 left, 2 right, 4
// middle), the shift keys (1 Shift, 2 Ctrl, 4 Alt) and the pointer in
// pixels.

#include "PeakSummary.h"

#include <QColor>
#include <QImage>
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

    // The item whose audio start, end and timing points are drawn; null for
    // none. The view shares it: a changed timing point shows after Redraw.
    std::shared_ptr<audiostore::HDItem> HDItem() const { return m_item; }
    void setHDItem(std::shared_ptr<audiostore::HDItem> item);
    // Attaches the item (null: a new empty one, handed back through `item`).
    void AttachItem(std::shared_ptr<audiostore::HDItem> &item, bool redraw);
    // The peak data drawn; null for none. Attaching shows the whole of it
    // and clears the highlight.
    std::shared_ptr<audiostore::PeakFile> PeakData() const { return m_peaks; }
    void AttachPeakFile(std::shared_ptr<audiostore::PeakFile> peaks, bool redraw);
    void setPeakData(std::shared_ptr<audiostore::PeakFile> peaks) { AttachPeakFile(std::move(peaks), true); }
    // The length of the data in the view's units (0 without data).
    int32_t DataLength() const;

    QColor WaveColour() const { return m_wave; }
    void setWaveColour(const QColor &colour);
    // The audio before the audio start and after the audio end.
    QColor WaveColourOutside() const { return m_outside; }
    void setWaveColourOutside(const QColor &colour);
    QColor BackColour() const { return m_back; }
    void setBackColour(const QColor &colour);
    // The gap in pixels between the traces of the channels, each drawn in
    // its own band; below 0 (the default) every channel shares one trace.
    int ChannelGap() const { return m_channelGap; }
    void setChannelGap(int pixels);

    // The range shown.
    int32_t ViewStart() const { return m_viewStart; }
    int32_t ViewWidth() const { return m_viewWidth; }
    void ZoomTo(int32_t first, int32_t last, bool redraw);
    // Half or double the width around its middle.
    void ZoomIn();
    void ZoomOut();
    // The highlighted section, and half the width around its start or end.
    void ZoomSelection();
    void ZoomSelectionStart();
    void ZoomSelectionEnd();

    int32_t HighlightStart() const { return m_highlightStart; }
    int32_t HighlightLength() const { return m_highlightLength; }
    float SelectionStart() const { return float(m_highlightStart) / 100.0f; }
    float SelectionLength() const { return float(m_highlightLength) / 100.0f; }
    // Selects `length` seconds from `start` seconds, held within the data;
    // the start held is handed back.
    void Select(float &start, float length, bool redraw);

    // The play position line; -1 hides it.
    double PlayPosition() const { return m_playPosition; }
    void setPlayPosition(double position);

    // Draws the wave again (after the item's timing points changed).
    void Redraw();
    // The drawn wave, without the play position.
    const QImage &Image() const { return m_image; }

    // The lowest and highest sample of each of `columns` equal shares of
    // the range shown, over every channel; empty without peak data.
    std::vector<std::pair<int16_t, int16_t>> ColumnPeaks(int columns) const;

signals:
    void HighlightChanged();
    void MouseDown(int16_t button, int16_t shift, float x, float y);
    void MouseMove(int16_t button, int16_t shift, float x, float y);
    void MouseUp(int16_t button, int16_t shift, float x, float y);
    void ZoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Shows `width` units from `start`, held within the data.
    void setView(int64_t start, int64_t width, bool redraw);
    void setHighlight(int64_t start, int64_t length, bool redraw);
    // The blocks of column `x` of `columns`.
    std::pair<int64_t, int64_t> columnBlocks(int x, int columns) const;
    double unitToX(double unit) const;
    int32_t xToUnit(double x) const;
    void drawMarkers(QImage &image) const;

    std::shared_ptr<audiostore::HDItem> m_item;
    std::shared_ptr<audiostore::PeakFile> m_peaks;
    PeakSummary m_summary;
    QImage m_image;
    QColor m_wave{Qt::darkBlue};
    QColor m_outside{Qt::gray};
    QColor m_back{Qt::white};
    int m_channelGap = -1;
    int32_t m_viewStart = 0;
    int32_t m_viewWidth = 0;
    int32_t m_highlightStart = 0;
    int32_t m_highlightLength = 0;
    double m_playPosition = -1;
    int32_t m_dragAnchor = -1;
};

} // namespace controls
