#pragma once
// Key codes as files and settings store them: Windows virtual-key codes
// (hot keys, instant-cart keys). Qt's key codes are mapped to them here and
// nowhere else.

namespace ql {

// The virtual-key code of a Qt key (Qt::Key), 0 when it has none.
int qtKeyToVirtualKey(int qtKey);
// The Qt key of a virtual-key code, 0 (Qt::Key_unknown is not used) when none.
int virtualKeyToQtKey(int virtualKey);

} // namespace ql
