// Shows the instant-cart window over a real audio store with a set of
// titled carts (one of them playing), in its normal arrangement with the
// sets pinned open and in the compact arrangement of the on-air display's
// pane, and saves <folder>/frmInstantCarts.png and
// <folder>/frmInstantCartsCompact.png for a person to look at.
//   xvfb-run -a desk_instantcarts_screenshots <folder>
#include "carts/InstantCartsFN.h"
#include "SystemDirectory.h"
#include "carts/frmInstantCarts.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"
#include "audio/AudioFixtures.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "widgets/windows/WindowPlacement.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "playout/AudioDevice.h"
#include "playout/PlayoutPlayers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace InstantCartsFN;

// Builds the data, the log-on and the engine in turn, then takes the two pictures, each with a
// window of its own. The exit code is 1 when a checked step of the preparation or either picture
// fails, and 0 otherwise.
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
    // 882000 frames, 20 seconds at 44100 a second.
    tone.frames = 44100 * 20;
    const QString wav = dir.filePath("tone.wav");
    if (!audiotest::writeWav(wav, tone))
        return 1;
    const std::pair<const char *, const char *> carts[] = {
        {"201", "News jingle"},          {"202", "Weather bed"},          {"203", "Travel sting"},
        {"204", "Sport headlines intro"}, {"205", "Breaking news stab"},  {"206", "Council leader clip"},
        {"207", "Flood warning"},        {"208", "Top of the hour pips"}, {"209", "Back-announce bed"},
        {"210", "Station ident"},        {"211", "Obituary bed"},         {"212", "Election results theme"}};
    ICSetRecord record = ICSetRecord::titled(QStringLiteral("Morning news"));
    // Carts counts from 0 while the window's actions count carts from 1, so cart 201 in Carts[0]
    // is the set's cart 1 and cart 212 is its cart 12.
    for (size_t i = 0; i < std::size(carts); ++i) {
        const QString reference = QString::fromLatin1(carts[i].first);
        if (!store->ImportAudioFile(reference, wav, audiostore::kImportNewAudio))
            return 1;
        auto item = store->GetHDItem(reference);
        item->setTitle(QString::fromUtf8(carts[i].second));
        item->setArtist(QStringLiteral("Newsroom"));
        store->SaveHDItem(reference, *item, audiostore::kSaveEverything);
        record.Carts[i] = reference;
    }
    QString error;
    auto directory = testsupport::openDirectoryAsSystem({dir.path(), {}, "Directory"}, &error);
    if (!directory)
        return 1;
    auto user = directory->CreateUser(QStringLiteral("ann"));
    // The order matters: the user must be stored before it gets a password, and needs the password
    // before the log-on. The chain stops at the first step that fails.
    if (!user || !directory->SaveUser(*user) || !directory->SetPassword(*user, "pw") ||
        directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane") !=
            directory::LoginResult::LoggedIn)
        return 1;
    auto settings = std::make_shared<audiostore::RunAudioSettings>();
    settings->setNumberPlayers(2);
    desk::programObjects().Directory = directory;
    desk::programObjects().DuzoRazAudio = store;
    desk::programObjects().AudioSettings = settings;
    // Set before InitialiseAudio, so that the engine opens null devices and the program runs on a
    // machine without a sound card.
    playout::AudioDevice::setNullOnly(true, true);
    AudioPlayer_FN::setPlayersMaker([] {
        playout::PlayoutPlayers::Options options;
        // The same number as setNumberPlayers was given above.
        options.count = 2;
        return std::make_shared<playout::PlayoutPlayers>(options);
    });
    int16_t value = -1;
    if (!AudioPlayer_FN::InitialiseAudio(value))
        return 1;

    ICSetRecord other = ICSetRecord::titled(QStringLiteral("Sport"));
    // Two sets of each type, so that both categories of the pinned list have something to show.
    // Set numbers count separately for each type, which is why 1 and 2 appear twice.
    if (!SaveICSet({1, ICTypePersonal, record}) || !SaveICSet({2, ICTypePersonal, ICSetRecord::titled("Features")}) ||
        !SaveICSet({1, ICTypeShared, other}) || !SaveICSet({2, ICTypeShared, ICSetRecord::titled("Elections")}))
        return 1;
    // "p1" is the key of personal set 1, the "Morning news" set saved above. Both preferences are
    // in place before either window is made.
    directory->CurrentUser()->PlayerPreferences().SetPreference("InstantCarts.CurrentSetKey", "p1");
    directory->CurrentUser()->PlayerPreferences().SetPreference("InstantCarts.ShowSetsLocked", true);

    bool saved = true;
    {
        auto *window = new desk::frmInstantCarts;
        window->resize(ql::twips(window, 10500), ql::twips(window, 5200));
        window->ProcessAction(0, -1, false);
        // Cart 2 of the set is record.Carts[1], store cart 202, "Weather bed".
        window->ProcessAction(8, 2, false); // cart 2 plays
        window->show();
        // The picture call stands before saved, so a failure is remembered without keeping later
        // pictures from being tried.
        saved = testsupport::saveWindowPicture(window, folder, "frmInstantCarts") && saved;
        window->Unload();
    }
    {
        // The on-air display's pane: the window inside, compact.
        QWidget pane;
        pane.resize(ql::twips(&pane, 3100), ql::twips(&pane, 7800));
        auto *window = new desk::frmInstantCarts;
        window->setSkinnyMode(true);
        window->ProcessAction(0, -1, false);
        // Qt::Widget drops the window flags, so the form becomes a plain child drawn inside the
        // pane instead of a window of its own.
        window->setParent(&pane, Qt::Widget);
        window->setGeometry(0, 0, pane.width(), pane.height());
        pane.show();
        // Changing a widget's parent hides it, so it needs its own show although the pane is
        // already visible.
        window->show();
        saved = testsupport::saveWindowPicture(&pane, folder, "frmInstantCartsCompact") && saved;
        // The pane is a local and deletes its children when it goes out of scope. Taking the form
        // out first leaves its end to Unload.
        window->setParent(nullptr);
        window->Unload();
    }
    // The engine stops before the store closes, since a cart from that store is still playing.
    AudioPlayer_FN::TerminateAudio();
    store->Close();
    return saved ? 0 : 1;
}
