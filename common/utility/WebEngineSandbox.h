#pragma once
// The web engine's sandbox. Chromium, inside Qt WebEngine, will not start its
// sandbox for the root account and ends the whole program instead; a station
// that runs the program as root gets the web engine without the sandbox (Qt
// WebEngine's documented switch QTWEBENGINE_DISABLE_SANDBOX), every other
// account keeps it.

namespace ql {

// Turns the sandbox off for this process when it runs as root and nothing
// has decided yet; true when this call did. Call before the first web page
// or view exists: the engine reads it once, when it starts.
bool PrepareWebEngineSandbox();

} // namespace ql
