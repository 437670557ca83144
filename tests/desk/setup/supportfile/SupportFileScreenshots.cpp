// Shows the support file window on a real X server over a news database, a
// directory and an audio store with two carts in the list, a support ID and
// a reason typed, and saves it as frmSupportFile.png for a person to look at.
//   xvfb-run -a desk_setup_supportfile_screenshots <folder>

#include "AudioFixtures.h"
#include "SystemDirectory.h"
#include "ScopedConfigFolders.h"
#include "ScreenshotNewsDatabase.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "run/ProgramObjects.h"
#include "setup/frmSupportFile.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "config/ProfileLocations.h"
#include "directory/Directory.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>

// Ends with 0 only when the picture was saved, and with 1 when the database, the directory, the
// store or the saving failed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    testsupport::ScopedConfigFolders scopes;
    const QString folder = testsupport::screenshotFolder(argc, argv);

    // Declared before the objects that keep files in it, so it is destroyed after them and the
    // folder is removed last.
    QTemporaryDir work;
    auto newsDB = std::make_shared<newscore::cNewsDB>();
    auto connection = testsupport::openScreenshotNewsDatabase(work.path(), *newsDB);
    if (!connection)
        return 1;
    QString error;
    auto directory = testsupport::openDirectoryAsSystem({work.path(), QString(), QStringLiteral("Directory")}, &error);
    // OpenProfile below gets nothing but the profile's name, so the folders have to be recorded
    // under "Station" before it is called.
    config::SetProfileLocation(QStringLiteral("Station"), config::plAudioStoreFolder, work.filePath("Store"));
    config::SetProfileLocation(QStringLiteral("Station"), config::plDataFolder, work.path());
    config::SetProfileLocation(QStringLiteral("Station"), config::plDirectoryFolder, work.path());
    auto general = std::make_shared<audiostore::DuzoRazGeneral>();
    if (!directory || !general->OpenProfile(QStringLiteral("Station"))) {
        std::fprintf(stderr, "no directory or store: %s %s\n", qPrintable(error), qPrintable(general->LastError()));
        return 1;
    }
    const auto store = general->DuzoRazAudio();
    const QString wav = work.filePath("tone.wav");
    audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000});
    const QStringList titles{QStringLiteral("Morning News Jingle"), QStringLiteral("Traffic Bed")};
    const QStringList carts{QStringLiteral("1042"), QStringLiteral("2210")};
    // Titles and carts are paired by position, so both lists need the same length. Both carts get
    // the same tone and differ in number and title.
    for (int i = 0; i < carts.size(); ++i) {
        store->ImportAudioFile(carts[i], wav, audiostore::kImportNewAudio);
        // The title is set by loading the imported item, changing it and saving it back under the
        // same cart.
        auto item = store->GetHDItem(carts[i], audiostore::kLoadEverything);
        item->setTitle(titles[i]);
        store->SaveHDItem(carts[i], *item, -1);
    }
    // The window is constructed without arguments, so what it works on has to be in these shared
    // objects before it exists.
    desk::programObjects().Directory = directory;
    desk::programObjects().DuzoRazGeneral = general;
    desk::programObjects().DuzoRazAudio = store;
    desk::newsProgram().NewsDB = newsDB;

    // Kept outside the block so that the window is destroyed before the shared objects are
    // emptied, while the result is still there for the exit status.
    bool saved = false;
    {
        setup::frmSupportFile window;
        window.txtSupportID->setText(QStringLiteral("20417"));
        window.txtReason->setPlainText(QStringLiteral("Player 3 stops a few seconds into cart 2210 since this "
                                                      "morning's update; the play log of yesterday shows it."));
        window.chkSendCart->setChecked(true);
        for (const QString &cart : carts)
            window.AddCart(cart);
        window.show();
        saved = testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmSupportFile"));
        window.hide();
    }
    // The shared objects would otherwise hold the database, directory and store beyond the end of
    // main. They are let go before the store is closed and the work folder goes.
    desk::newsProgram().NewsDB.reset();
    desk::programObjects() = desk::ProgramObjects{};
    general->Close();
    return saved ? 0 : 1;
}
