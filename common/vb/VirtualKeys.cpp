/*
 * Translates key codes between Qt and Windows by arithmetic for the contiguous runs (letters,
 * digits, function keys) and by a linear search of one shared table for the rest. The table is
 * read in both directions and the first match wins, so its order decides which Qt key comes back
 * for a code listed twice: 0x09 gives Tab, not Backtab, and 0x0D gives Return, not Enter.
 */
#include "VirtualKeys.h"

#include <Qt>
#include <array>
#include <utility>

namespace ql {

namespace {

// The keys that are not letters, digits or function keys.
constexpr std::array<std::pair<int, int>, 40> kKeys = {{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09}, {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C}, {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10}, {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12},
    {Qt::Key_Pause, 0x13}, {Qt::Key_CapsLock, 0x14}, {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20}, {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23}, {Qt::Key_Home, 0x24}, {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26}, {Qt::Key_Right, 0x27}, {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C}, {Qt::Key_Insert, 0x2D}, {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F}, {Qt::Key_Meta, 0x5B}, {Qt::Key_Menu, 0x5D},
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0xBB}, {Qt::Key_Minus, 0xBD},
    {Qt::Key_NumLock, 0x90}, {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Comma, 0xBC}, {Qt::Key_Period, 0xBE}, {Qt::Key_Slash, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
}};

} // namespace

int qtKeyToVirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 0x41 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 0x30 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    if (qtKey == Qt::Key_Apostrophe)
        return 0xDE;
    // Shares 0xBB with Key_Plus in the table; the reverse lookup finds only the table's entry, so
    // 0xBB comes back as Key_Plus.
    if (qtKey == Qt::Key_Equal)
        return 0xBB;
    for (const auto &[qt, vk] : kKeys)
        if (qt == qtKey)
            return vk;
    return 0;
}

int qtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Qt reports the same Key_0 to Key_9 for both digit blocks, so the modifier must be tested
    // before the plain lookup: 5 is 0x65 on the keypad and 0x35 otherwise.
    if ((modifiers & Qt::KeypadModifier) && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 0x60 + (qtKey - Qt::Key_0);
    // The keypad's add and subtract keys are not the main keyboard's = and -.
    if ((modifiers & Qt::KeypadModifier) && qtKey == Qt::Key_Plus)
        return 0x6B;
    if ((modifiers & Qt::KeypadModifier) && qtKey == Qt::Key_Minus)
        return 0x6D;
    // Other keypad keys have no special code here, so Enter there still gives 0x0D.
    return qtKeyToVirtualKey(qtKey);
}

int virtualKeyToQtKey(int virtualKey)
{
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return Qt::Key_A + (virtualKey - 0x41);
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return Qt::Key_0 + (virtualKey - 0x30);
    // The keypad origin is lost: 0x65 and 0x35 both return Key_5.
    if (virtualKey >= 0x60 && virtualKey <= 0x69) // number pad digits
        return Qt::Key_0 + (virtualKey - 0x60);
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return Qt::Key_F1 + (virtualKey - 0x70);
    if (virtualKey == 0xDE)
        return Qt::Key_Apostrophe;
    for (const auto &[qt, vk] : kKeys)
        if (vk == virtualKey)
            return qt;
    return 0;
}

// The bits add up, so Ctrl with Shift gives 3; other modifiers, such as Meta, are ignored.
int vbShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace ql
