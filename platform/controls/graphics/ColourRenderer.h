#pragma once
// A renderer that draws on the background colour of the program's windows:
// the palette's window colour, followed when the desktop's palette changes.
// Windows that draw with it (cart and pad buttons, waveforms) redraw on
// FactorsChanged. It keeps the numeric settings its holders give it, by
// number; a setting never given reads 0.

#include <QColor>
#include <QHash>
#include <QObject>
#include <cstdint>

namespace controls {

class ColourRenderer : public QObject {
    Q_OBJECT
public:
    explicit ColourRenderer(QObject *parent = nullptr);
    ~ColourRenderer() override;

    // The colour drawn behind everything: the palette's window colour.
    QColor BackColour() const { return m_backColour; }
    QColor BackgroundColour() const { return m_backColour; }
    // The colour panels are drawn in: the palette's button colour.
    QColor PanelColour() const;
    // Gives the renderer its base colour; BackColour reports it from then on.
    void setBaseColour(const QColor &colour) { m_backColour = colour; }

    // The factors by which windows tint the fixed colours they draw with
    // (waveforms), red, green and blue in turn (channel 0 to 2); 1 each
    // until set, and 1 for any other channel.
    double ColourFactor(int channel) const { return channel >= 0 && channel < 3 ? m_factors[channel] : 1.0; }
    void setColourFactors(double red, double green, double blue);
    double RedFactor() const { return m_factors[0]; }
    double GreenFactor() const { return m_factors[1]; }
    double BlueFactor() const { return m_factors[2]; }

    int32_t NumericSetting(int32_t number) const { return m_settings.value(number, 0); }
    void setNumericSetting(int32_t number, int32_t value) { m_settings.insert(number, value); }

signals:
    // What the renderer draws with changed (a new background colour).
    void FactorsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_backColour;
    double m_factors[3] = {1.0, 1.0, 1.0};
    QHash<int32_t, int32_t> m_settings;
};

} // namespace controls
