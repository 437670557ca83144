#pragma once
// Key codes as files and settings store them: Windows virtual-key codes
// (hot keys, instant-cart keys). Qt's key codes are mapped to them here and
// nowhere else.

#include <Qt>

namespace ql {

// The virtual-key code of a Qt key (Qt::Key), 0 when it has none.
int qtKeyToVirtualKey(int qtKey);
// The same for a key pressed with these modifiers: a digit of the keypad
// (Qt::KeypadModifier) is the keypad's own code, 0x60 to 0x69, and so are its
// + and - (0x6B, 0x6D).
int qtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual-key code, 0 (Qt::Key_unknown is not used) when none.
int virtualKeyToQtKey(int virtualKey);
// The shift state that goes with a virtual-key code: 1 Shift, 2 Ctrl, 4 Alt.
int vbShiftState(Qt::KeyboardModifiers modifiers);

} // namespace ql
