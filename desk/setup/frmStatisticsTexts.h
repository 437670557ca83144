#pragma once
// The statistic texts of the statistics window: sizes in kilobytes,
// megabytes and gigabytes (1,024 bytes, 1,048,576 and 1,073,741,824), counts
// with the locale's separators, and the wording of category and item counts.
// Lengths are 64-bit, so databases and stores of many gigabytes are shown.

#include <QString>
#include <cstdint>

namespace setup {

// The directory's database file: "Not found." for 0 bytes or less, else
// kilobytes ("###,###") up to 1,048,576 bytes and megabytes above.
QString DirectoryFileSizeText(int64_t bytes);
// The news database file: the same without "Not found." (an empty file
// shows " Kb").
QString NewsFileSizeText(int64_t bytes);
// A block of the cart summary and its total: kilobytes ("###,##0") up to
// 1,048,576 bytes, megabytes up to 1,073,741,824, gigabytes above.
QString CartSizeText(int64_t bytes);
// Story and bulletin counts ("###,###,##0").
QString CountText(int64_t count);
// "1 category", "2 categories".
QString CategoryCountText(int count);
// "1 item", "2 items"; "" for none.
QString ItemCountText(int64_t count);

} // namespace setup
