#pragma once
// The windows of this area in the main program's window catalogue: the
// bulletin editor, as "frmBulletinEditor". main() registers them once.

namespace desk {

void RegisterBulletinWindows();

} // namespace desk
