#pragma once
// The shift state of a pointer or key event as the controls' events give it:
// 1 shift, 2 control, 4 alt, added together.

#include <Qt>

namespace newscore {

inline int shiftStateOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace newscore
