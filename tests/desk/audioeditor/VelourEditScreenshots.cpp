// Shows the audio editor window on a real X server (Xvfb) in the main
// window, over a real cart of the store with its waveform built, and saves
// the main window as <folder>/frmVelourEdit.png, then with its Other page as
// frmVelourEditOther.png, for a person to look at.
// The cart's details are put into the fields here, as the window's own
// display of them is built later.
//   xvfb-run -a desk_audioeditor_screenshots <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "audio/AudioFixtures.h"

#include "audioeditor/AudioEditorWindows.h"
#include "audioeditor/frmVelourEdit.h"
#include "dispatch/ItemWindows.h"
#include "editors/AudioEditor_FN.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "playout/AudioDevice.h"
#include "playout/uVelourPlayer4.h"
#include "utility/TimeText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QCheckBox>
#include <QComboBox>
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
    item->setIntroEnd(8.2f);
    item->setHookStart(20.0f);
    item->setHookEnd(26.5f);
    item->setExtro(41.0f);
    store.SaveHDItem(cart, *item, audiostore::kSaveEverything);

    run.window->showNormal();
    run.window->setGeometry(0, 0, 1220, 900);
    auto *editor = dynamic_cast<desk::frmVelourEdit *>(desk::AudioEditor_FN::EditHDItem(nullptr, cart, 0));
    if (!editor)
        return 1;
    editor->EditHDRef = cart;
    editor->mclsAudioInformation = store.GetHDItem(cart);
    const auto &shown = *editor->mclsAudioInformation;
    editor->lblCartNumber->setText(cart);
    editor->txtDescription[1]->setText(shown.Title());
    editor->txtDescription[2]->setText(shown.Artist());
    editor->txtDescription[3]->setText(shown.Description());
    const float points[] = {0, 0, shown.IntroStart(), shown.IntroMid(), shown.IntroEnd(),
                            shown.HookStart(), shown.HookEnd(), shown.Extro()};
    for (size_t i = 2; i <= 7; ++i)
        editor->mtxtTiming[i]->setText(ql::formatSeconds(points[i], ql::tsHundredths));
    editor->lblLength->setText(ql::formatSeconds(shown.Length(), ql::tsHundredths));
    editor->ctlVelourPlayer->OpenFile(shown.FileName());
    desk::ItemWindows::Show(*editor);
    if (QMdiSubWindow *sub = desk::ItemWindows::SubWindow(*editor))
        sub->setGeometry(10, 10, 1040, 700);
    editor->hovScanAudio_Click();
    editor->UpdatePositionPart(4.6f, true);
    editor->UpdateButtons();
    QTest::qWait(300);
    if (!testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("frmVelourEdit"), 500))
        return 1;

    // The Other page with the cart's notes and copyright details.
    editor->txtNotes->setPlainText(QStringLiteral("Quayle is said \"kwail\". Back-announce the fire service's "
                                                  "number: 0800 555 0199."));
    editor->txtWebNotes->setPlainText(QStringLiteral("Crews from three stations fought the blaze at the harbour "
                                                     "grain store for four hours."));
    editor->txtDAB->setText(QStringLiteral("Harbour fire: chief fire officer"));
    editor->txtURL->setText(QStringLiteral("https://news.example.org/harbour-fire"));
    editor->txtURL->setCursorPosition(0);
    editor->txtCustomField[1]->setText(QStringLiteral("Morning desk"));
    editor->listCopyrightCode->setCurrentIndex(5);
    editor->chkCopyrightCode->setChecked(true);
    editor->txtProductTitle->setText(QStringLiteral("Harbour fire interview"));
    editor->txtPerformer->setText(QStringLiteral("Sarah Quayle"));
    editor->txtRecordLabel->setText(QStringLiteral("Orvella News"));
    editor->txtRecordNumber->setText(QStringLiteral("ON-2026-1218-04"));
    editor->txtRightsManagementRef->setText(QStringLiteral("Own production"));
    editor->tbsDetails->setCurrentIndex(1);
    QTest::qWait(300);
    return testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("frmVelourEditOther"), 500) ? 0 : 1;
}
