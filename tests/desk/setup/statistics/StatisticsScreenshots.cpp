// Shows the statistics window on a real X server after a gathering over a
// news database with the default categories and some stories, a directory
// with a logged-on user and an audio store of a few carts, and saves it as
// frmStatistics.png for a person to look at.
//   xvfb-run -a desk_setup_statistics_screenshots <folder>

#include "AudioFixtures.h"
#include "SystemDirectory.h"
#include "ScreenshotNewsDatabase.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "run/ProgramObjects.h"
#include "setup/frmStatistics.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"

#include "ScopedConfigFolders.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/SystemAccount.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>

// Fills a scratch folder with a news database, a directory and an audio store, hands all three to
// the program's shared objects, gathers the statistics once and saves a picture of the window. The
// data must be in place before the click, because the gathering reads it through those shared
// objects. A database, directory or store that can't be opened ends the run with 1, as does a
// picture that isn't saved. The shared objects are emptied before the scratch folder goes out of
// scope.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    testsupport::ScopedConfigFolders scopes;
    const QString folder = testsupport::screenshotFolder(argc, argv);

    QTemporaryDir work;
    auto newsDB = std::make_shared<newscore::cNewsDB>();
    auto connection = testsupport::openScreenshotNewsDatabase(work.path(), *newsDB);
    if (!connection)
        return 1;
    newsDB->UpdateCategoryTree();
    // One story is added per entry, so a repeated number gives that category a higher count: 103
    // gets three stories, 101 and 204 two each.
    const int categories[] = {101, 101, 102, 103, 103, 103, 201, 204, 204, 210, 401};
    int n = 0;
    for (const int category : categories)
        connection->exec(R"(INSERT INTO "Stories" ("GUID", "Title", "Priority", "Category", "LastModified"))"
                         R"( VALUES (?, ?, 1, ?, ?))",
                         {QStringLiteral("shot-%1").arg(++n), QStringLiteral("Story %1").arg(n), category,
                          QDateTime::currentDateTime()});
    connection->exec(R"(INSERT INTO "Bulletins" ("Title", "Category") VALUES ('Breakfast', 1))");

    QString error;
    auto directory = testsupport::openDirectoryAsSystem({work.path(), QString(), QStringLiteral("Directory")}, &error);
    if (!directory) {
        std::fprintf(stderr, "no directory: %s\n", qPrintable(error));
        return 1;
    }
    for (const auto &[login, name] : {std::pair{"jsmith", "Jo Smith"}, std::pair{"akhan", "Ali Khan"}})
    {
        auto user = directory->CreateUser(QString::fromLatin1(login), QString::fromLatin1(name));
        // Both users are mapped to the account running the program, which lets the logon below go
        // without a password.
        user->setSystemAccount(directory::SystemAccount::Current());
        directory->SaveUser(*user);
    }
    directory->LoginUser(QStringLiteral("jsmith"), directory::kNewsApplication, QStringLiteral("Orvella News"));

    auto store = std::make_shared<audiostore::DuzoRazAudio>();
    if (!store->Open(work.filePath(QStringLiteral("store"))) || !store->setMaxCartNumber(QStringLiteral("3000"))) {
        std::fprintf(stderr, "no store: %s\n", qPrintable(store->LastError()));
        return 1;
    }
    const QString wav = work.filePath(QStringLiteral("tone.wav"));
    // Five seconds of stereo: 44100 * 5 frames at 44100 a second.
    audiotest::writeWav(wav, audiotest::Tone{44100, 2, 44100 * 5});
    // With 3000 as the highest cart, the summary has three blocks of a thousand: 1, 2, 17 and 250
    // fall in the first, 1001 and 1002 in the second, and the third stays empty.
    for (const char *cart : {"1", "2", "17", "250", "1001", "1002"})
        store->ImportAudioFile(QString::fromLatin1(cart), wav, audiostore::kImportNewAudio);

    desk::programObjects().Directory = directory;
    desk::programObjects().DuzoRazAudio = store;
    desk::newsProgram().NewsDB = newsDB;

    // Declared outside the block so that the result outlives the window, which is destroyed before
    // the shared objects are emptied.
    bool saved = false;
    {
        setup::frmStatistics window;
        window.show();
        // Queued before the click, since the question about the store comes up inside the
        // gathering; Yes brings the cart rows into the picture.
        environment.answerer().answer(services::vbYes);
        window.cmdGather_Click();
        saved = testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmStatistics"));
        window.hide();
    }
    desk::newsProgram().NewsDB.reset();
    desk::programObjects().DuzoRazAudio.reset();
    desk::programObjects().Directory.reset();
    store->Close();
    return saved ? 0 : 1;
}
