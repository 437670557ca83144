#pragma once
// The windows of this area in the main program's window catalogue: the story
// window ("frmStory"), the audio item window ("frmAudio") and the floating
// story ticker ("frmStoryTicker"). main() registers them once.

namespace desk {

void RegisterStoryWindows();

} // namespace desk
