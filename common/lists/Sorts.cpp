/*
 * Sorts raw memory by insertion over shrinking gaps, leaving the order to a comparison callback
 * such as the one for doubles here.
 */
#include "Sorts.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace ql {

void ShellSortMemory(void *base, int32_t count, int16_t elementSize, const SortCompare &compare)
{
    if (!base || count < 2 || elementSize < 1)
        return;
    auto *bytes = static_cast<unsigned char *>(base);
    const size_t size = static_cast<size_t>(elementSize);
    auto at = [&](int64_t i) { return bytes + static_cast<size_t>(i) * size; };
    // Rounds up to whole aligned units: with 16-byte units, a 20-byte element takes 2.
    std::vector<std::max_align_t> scratchStore((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    void *scratch = scratchStore.data();

    int64_t gap = 0;
    // For 10 elements the gap grows 1, 4, 13; dividing by 3 then yields 4 and 1.
    while (gap <= count)
        gap = 3 * gap + 1;
    do {
        gap /= 3;
        for (int64_t i = gap; i < count; ++i) {
            if (compare(at(i - gap), at(i)) <= 0)
                continue;
            std::memcpy(scratch, at(i), size);
            int64_t j = i;
            do {
                std::memcpy(at(j), at(j - gap), size);
                j -= gap;
            } while (j - gap >= 0 && compare(at(j - gap), scratch) > 0);
            std::memcpy(at(j), scratch, size);
        }
    } while (gap > 1);
}

int16_t CompareDoubles(const void *first, const void *second)
{
    double a = 0, b = 0;
    std::memcpy(&a, first, sizeof a);
    std::memcpy(&b, second, sizeof b);
    if (a > b)
        return 1;
    if (a < b)
        return -1;
    return 0;
}

} // namespace ql
