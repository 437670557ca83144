/*
 * Checks the small helpers that carry Visual Basic's conventions over to Qt: rounding and number
 * reading, twips, OLE colours and virtual key codes. Most tests run a table of values through one
 * function; colours and keys are also converted back, so both directions have to change together.
 */
#include "vb/OleColour.h"
#include "vb/Twips.h"
#include "vb/VbMath.h"
#include "vb/VirtualKeys.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace ql;

TEST(VbMath, RoundsHalvesToEven)
{
    // A half goes to the even neighbour, so 1.5 and 2.5 both give 2; 2.5001 is no longer a half
    // and gives 3.
    const std::pair<double, double> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1e10 + 0.5, 1e10}, {7, 7},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(vbRound(in), out) << in;
    EXPECT_DOUBLE_EQ(vbRound(1.25, 1), 1.2);
    EXPECT_DOUBLE_EQ(vbRound(1.35, 1), 1.4);
    EXPECT_EQ(vbRoundToInt(2.5), 2);
    // A value beyond the int range stops at the limit and does not wrap.
    EXPECT_EQ(vbRoundToInt(1e12), INT32_MAX);
}

TEST(VbMath, ValReadsTheLeadingNumber)
{
    // Blanks, tabs and line breaks are skipped even between digits, so "  12 34 " is 1234. Four
    // hex digits are read as a signed 16-bit number, which makes &hFFFF -1, while six give
    // 16777215. An e without digits after it is left out.
    const std::pair<const char *, double> cases[] = {
        {"123", 123},          {"  12 34 ", 1234},  {"1.5kg", 1.5},     {"-3.25", -3.25},
        {"+7", 7},             {"abc", 0},          {"", 0},            {".5", 0.5},
        {"1,5", 1},            {"2e3x", 2000},      {"1.2.3", 1.2},     {"&H1F", 31},
        {"&hFFFF", -1},        {"&HFFFFFF", 16777215}, {"&O17", 15},     {"12e", 12},
        {"-", 0},              {"\t4\n2", 42},
    };
    for (auto [in, out] : cases)
        EXPECT_DOUBLE_EQ(vbVal(in), out) << in;
}

TEST(Twips, ConvertAtTheLogicalDpi)
{
    EXPECT_EQ(twipsToPixels(15), 1);
    // An inch has 1440 twips, so at 96 dots per inch a pixel is 15 twips.
    EXPECT_EQ(twipsToPixels(1440), 96);
    EXPECT_EQ(twipsToPixels(1440, 120), 120);
    EXPECT_EQ(twipsToPixels(4500), 300);
    EXPECT_DOUBLE_EQ(pixelsToTwips(300), 4500);
}

TEST(OleColour, RgbAndSystemColours)
{
    EXPECT_EQ(oleColourToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(oleColourToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(oleColourToQColor(0x336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(qColorToOleColour(QColor(0x99, 0x66, 0x33)), 0x336699);
    const QPalette palette = QGuiApplication::palette();
    // The top bit marks a system colour and the low byte picks it, so the result follows the
    // application's palette.
    EXPECT_EQ(oleColourToQColor(int32_t(0x80000005)), palette.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(oleColourToQColor(int32_t(0x8000000F)), palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(oleColourToQColor(int32_t(0x80000008)), palette.color(QPalette::Active, QPalette::Text));
    EXPECT_TRUE(isSystemColour(int32_t(0x80000012)));
    EXPECT_FALSE(isSystemColour(0x00FFFFFF));
}

TEST(VirtualKeys, QtKeysMapBothWays)
{
    const std::pair<int, int> cases[] = {
        {Qt::Key_A, 0x41}, {Qt::Key_Z, 0x5A},     {Qt::Key_0, 0x30},     {Qt::Key_9, 0x39},
        {Qt::Key_F1, 0x70}, {Qt::Key_F12, 0x7B},  {Qt::Key_Space, 0x20}, {Qt::Key_Escape, 0x1B},
        {Qt::Key_Return, 0x0D}, {Qt::Key_Left, 0x25}, {Qt::Key_Down, 0x28}, {Qt::Key_Delete, 0x2E},
        {Qt::Key_Home, 0x24}, {Qt::Key_PageDown, 0x22},
    };
    for (auto [qt, vk] : cases) {
        EXPECT_EQ(qtKeyToVirtualKey(qt), vk) << qt;
        EXPECT_EQ(virtualKeyToQtKey(vk), qt) << vk;
    }
    // Kept out of the table because it works one way only: Key_5 without the keypad modifier gives
    // 0x35.
    EXPECT_EQ(virtualKeyToQtKey(0x65), Qt::Key_5); // number pad 5
    EXPECT_EQ(qtKeyToVirtualKey(Qt::Key_unknown), 0);
}

TEST(VirtualKeys, KeypadDigitsHaveTheirOwnCodes)
{
    EXPECT_EQ(qtKeyToVirtualKey(Qt::Key_0, Qt::KeypadModifier), 0x60);
    // Shift must not hide the keypad modifier.
    EXPECT_EQ(qtKeyToVirtualKey(Qt::Key_9, Qt::KeypadModifier | Qt::ShiftModifier), 0x69);
    EXPECT_EQ(qtKeyToVirtualKey(Qt::Key_5, Qt::ShiftModifier), 0x35);
    EXPECT_EQ(qtKeyToVirtualKey(Qt::Key_Plus, Qt::KeypadModifier), 0x6B);
    EXPECT_EQ(qtKeyToVirtualKey(Qt::Key_Minus, Qt::KeypadModifier), 0x6D);
    EXPECT_EQ(qtKeyToVirtualKey(Qt::Key_Minus), 0xBD);
    // Other keypad keys keep their codes.
    EXPECT_EQ(qtKeyToVirtualKey(Qt::Key_Enter, Qt::KeypadModifier), 0x0D);
}
