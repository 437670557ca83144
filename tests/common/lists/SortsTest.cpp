/*
 * Checks a sort that works on raw memory through an element count, an element size and a
 * comparator, and also the ready-made comparator for doubles. The first test wraps that comparator
 * in an object that inspects the addresses it receives and notes the gaps, then compares the
 * outcome with std::sort. The second sorts records with repeated keys and checks that each name
 * travelled with its key.
 */
#include "lists/Sorts.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using ql::ShellSortMemory;

// Checks every address the sort hands over: an element of the run (on an
// element boundary) or the one scratch element (outside the run, holding a
// copy of an element); records the distances between run elements compared.
struct CheckingComparator {
    // Points into the vector being sorted, which must not reallocate while the checker is in use.
    const unsigned char *base;
    size_t count;
    size_t size;
    std::vector<double> values; // the elements before sorting
    // A separate copy is needed because the run changes during the sort, and a value may for a
    // while exist only in the scratch element.
    std::set<const void *> scratches;
    std::set<size_t> gaps;
    int calls = 0;
    bool bad = false;

    // Turns an address into an element index, or -1 for one outside the run. With 8-byte elements,
    // base + 16 gives 2, while base + 12 sets bad and gives 1.
    long indexOf(const void *p)
    {
        const auto *b = static_cast<const unsigned char *>(p);
        if (b >= base && b < base + count * size) {
            if ((b - base) % size != 0)
                bad = true;
            return static_cast<long>((b - base) / size);
        }
        scratches.insert(p);
        double v;
        std::memcpy(&v, p, sizeof v);
        // Found by equality, so the test data must not contain NaN, which equals nothing.
        if (std::find(values.begin(), values.end(), v) == values.end())
            bad = true;
        return -1;
    }

    // Passes on the result of CompareDoubles unchanged, so checking does not influence the order.
    // Comparing elements 5 and 1 records gap 4; a comparison with the scratch element records
    // none.
    int16_t operator()(const void *a, const void *b)
    {
        ++calls;
        const long ia = indexOf(a), ib = indexOf(b);
        if (ia >= 0 && ib >= 0)
            gaps.insert(static_cast<size_t>(std::labs(ia - ib)));
        return ql::CompareDoubles(a, b);
    }
};

TEST(SortsTest, OrderAndGapsForZeroOneFiveAndFourteenElements)
{
    struct Case {
        std::vector<double> values;
        std::set<size_t> gaps;
    };
    // The gaps 1, 4 and 13 each come from three times the one before plus one. Only gaps below the
    // count can occur: five elements use 4 and 1, fourteen also use 13.
    const Case cases[] = {
        {{}, {}},
        {{3.5}, {}},
        {{5, -1, 3, 3, 0.25}, {4, 1}},
        {{14, 3, 9, -2, 7, 7, 1e9, 0, 5, -1e-9, 12, 11, 2, 6}, {13, 4, 1}},
    };
    for (const Case &c : cases) {
        std::vector<double> data = c.values;
        CheckingComparator check{reinterpret_cast<const unsigned char *>(data.data()), data.size(), sizeof(double),
                                 c.values, {}, {}};
        // The lambda captures the checker by reference, so the counts and gaps land in the object
        // examined below and not in a copy.
        ShellSortMemory(data.data(), static_cast<int32_t>(data.size()), sizeof(double),
                        [&check](const void *a, const void *b) { return check(a, b); });
        std::vector<double> expected = c.values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(data, expected) << c.values.size();
        EXPECT_FALSE(check.bad) << c.values.size();
        EXPECT_LE(check.scratches.size(), 1u);
        EXPECT_EQ(check.gaps, c.gaps) << c.values.size();
        if (c.values.size() < 2) {
            EXPECT_EQ(check.calls, 0);
        }
    }
}

TEST(SortsTest, WholeRecordsMoveAsRawBytes)
{
    // Must stay trivially copyable, because the sort knows only its size and runs no constructor
    // or assignment.
    struct Record {
        int16_t key;
        char name[8];
    };
    std::vector<Record> records;
    // 200 records share 50 possible keys, so duplicates are certain.
    for (int i = 0; i < 200; ++i) {
        Record r{static_cast<int16_t>(QRandomGenerator::global()->bounded(50)), {}};
        std::snprintf(r.name, sizeof r.name, "r%d", r.key);
        records.push_back(r);
    }
    ShellSortMemory(records.data(), static_cast<int32_t>(records.size()), sizeof(Record),
                    [](const void *a, const void *b) {
                        const auto *x = static_cast<const Record *>(a);
                        const auto *y = static_cast<const Record *>(b);
                        return static_cast<int16_t>(x->key > y->key ? 1 : (x->key < y->key ? -1 : 0));
                    });
    for (size_t i = 0; i < records.size(); ++i) {
        // Equal neighbours are accepted, so no particular order among records with the same key is
        // required.
        if (i > 0) {
            EXPECT_LE(records[i - 1].key, records[i].key);
        }
        // The name was built from the key, so a record moved only in part would show up as a
        // mismatch.
        EXPECT_EQ(std::string(records[i].name), "r" + std::to_string(records[i].key));
    }
}

TEST(SortsTest, CompareDoublesTreatsNaNAsEqual)
{
    // NaN is neither greater nor smaller than a number, which leaves 0. That equality does not
    // carry over: 1 and 2 both match NaN but not each other.
    const double one = 1, two = 2, nan = std::nan("");
    EXPECT_EQ(ql::CompareDoubles(&two, &one), 1);
    EXPECT_EQ(ql::CompareDoubles(&one, &two), -1);
    EXPECT_EQ(ql::CompareDoubles(&one, &one), 0);
    EXPECT_EQ(ql::CompareDoubles(&nan, &one), 0);
    EXPECT_EQ(ql::CompareDoubles(&one, &nan), 0);
}

} // namespace
