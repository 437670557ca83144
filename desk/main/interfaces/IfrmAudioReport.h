#pragma once
// The audio report window: loaded and shown modeless, then its browser
// control is asked whether it can run and, when it can, told to.
namespace desk {

class IfrmAudioReport {
public:
    virtual ~IfrmAudioReport() = default;
    virtual bool BrowserReady() = 0;
    virtual void BrowserRun() = 0;
};

} // namespace desk
