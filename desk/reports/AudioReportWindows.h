#pragma once
// The audio report window in the main program's window catalogue.

namespace desk {

// A new audio report window in the main window's client area for every
// command.
void RegisterAudioReportWindows();

} // namespace desk
