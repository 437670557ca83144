#pragma once
// The windows of this area in the main program's window catalogue: the story
// window, as "frmStory". main() registers them once.

namespace desk {

void RegisterStoryWindows();

} // namespace desk
