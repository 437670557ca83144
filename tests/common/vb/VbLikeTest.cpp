#include "vb/VbLike.h"

#include <gtest/gtest.h>

TEST(VbLike, MatchesTextAgainstPatterns)
{
    const struct {
        const char *text, *pattern;
        bool fits;
    } cases[] = {
        // Runs, single characters and digits.
        {"", "", true},
        {"", "*", true},
        {"", "?", false},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"abc", "a*", true},
        {"abc", "*c", true},
        {"abc", "*b*", true},
        {"abc", "*d*", false},
        {"aXbXc", "*X*c", true},
        {"aaab", "*a*a*b", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*pi*x", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a7c", "a#c", true},
        {"abc", "a#c", false},
        {"A12", "?##", true},
        // Compared by character code: case matters.
        {"ABC", "abc", false},
        {"Abc", "[A-Z]bc", true},
        {"abc", "[A-Z]bc", false},
        // Lists, ranges and their negations.
        {"b", "[abc]", true},
        {"d", "[abc]", false},
        {"d", "[!abc]", true},
        {"a", "[!abc]", false},
        {"m", "[a-fk-p]", true},
        {"h", "[a-fk-p]", false},
        {"h", "[!a-f]", true},
        {"-", "[-a]", true},
        {"-", "[a-]", true},
        {"b", "[a-]", false},
        // Special characters taken literally inside brackets; "]" alone is itself.
        {"*", "[*]", true},
        {"x", "[*]", false},
        {"a?", "a[?]", true},
        {"ab", "a[?]", false},
        {"#", "[#]", true},
        {"[", "[[]", true},
        {"a]", "a]", true},
        {"ab", "a[]b", true},
        // The matching pattern of spoken words: codes in order, others between.
        {"J524 B420", "*J524*B420*", true},
        {"T000 J524 X000 B420 Y000", "*J524*B420*", true},
        {"B420 J524", "*J524*B420*", false},
        // Malformed patterns fit nothing.
        {"a", "[a", false},
        {"b", "[c-a]", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ql::vbLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.fits)
            << '"' << c.text << "\" Like \"" << c.pattern << '"';
}
