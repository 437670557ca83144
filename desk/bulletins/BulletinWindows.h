#pragma once
// The windows of this area in the main program's window catalogue: the
// bulletin editor, the settings dialog, the chooser, the on-air display and the
// bulletin manager, each under its window kind. main() registers them once.

namespace desk {

void RegisterBulletinWindows();

} // namespace desk
