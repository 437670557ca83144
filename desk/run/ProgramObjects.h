#pragma once
// The program-wide objects of the main program's run: made by the start-up
// in this order (directory, audio settings, general playout, audio store),
// released by the shut-down in the reverse order, and read by every area of
// the program. Only the start-up and the shut-down set them.

#include <QString>
#include <memory>

namespace directory {
class Directory;
class DirectoryUser;
} // namespace directory
namespace audiostore {
class DuzoRazAudio;
class DuzoRazGeneral;
class RunAudioSettings;
} // namespace audiostore

namespace desk {

struct ProgramObjects {
    std::shared_ptr<directory::Directory> Directory;
    std::shared_ptr<audiostore::RunAudioSettings> AudioSettings;
    std::shared_ptr<audiostore::DuzoRazGeneral> DuzoRazGeneral;
    std::shared_ptr<audiostore::DuzoRazAudio> DuzoRazAudio;
    QString CurrentProfile;
    // The profile's folder holding "Settings.ini" (setup/NewsProfileFolder.h).
    QString NewsProfileFolder;
    bool SilentStart = false;
};

// The objects of this run.
ProgramObjects &programObjects();

// The user logged on to the run's directory; null without a directory or
// with nobody logged on.
std::shared_ptr<directory::DirectoryUser> loggedOnUser();

} // namespace desk
