// Shows the audio editor window on a real X server (Xvfb) in the main
// window over a real cart of the store, opened through the editor pool, and
// saves the main window as <folder>/velouredit-waveform.png (the cart in the
// waveform view with its timing points), frmVelourEdit.png (the preview with
// its timing bands), frmVelourEditOther.png (its Other page) and
// frmVelourEditTiming.png (the Other page's timing tab) and
// velouredit-full.png (the full editor with a selection among the timing
// markers), for a person to look at.
//   xvfb-run -a desk_audioeditor_screenshots <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "audio/AudioFixtures.h"

#include "audioeditor/AudioEditorWindows.h"
#include "audioeditor/frmVelourEdit.h"
#include "dispatch/ItemWindows.h"
#include "editors/AudioEditor_FN.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "audiostore/StoreFlags.h"
#include "playout/AudioDevice.h"
#include "playout/uVelourPlayer4.h"
#include "utility/TimeText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    if (!run.started(run.firstRun()))
        return 1;
    playout::AudioDevice::setNullOnly(true);
    desk::RegisterAudioEditorWindows();
    desk::AudioEditor_FN::InitAudioEditors();

    auto &store = *desk::programObjects().DuzoRazAudio;
    const QString cart = QStringLiteral("9001");
    const QString wav = run.root() + QStringLiteral("/bed.wav");
    audiotest::Tone tone;
    tone.frames = 44100 * 95 / 2;
    tone.frequency = 3.0; // slow swells, so the waveform has a shape
    tone.amplitude = 0.8;
    if (!audiotest::writeWav(wav, tone) || !store.ImportAudioFile(cart, wav, audiostore::kImportNewAudio))
        return 1;
    auto item = store.GetHDItem(cart);
    item->setTitle(QStringLiteral("Harbour fire: chief fire officer on the grain store blaze"));
    item->setArtist(QStringLiteral("Sarah Quayle, reporter"));
    item->setDescription(QStringLiteral("Cue: fire crews were called just after six this morning..."));
    item->setIntroStart(1.5f);
    item->setIntroMid(4.0f);
    item->setIntroEnd(8.2f);
    item->setHookStart(20.0f);
    item->setHookEnd(26.5f);
    item->setExtro(41.0f);
    item->setEndType(2);
    item->setNotes(QStringLiteral("Quayle is said \"kwail\". Back-announce the fire service's number: 0800 555 0199."));
    item->setWebNotes(QStringLiteral("Crews from three stations fought the blaze at the harbour grain store for four "
                                     "hours."));
    item->setDABText(QStringLiteral("Harbour fire: chief fire officer"));
    item->setURL(QStringLiteral("https://news.example.org/harbour-fire"));
    item->setCustomField(1, QStringLiteral("Morning desk"));
    item->setCopyrightCode(QStringLiteral("S"));
    item->setProductTitle(QStringLiteral("Harbour fire interview"));
    item->setPerformer(QStringLiteral("Sarah Quayle"));
    item->setRecordLabel(QStringLiteral("Orvella News"));
    item->setRecordNumber(QStringLiteral("ON-2026-1218-04"));
    item->setRightsManagementRef(QStringLiteral("Own production"));
    store.SaveHDItem(cart, *item, audiostore::kSaveEverything);

    run.window->showNormal();
    run.window->setGeometry(0, 0, 1280, 960);
    // The waveform view asked for: the pool's window builds the peak data.
    auto *editor = dynamic_cast<desk::frmVelourEdit *>(desk::AudioEditor_FN::EditHDItem(nullptr, cart, 2));
    if (!editor || editor->EditorMode() != desk::emWaveformView)
        return 1;
    if (QMdiSubWindow *sub = desk::ItemWindows::SubWindow(*editor))
        sub->setGeometry(0, 0, run.window->MdiArea()->viewport()->width(), 720);
    editor->ctlVelourPlayer->Seek(4.6f);
    editor->UpdatePositionPart(4.6f, true);
    QTest::qWait(300);
    if (!testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("velouredit-waveform"), 500))
        return 1;

    // The preview player with the timing points as bands.
    QFile::remove(audiostore::PeakFile::PeakFileName(editor->mclsAudioInformation->FileName()));
    editor->OpenHDItem(cart, 1, false);
    editor->UpdatePositionPart(4.6f, true);
    QTest::qWait(300);
    if (!testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("frmVelourEdit"), 500))
        return 1;

    // The Other page with the cart's notes and copyright details.
    editor->txtURL->setCursorPosition(0);
    editor->tbsDetails->setCurrentIndex(1);
    QTest::qWait(300);
    if (!testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("frmVelourEditOther"), 500))
        return 1;

    // Its timing tab: the loop, the hardware lines and the commands.
    editor->tbsOther->setCurrentIndex(1);
    QTest::qWait(300);
    if (!testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("frmVelourEditTiming"), 500))
        return 1;

    // The full editor with a stretch after the hook selected.
    editor->tbsOther->setCurrentIndex(0);
    editor->tbsDetails->setCurrentIndex(0);
    if (!editor->OpenHDItem(cart, desk::emFullEditor, false))
        return 1;
    for (int i = 0; i < 400 && editor->ctlEditor->State() == controls::AudioEditor2::esBusy; ++i)
        QTest::qWait(10);
    auto &cursor = editor->ctlEditor->Cursor();
    cursor.setSelectionStart(int64_t(29.0 * 44100));
    cursor.setSelectionEnd(int64_t(35.5 * 44100));
    cursor.setHasSelection(true);
    QTest::qWait(300);
    return testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("velouredit-full"), 500) ? 0 : 1;
}
