#pragma once
// The counters behind the zip status window's overall bar. The zip and unzip
// layers report each item as "Item 3 of 12" (the overall step) and then the
// percentage done of that item; the overall bar adds the items done to the
// share of the current one.
#include <QString>
#include <cstdint>

namespace ql::zipprogress {

// The item number and the item count of an overall status: the number after
// the first " of " (any letter case) is the count, the text from the sixth
// character up to " of " the item. False, and both left as they were, when
// the text has no " of ".
bool ReadMajorStatus(const QString &status, int16_t &current, int16_t &total);

// The overall bar for `percent` of item `current` of `total`:
// Int((current - 1) / total x 100) + Int(percent / total). Before any total
// is known the bar follows the item's own percentage. Always within 0 to 100.
int16_t OverallPercent(int16_t current, int16_t total, int32_t percent);

} // namespace ql::zipprogress
