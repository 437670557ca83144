// Shows the move or copy dialog over a real audio store of tones with a
// logged-on user: a source cart and the destination proposed for it, both
// with their waveforms, on a real X server, and saves it as
// <folder>/frmMoveCopyCart.png for a person to look at.
//   xvfb-run -a desk_movecopy_screenshots <folder>
#include "carts/frmMoveCopyCart.h"
#include "SystemDirectory.h"

#include "run/ProgramObjects.h"

#include "audio/AudioFixtures.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "graphics/ColourRenderer.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

namespace {

// A spoken-word-like clip: a tone whose level rises and falls in phrases.
bool writeClip(const QString &path, double seconds, double frequency)
{
    const int rate = 22050;
    std::vector<int16_t> samples;
    // Cut to whole frames: 31.5 seconds gives 694575.
    const int64_t frames = int64_t(seconds * rate);
    samples.reserve(size_t(frames));
    for (int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // The product of the two sines lies between 0 and 1, so the level stays between 0.15 and
        // 1. The slower sine groups the phrases, and the power of 0.7 lifts the quiet parts.
        const double phrase = 0.15 + 0.85 * std::pow(std::abs(std::sin(t * 1.7) * std::sin(t * 0.45 + 0.3)), 0.7);
        // A peak of 30000 stays below the 32767 that int16_t can hold, so the cast cannot
        // overflow.
        samples.push_back(int16_t(30000 * phrase * std::sin(2 * M_PI * frequency * t)));
    }
    return audiotest::writeWavSamples(path, rate, 1, samples);
}

// Writes a clip, imports it as the given cart and then saves its details, returning false as soon
// as a step fails.
bool makeCart(audiostore::DuzoRazAudio &store, const QString &folder, const QString &cart, const QString &title,
              const QString &artist, double seconds, double frequency, int32_t back, int32_t fore)
{
    const QString file = folder + "/" + cart + ".wav";
    if (!writeClip(file, seconds, frequency) || !store.ImportAudioFile(cart, file, 0))
        return false;
    auto item = store.GetHDItem(cart);
    item->setTitle(title);
    item->setArtist(artist);
    // Trims 0.4 seconds from the front and 0.6 from the end, so a clip of 31.5 seconds runs from
    // 0.4 to 30.9. The clip must be longer than one second, or the end would not come after the
    // start.
    item->setAudioStart(0.4f);
    item->setAudioEnd(float(seconds - 0.6));
    item->setBackColour(back);
    item->setForeColour(fore);
    return store.SaveHDItem(cart, *item, audiostore::kSaveEverything) == audiostore::srOK;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    // Declared before the directory and the store, so the folder is removed after main's pointers
    // to them are gone.
    QTemporaryDir work;

    QString error;
    auto directory = testsupport::openDirectoryAsSystem(database::DatabaseAddress{work.path(), {}, "Directory"}, &error);
    if (!directory)
        return 1;
    auto user = directory->CreateUser("ann");
    // The range takes in both carts made below, 9001 and 9002. It is set before SaveUser so that
    // it is stored with the user.
    user->CartRights().setPersonalArea(9001, 9999);
    if (!directory->SaveUser(*user) || !directory->SetPassword(*user, "pw") ||
        directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane") !=
            directory::LoginResult::LoggedIn)
        return 1;
    auto store = std::make_shared<audiostore::DuzoRazAudio>();
    if (!store->Open(work.path() + "/store"))
        return 1;
    desk::programObjects().Directory = directory;
    desk::programObjects().DuzoRazAudio = store;
    if (!makeCart(*store, work.path(), "9001", "Flood warning: river authority clip", "Environment Agency", 31.5, 180,
                  0xE6D8AD, 0x000000) ||
        !makeCart(*store, work.path(), "9002", "Council leader on the bridge closure", "Cllr Mary Okafor", 12.4, 140,
                  0xC0E0FF, 0x000000))
        return 1;

    int status = 1;
    {
        // The inner scope destroys the dialog before the program objects it works with are reset.
        AudioManipulation_FN::frmMoveCopyCart dialog(std::make_shared<controls::ColourRenderer>());
        dialog.setMoveMode(false);
        dialog.setSourceCartNumber("9001");
        // Cart 9002 exists in the store, so the destination has audio of its own to draw beside
        // the source.
        dialog.txtDestinationCartNumber->setText("9002");
        dialog.show();
        status = testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmMoveCopyCart")) ? 0 : 1;
    }
    desk::programObjects().DuzoRazAudio.reset();
    desk::programObjects().Directory.reset();
    return status;
}
