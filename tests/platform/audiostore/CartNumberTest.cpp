// Cart numbers: one form per cart, numeric and inclusive ranges.

#include "audiostore/CartNumber.h"

#include <gtest/gtest.h>

using namespace audiostore;

TEST(CartNumber, NormalisesToOneForm)
{
    const struct {
        const char *cart;
        int width;
        const char *expected;
    } cases[] = {
        {"123", 5, "00123"},      {"00123", 5, "00123"},      {" 7 ", 5, "00007"},   {"0", 5, "00000"},
        {"1234567", 5, "1234567"}, {"0001234567", 5, "1234567"}, {"007", 0, "7"},      {"12a", 5, "12A"},
        {" news-1 ", 5, "NEWS-1"}, {"-5", 5, "-5"},            {"1.5", 5, "1.5"},     {"", 5, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormaliseCartNumber(QString::fromUtf8(c.cart), c.width), QString::fromUtf8(c.expected)) << c.cart;
}

TEST(CartNumber, RangesAreNumericAndInclusive)
{
    const struct {
        const char *cart;
        const char *from;
        const char *to;
        bool inside;
    } cases[] = {
        {"150", "100", "200", true},
        {"100", "100", "200", true},
        {"00200", "100", "200", true},
        {"99", "100", "200", false},
        {"1000", "100", "999", false}, // as text "1000" < "999"
        {"95", "9000", "9999", false}, // as text "95" lies between them
        {" 150 ", "0100", "200", true},
        {"150", "200", "100", false},  // a reversed range holds nothing
        {"12A", "1", "999", false},    // not a whole number: in no range
        {"", "1", "999", false},
        {"150", "", "999", false},
        {"12345678901234567890", "1", "99999999999999999999", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CartInRange(QString::fromUtf8(c.cart), QString::fromUtf8(c.from), QString::fromUtf8(c.to)), c.inside)
            << c.cart << " in " << c.from << ".." << c.to;
}
