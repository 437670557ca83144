#include "frmVelourEdit.h"

namespace desk {

// Being built: the edits of the full editor.
void frmVelourEdit::AudioCut() {}
void frmVelourEdit::AudioCopy() {}
void frmVelourEdit::AudioPaste() {}
void frmVelourEdit::AudioMixPaste() {}
void frmVelourEdit::AudioDeleteSelection() {}
void frmVelourEdit::AudioSelectAll() {}
void frmVelourEdit::AudioUndo() {}
void frmVelourEdit::AudioRedo() {}
void frmVelourEdit::AudioInsertFile(bool &, QString &) {}
void frmVelourEdit::AudioInsertPad(bool &) {}

} // namespace desk
