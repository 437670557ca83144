#pragma once
// Whether this account may write the machine settings of the computer. A
// station of several accounts shares them in a folder of its group; an
// account not (yet) in that group can read the set-up but change none of it,
// and is told so before the wizard asks anything, in words that name the
// folder and the group to join.

#include <QString>

namespace setup {

// The refusal for an account that cannot write `folder` (or its settings
// file); "" when it can, or when the folder does not exist yet and may be
// made.
QString MachineFolderRefusal(const QString &folder);

} // namespace setup
