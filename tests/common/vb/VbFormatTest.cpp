/*
 * Formats numbers by Visual Basic patterns and compares the text in two locales, since the
 * pattern's comma and point stand for the locale's own separators.
 */
#include "vb/VbFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char *pattern;
    double value;
    const char *english; // en_GB
    const char *german;  // de_DE: "." groups, "," is the decimal separator
};

} // namespace

TEST(VbFormat, PatternsInTwoLocales)
{
    // A # shows a digit only if there is one and a 0 always does, so zero gives an empty text with
    // "###,###" but "0" with "###,##0". Halves round away from zero, 2.5 to 3, unlike vbRound.
    // With "0.##" a whole number loses its decimal separator too.
    const FormatCase cases[] = {
        {"###,###", 0, "", ""},
        {"###,###", 0.4, "", ""},
        {"###,###", 1024, "1,024", "1.024"},
        {"###,###", 999.5, "1,000", "1.000"},
        {"###,###", 1234567, "1,234,567", "1.234.567"},
        {"###,###.00", 0.5, ".50", ",50"},
        {"###,###.00", 1.0000009536743164, "1.00", "1,00"},
        {"###,###.00", 1024, "1,024.00", "1.024,00"},
        {"###,##0", 0, "0", "0"},
        {"###,##0", 2.5, "3", "3"},
        {"###,##0", 999999, "999,999", "999.999"},
        {"###,##0.00", 0, "0.00", "0,00"},
        {"###,##0.00", 0.125, "0.13", "0,13"},
        {"###,##0.00", 3221225472.0 / 1073741824.0, "3.00", "3,00"},
        {"###,###,##0", 0, "0", "0"},
        {"###,###,##0", 12345678901.0, "12,345,678,901", "12.345.678.901"},
        {"###,###,##0", -1500, "-1,500", "-1.500"},
        {"0.##", 1.5, "1.5", "1,5"},
        {"0.##", 2, "2", "2"},
    };
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const FormatCase &c : cases) {
        EXPECT_EQ(ql::vbFormatNumber(c.value, c.pattern, english), QString::fromUtf8(c.english))
            << c.pattern << " " << c.value;
        EXPECT_EQ(ql::vbFormatNumber(c.value, c.pattern, german), QString::fromUtf8(c.german))
            << c.pattern << " " << c.value;
    }
}
