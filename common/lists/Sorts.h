#pragma once
// Sorting a run of fixed-size elements in memory, in place, through a
// comparison routine.

#include <cstdint>
#include <functional>

namespace ql {

// Compares the elements at two addresses: above 0 when the first belongs
// after the second, 0 when equal, below 0 when it belongs before.
using SortCompare = std::function<int16_t(const void *first, const void *second)>;

// Shell sort with the gaps ..., 121, 40, 13, 4, 1 (the largest below or at
// `count` first), ascending by `compare`. Elements are moved as raw bytes, so
// they must be trivially copyable; `compare` is given only addresses of
// elements of the run or of one scratch element (aligned for any type).
// Equal elements may change their order. Fewer than two elements, or an
// element size below 1, leave the memory untouched.
void ShellSortMemory(void *base, int32_t count, int16_t elementSize, const SortCompare &compare);

// 1 when the first double is greater, -1 when smaller, 0 when equal or when
// either is NaN.
int16_t CompareDoubles(const void *first, const void *second);

} // namespace ql
