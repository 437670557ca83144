#pragma once
// What the on-air display makes of a running order before it shows it: the
// items that go on air, the button and clock wedge of each and the captions
// of the item buttons. Pure, so that each rule is tested on its own.

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <cstdint>

namespace newscore {
class cNewsBulletin;
class iNewsItem;
} // namespace newscore

namespace desk {

// Removes, in memory only, what is not read on air: story and audio
// placeholders without an item behind them and items of any other type; a
// story's amendment for this bulletin becomes its body. Advert breaks stay.
void CleanRunningOrderForAir(newscore::cNewsBulletin &bulletin);

// One item's share of the display: its length in seconds, whether it gets a
// wedge on the clock and whether its button shows the blank picture (no
// audio to play).
struct ItemAirTiming {
    float seconds = 0;
    bool button = false;
    bool wedge = false;
    bool noAudio = false;
};
ItemAirTiming AirTimingOf(const newscore::iNewsItem &item);

// A wedge of the display's clock, in whole seconds; its tag is the number of
// the item's button.
struct DisplayWedge {
    int32_t start = 0;
    int32_t end = 0;
    int32_t tag = 0;
    bool operator==(const DisplayWedge &) const = default;
};
// The wedges of the items with buttons, in order: each starts where the
// previous one ended and ends at that start plus its length rounded to the
// nearest second (halves to the even one), so the roundings add up as the
// running order runs.
QList<DisplayWedge> DisplayWedgesOf(const QList<ItemAirTiming> &items);

// A title as a button caption: line breaks dropped, each pair of spaces made
// one in a single pass (three spaces become two).
QString CleanCaption(const QString &title);
// The caption cut to `width` pixels in `metrics`' font, "..." added when
// anything was cut.
QString FittedCaption(const QFontMetrics &metrics, const QString &title, int32_t width);

} // namespace desk
