#pragma once
// The audio item window. In its unload query it may keep itself open and then
// sets the main window's bUnloadCancelled.
#include <memory>

namespace newscore {
class cNewsAudio;
}

namespace desk {

class IfrmAudio {
public:
    virtual ~IfrmAudio() = default;
    // Loads the audio item into the window.
    virtual void setNewsAudio(const std::shared_ptr<newscore::cNewsAudio> &audio) = 0;
};

} // namespace desk
