#pragma once
// The audio editor window ("frmVelourEdit") in the main program's window
// catalogue; main() registers it once, and the editor pool makes its
// windows through it.

namespace desk {

void RegisterAudioEditorWindows();

} // namespace desk
