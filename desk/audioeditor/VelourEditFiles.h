#pragma once
// The editor window's way of putting a file in place of another: a new file
// is written under a temporary name beside its target and renamed over the
// target only once it is whole, so a failure leaves the old file as it was.

#include <QString>

namespace desk::velourfiles {

// A new, empty file beside `file` with that extension; "" after saying why
// when none could be made there.
QString TemporaryBeside(const QString &file, const QString &extension);

// Replaces `target` by `replacement` in one step; False, after saying why
// (what was being done: `action`), when the target could not be replaced
// (it is then as it was).
bool ReplaceInOneStep(const QString &replacement, const QString &target,
                      const QString &action = QStringLiteral("replacing the old Audio File"));

} // namespace desk::velourfiles
