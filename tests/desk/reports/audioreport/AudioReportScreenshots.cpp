// Shows the audio report window on a real X server (Xvfb) with a finished
// report over a store of tone carts in a temporary folder, and saves it as
// <folder>/frmAudioReport.png, for a person to look at.
//   xvfb-run -a desk_reports_audioreport_screenshots <folder>

#include "AudioFixtures.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "reports/frmAudioReport.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "run/ProgramObjects.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds a small cart store of generated tones, some with stored lengths and extro points moved
// away from what the import gave them, and runs the audio report over it. Each table row goes
// through addCart, and the filled store is then put into the program objects before the window is
// created. The window runs the report, has its picture saved and is shut down before the store
// closes. A store or cart that cannot be made ends the program at once with 1, while an empty
// report or an unsaved picture is counted and gives 1 at the end.
struct Cart {
    const char *cart;
    audiotest::Kind kind;
    int seconds;
    const char *title;
    float lengthChange; // added to the stored length
    float extroBeforeEnd; // 0: no extro point
};

bool addCart(audiostore::DuzoRazAudio &store, const QString &folder, const Cart &c)
{
    const QString file = folder + QStringLiteral("/%1.%2").arg(c.cart, audiotest::extensionOf(c.kind));
    const audiotest::Tone tone{22050, 1, 22050 * c.seconds};
    // An empty string from writeTone means success. The import is tried only once the file has
    // been written.
    if (!audiotest::writeTone(file, c.kind, tone).isEmpty() ||
        !store.ImportAudioFile(QString::fromLatin1(c.cart), file, audiostore::kImportWizard))
        return false;
    auto item = store.GetHDItem(QString::fromLatin1(c.cart));
    if (!item)
        return false;
    item->setTitle(QString::fromUtf8(c.title));
    // The length is changed before the extro is set, because the extro is measured back from the
    // new length. For cart 17, +2.5 and then 0.5 before the end puts the extro 2 beyond the
    // imported length.
    item->setLength(item->Length() + c.lengthChange);
    if (c.extroBeforeEnd > 0)
        item->setExtro(item->Length() - c.extroBeforeEnd);
    return store.SaveHDItem(QString::fromLatin1(c.cart), *item, audiostore::kSaveEverything) == audiostore::srOK;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    QTemporaryDir storeFolder;
    auto store = std::make_shared<audiostore::DuzoRazAudio>();
    if (!store->Open(storeFolder.filePath(QStringLiteral("store"))) || !store->setMaxCartNumber(QStringLiteral("200"))) {
        std::fprintf(stderr, "no store: %s\n", qPrintable(store->LastError()));
        return 1;
    }
    using audiotest::Kind;
    const Cart carts[] = {
        {"12", Kind::Wav, 3, "Weather: sunny spells, 14 degrees", 0, 0.5f},
        {"17", Kind::Mp3, 4, "Council leader on the budget", 2.5f, 0.5f},
        {"23", Kind::Mp3, 28, "Harbour master interview (long)", 0, 26},
        {"31", Kind::Wav, 5, "Travel: A38 closed at Plympton", -1.5f, 0},
        {"44", Kind::Mp3, 3, "Sport: Argyle 2 Rovers 1", 0, 0.5f},
        {"58", Kind::Mp3, 30, "Jingle bed - breakfast news", 0, 24},
        {"63", Kind::Mp3, 6, "Vox pops: bus fares", 3, 0},
        {"71", Kind::Wav, 2, "Ident - Orvella News", 0, 0},
    };
    for (const Cart &c : carts)
        if (!addCart(*store, storeFolder.path(), c)) {
            std::fprintf(stderr, "cart %s not made: %s\n", c.cart, qPrintable(store->LastError()));
            return 1;
        }
    desk::programObjects().DuzoRazAudio = store;

    int failures = 0;
    {
        desk::frmAudioReport window;
        // The window lives on the stack, so Qt must not delete it when it closes.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.setReportName(QStringLiteral("Length and extro check"));
        // Wide enough for the problem column to be read whole.
        window.resize(1120, 360);
        window.show();
        window.ctlBrowser->setCurrentSettings(QStringLiteral(R"(AudFmtMode="0" LenErr="1" OvSizeExtro=20)"));
        window.BrowserRun();
        if (window.ctlBrowser->CartList().isEmpty()) {
            std::fprintf(stderr, "the report found no carts\n");
            ++failures;
        }
        // The picture is saved even when the report is empty, so there is still something to look
        // at.
        if (!testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmAudioReport")))
            ++failures;
        window.ctlBrowser->ShutDown();
    }
    // This drops the program's share of the store after the window has gone; the local pointer
    // keeps the store alive for Close.
    desk::programObjects() = desk::ProgramObjects();
    store->Close();
    return failures == 0 ? 0 : 1;
}
