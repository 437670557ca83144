#pragma once
// Every time text the system writes or reads, defined once.
//
// Styles of formatSeconds (a number of seconds to text; negative numbers get a
// leading "-"; hours never wrap at 24, so a style serves durations and times
// of day alike):
//   1    "hh:mm:ss.hh"  typed timing fields; hundredths, rounded
//   2    "hh:mm:ss"     times of day, bulletin times, durations of an hour or more
//   3    "m:ss"         short durations (below an hour)
//   4    "hh:mm"        the time of day in default bulletin titles
//   12   "hh:mm:ss"     seconds recorded, on the recorder panel
//   22   "-hh:mm:ss"    seconds remaining, on the recorder panel
//   23   "m:ss"         a player's cart length and time left ("h:mm:ss" from an hour)
//   201  "mm:ss.t"      elapsed time on the on-air display's clock (tenths; minutes
//                       go on past 59)
//   202  "h:mm:ss"      long durations (an hour or more), in lists and pages
//   203  "m:ss.t"       a cart's length with tenths ("h:mm:ss.t" from an hour)
// Every style but 1 drops the fraction of a second (a clock does not round up).
//
// Formats of timeTextToSeconds (text to seconds; -1 when the text is no time):
//   1    "hh:mm:ss.hh", also "mm:ss.hh" and "ss.hh": hours x 3600 + minutes x 60 + seconds
//   11   the masked field "##:##:##.##"; a "_" not yet typed counts as 0
//   12   the masked field "##:##:##"; a "_" not yet typed counts as 0
// Minutes and seconds above 59 are taken as they stand (they add up).

#include <QString>

namespace ql {

enum TimeStyle : int {
    tsHundredths = 1,
    tsHMS = 2,
    tsShortDuration = 3,
    tsTimeOfDay = 4,
    tsRecorded = 12,
    tsRemaining = 22,
    tsPlayerTime = 23,
    tsElapsedTenths = 201,
    tsLongDuration = 202,
    tsCartLength = 203,
};

enum TimeTextFormat : int {
    ttfHMSHundredths = 1,
    ttfMaskedHundredths = 11,
    ttfMaskedHMS = 12,
};

QString formatSeconds(double seconds, int style);
double timeTextToSeconds(const QString &text, int format);

} // namespace ql
