#pragma once
// Replacing a cart's audio file from the editor window: the cart out of
// every player and out of the window while its file is replaced, a new file
// made beside the old one and put in its place in one step, and the cart
// opened again. The whole-file conversions and the snapshot restore share
// them.

#include <QString>
#include <cstdint>

namespace desk {

class frmVelourEdit;

namespace velourfiles {

// Takes the cart out of every player holding it and out of the window,
// which stays disabled until reopenCart. The display mode in use before.
int32_t releaseCart(frmVelourEdit &window);
// Enables the window again and opens its cart in `mode`.
void reopenCart(frmVelourEdit &window, int32_t mode);

// A new, empty file beside `file`; "" after saying why when none could be
// made there.
QString temporaryBeside(const QString &file, const QString &extension);
// Replaces `target` by `replacement` in one step; False, after saying why,
// when the target could not be replaced (it is then as it was).
bool replaceInOneStep(const QString &replacement, const QString &target);
// The text of a failed file call's errno.
QString errnoText(int32_t error);

} // namespace velourfiles
} // namespace desk
