#pragma once
// A copy of a cart into another cart of the same store: its audio and its
// details (description, timing, notes, rights and timing-point actions). The
// cart's play log and pictures stay with the original.
#include <QString>

namespace audiostore {
class DuzoRazAudio;
}

namespace AudioManipulation_FN {

// Copies `source` into `destination`, which must hold no audio. False, with
// the store's reason in `error`, when nothing could be copied; a destination
// that took the audio but not the details is emptied again.
bool CopyCart(audiostore::DuzoRazAudio &store, const QString &source, const QString &destination, QString *error);

} // namespace AudioManipulation_FN
