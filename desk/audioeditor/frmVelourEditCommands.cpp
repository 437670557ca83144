#include "frmVelourEdit.h"

namespace desk {

// Being built: the audio toolbar's commands.
void frmVelourEdit::ProcessAudioButton(const QString &) {}

} // namespace desk
