// Shows the audio editor's Timing tab on a real X server (Xvfb) for a cart
// with playout commands and studio hardware lines, and saves the main window
// as <folder>/frmVelourEditTimingCommands.png (individual list files: every
// command open) and frmVelourEditTimingCover.png (a single list file: the
// cover over the five timing-point commands), for a person to look at.
//   xvfb-run -a desk_audioeditor_timing_screenshots <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "audio/AudioFixtures.h"

#include "audioeditor/AudioEditorWindows.h"
#include "audioeditor/frmVelourEdit.h"
#include "carts/Hardware3_FN.h"
#include "dispatch/ItemWindows.h"
#include "editors/AudioEditor_FN.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "playout/AudioDevice.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// Builds one cart in a fresh test environment and photographs the same editor page twice, with the
// single-list-file setting off and then on. The store, the cart and the named hardware lines are
// all filled in before the first editor opens, and both pictures read that shared state through
// the local `picture` function. The exit code is 0 when both pictures were saved and 1 when the
// start, the import or a picture failed, so a script can tell.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    if (!run.started(run.firstRun()))
        return 1;
    // The null device is chosen before the audio editors are set up, so that no sound card is
    // needed on the machine taking the pictures.
    playout::AudioDevice::setNullOnly(true);
    desk::RegisterAudioEditorWindows();
    desk::AudioEditor_FN::InitAudioEditors();

    // Eight studio lines with names, and the playout commands.
    auto &card = Hardware3_FN::HardwareCards()[0];
    card.NumberLines = 8;
    const char *lines[] = {"Studio 1 mic live", "Studio 1 on air", "Studio 2 mic live", "Studio 2 on air",
                           "Traffic light",     "Jingle machine",  "Phone hybrid",      "Delay unit"};
    for (size_t n = 0; n < 8; ++n)
        card.Lines[n].Description = QString::fromLatin1(lines[n]);
    auto &store = *desk::programObjects().DuzoRazAudio;
    desk::programObjects().DuzoRazGeneral->setCommandNames({QString(), QStringLiteral("ID1"), QStringLiteral("JINGLE"),
                                                            QStringLiteral("NEWSBED"), QStringLiteral("FADE")});

    const QString cart = QStringLiteral("9001");
    const QString wav = run.root() + QStringLiteral("/bed.wav");
    audiotest::Tone tone;
    // Thirty seconds of frames at 44100 Hz, long enough for the intro end at 8.2 and the extro at
    // 26.0 to lie inside the audio.
    tone.frames = 44100 * 30;
    if (!audiotest::writeWav(wav, tone) || !store.ImportAudioFile(cart, wav, audiostore::kImportNewAudio))
        return 1;
    auto item = store.GetHDItem(cart);
    item->setTitle(QStringLiteral("Harbour fire: chief fire officer on the grain store blaze"));
    item->setIntroEnd(8.2f);
    item->setExtro(26.0f);
    item->AtStartAction()->setCommand(QStringLiteral("NEWSBED"));
    item->IntroEndAction()->setCommand(QStringLiteral("ID1"));
    item->IntroStartAction()->setHardwareLineNumber(2);
    item->IntroStartAction()->setHardwareType(audiostore::haSet);
    item->ExtroAction()->setCommand(QStringLiteral("FADE"));
    item->ExtroAction()->setHardwareLineNumber(5);
    item->ExtroAction()->setHardwareType(audiostore::haPulse);
    store.SaveHDItem(cart, *item, audiostore::kSaveEverything);

    run.window->showNormal();
    run.window->setGeometry(0, 0, 1280, 960);
    // Sets the list file mode first and opens the editor after it, then calls LoadSettings, so
    // that the window is built and filled under the wanted setting.
    const auto picture = [&](bool singleListFile, const QString &name) {
        store.DarirarerSettings()->setSingleListFile(singleListFile);
        // The cast gives null both when no editor came back and when it is of another class;
        // either way there is no picture.
        auto *editor = dynamic_cast<desk::frmVelourEdit *>(desk::AudioEditor_FN::EditHDItem(nullptr, cart, 1));
        if (!editor)
            return false;
        editor->LoadSettings();
        editor->OpenHDItem(cart, 1, false);
        if (QMdiSubWindow *sub = desk::ItemWindows::SubWindow(*editor))
            sub->setGeometry(0, 0, run.window->MdiArea()->viewport()->width(), 720);
        editor->tbsDetails->setCurrentIndex(1);
        editor->tbsOther->setCurrentIndex(1);
        // Runs the event loop for a moment so that the chosen tabs are laid out and painted before
        // the picture is taken.
        QTest::qWait(300);
        return testsupport::saveWindowPicture(run.window.get(), folder, name, 500);
    };
    // The second picture is not tried when the first one fails, because && stops there.
    const bool saved = picture(false, QStringLiteral("frmVelourEditTimingCommands")) &&
                       picture(true, QStringLiteral("frmVelourEditTimingCover"));
    // Put back whether or not the pictures were saved.
    store.DarirarerSettings()->setSingleListFile(false);
    return saved ? 0 : 1;
}
