// Shows the players panel with four players (two loaded, one of them
// playing part way through) over a real audio store and the players engine
// on stepped null devices, and player 3's list window with four entries, on
// a real X server, and saves them as <folder>/frmPlayers.png and
// <folder>/frmListPlayerList.png for a person to look at.
//   xvfb-run -a desk_players_panel_screenshots <folder>
#include "carts/frmListPlayerList.h"
#include "carts/frmPlayers.h"
#include "forms/Forms.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"
#include "audio/AudioFixtures.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "playout/AudioDevice.h"
#include "playout/CartPlayer.h"
#include "playout/ListPlayer.h"
#include "playout/NullAudioDevice.h"
#include "miniplayer/uMiniPlayer.h"
#include "playout/PlayoutPlayers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

// Prepares the store and the engine, steps the null device by hand so that player 1 stands part
// way through its cart, and takes the two pictures from one panel. It then takes everything down
// in reverse, and returns 0 only if both pictures were saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    testsupport::ScopedConfigFolders config;
    QTemporaryDir dir;
    auto store = std::make_shared<audiostore::DuzoRazAudio>();
    if (!dir.isValid() || !store->Open(dir.filePath("store")))
        return 1;
    audiotest::Tone tone;
    tone.frames = 44100 * 20;
    const QString wav = dir.filePath("tone.wav");
    if (!audiotest::writeWav(wav, tone))
        return 1;
    const std::pair<const char *, const char *> carts[] = {{"101", "Flood warning: river authority clip"},
                                                           {"102", "Council leader on the bridge closure"}};
    for (const auto &[cart, title] : carts) {
        if (!store->ImportAudioFile(QString::fromLatin1(cart), wav, audiostore::kImportNewAudio))
            return 1;
        auto item = store->GetHDItem(QString::fromLatin1(cart));
        item->setTitle(QString::fromUtf8(title));
        store->SaveHDItem(QString::fromLatin1(cart), *item, audiostore::kSaveEverything);
    }
    auto settings = std::make_shared<audiostore::RunAudioSettings>();
    // Must match options.count below, the number of players the engine is made with.
    settings->setNumberPlayers(4);
    desk::programObjects().DuzoRazAudio = store;
    desk::programObjects().AudioSettings = settings;
    playout::AudioDevice::setNullOnly(true, true);
    AudioPlayer_FN::setPlayersMaker([] {
        playout::PlayoutPlayers::Options options;
        options.count = 4;
        return std::make_shared<playout::PlayoutPlayers>(options);
    });
    int16_t value = -1;
    if (!AudioPlayer_FN::InitialiseAudio(value))
        return 1;
    // The concrete type is needed for OutputDevice and ProcessNotifications, which step the engine
    // by hand.
    auto *players = dynamic_cast<playout::PlayoutPlayers *>(AudioPlayer_FN::Players().get());
    bool saved = false;
    {
        auto *panel = new desk::frmPlayers;
        panel->setBackColor(QColor(0x40, 0x48, 0x58));
        panel->resize(1000, panel->ctlPlayer[0]->height() + 8);
        players->Item(1)->Play(store->GetHDItem("101").get(), -1);
        // Cued but not started, so the panel shows a loaded player beside a playing one. Players 3
        // and 4 are still empty here.
        players->Item(2)->Cue(store->GetHDItem("102").get(), -1);
        // Play player 1 some seconds in, so its progress shows.
        auto *device = dynamic_cast<playout::NullAudioDevice *>(players->OutputDevice(1));
        // 70 steps of 4800 frames are 336000 frames, or 7 seconds at 48000 a second, well inside
        // the 20-second tone. If the device is not a null device the loop does not run.
        for (int i = 0; device && i < 70; ++i) {
            // Waits for the engine to have a block ready before the device takes it; stepping too
            // early could find too little audio.
            players->Item(1)->waitBuffered(4800, 200);
            device->step(4800);
            // No event loop runs here, so the engine's notifications are passed on by hand after
            // each step.
            players->ProcessNotifications();
        }
        panel->show();
        panel->PositionCartPlayers();
        // Playback moved on before the panel was shown, so the mini players are redrawn from the
        // players' present state.
        for (controls::uMiniPlayer *mini : panel->ctlPlayer)
            mini->Refresh();
        saved = testsupport::saveWindowPicture(panel, folder, QStringLiteral("frmPlayers"));

        // Player 3's list, its first entry current, floats over it.
        const char *titles[] = {"Headlines sting", "Mayor on the housing plan", "Weather: storm warning",
                                "Sport: cup final preview"};
        audiostore::HDItemList entries;
        for (const char *title : titles) {
            auto item = store->GetHDItem("101");
            // The new title is never saved, so cart 101 keeps its own title in the store.
            item->setTitle(QString::fromUtf8(title));
            entries.Add(item);
        }
        // The list window stands above its mini player, so the panel moves down the screen to
        // leave it room. The events are processed before the list is loaded, so that the window is
        // placed by the panel's new position.
        panel->move(100, 700);
        QApplication::processEvents();
        players->Item(3)->ListPlayer()->LoadList(entries);
        desk::frmListPlayerList *list = panel->ListWindow(3);
        QApplication::processEvents();
        // ListWindow may give null, which counts as a failed picture. The first result stays last
        // in the chain, so this picture is tried even if that one failed.
        saved = list && testsupport::saveWindowPicture(list, folder, QStringLiteral("frmListPlayerList")) && saved;
        // The panel goes while the players it shows still exist; the engine ends after it, and the
        // store closes last.
        panel->Unload(desk::vbFormCode);
    }
    AudioPlayer_FN::TerminateAudio();
    AudioPlayer_FN::setPlayersMaker({});
    desk::programObjects() = desk::ProgramObjects();
    store->Close();
    return saved ? 0 : 1;
}
