#pragma once
// Hour tokens of texts posted with the hour in them, matched without regard to
// case: "<CURRENTHOUR>" and "<CURRENTHOUR24>" (two digits, 24-hour clock),
// "<CURRENTHOUR12>" (12-hour clock, no leading zero), and the same three for
// "NEXTHOUR" (the current time plus one hour). The clock is read once, so the
// current and the next hour always belong together.

#include <QString>

namespace ql {

QString ExpandHourTokens(const QString &text);

} // namespace ql
