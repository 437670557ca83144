#pragma once
// The temporary attribute that marks the audio file of a cart being edited.
//
// It is kept as the extended attribute "user.quenlow.temporary" where the
// file system has extended attributes, else as a hidden marker file beside
// the file ("." + name + ".temporary"). Only these routines know which.

#include <QString>

namespace qlGeneral {

// Each returns false for an empty name, a missing file or a failing system
// call; true when the attribute is as asked afterwards (also when it already was).
bool SetTemporaryFileAttribute(const QString &fileName);
bool ClearTemporaryFileAttribute(const QString &fileName);
bool HasTemporaryFileAttribute(const QString &fileName);

} // namespace qlGeneral
