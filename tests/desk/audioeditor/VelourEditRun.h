#pragma once
// What the audio editor window tests run over: a main window after a first
// start (its audio store, directory and logged-on administrator), the real
// editor windows registered in the catalogue, and a few carts made from
// tones in the store.
#include "KelvaneRun.h"

#include "audio/AudioFixtures.h"

#include "audioeditor/AudioEditorWindows.h"
#include "audioeditor/frmVelourEdit.h"
#include "dispatch/ItemWindows.h"
#include "editors/AudioEditor_FN.h"
#include "forms/Forms.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "services/Interaction.h"

#include "audioeditor/AudioEditor2.h"

#include <QCoreApplication>
#include <QThread>
#include <functional>

namespace velouredittest {

class VelourEditRun : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        desk::frmVelourEdit::setDiskSpaceCheck([this](const QString &path, double bytes, bool) {
            checkedFolders << path;
            if (freeBytes > bytes)
                return true;
            services::msgBox(QStringLiteral("Warning! '") + path +
                                 QStringLiteral("' is running out of space - you need at least 750 MB free to use "
                                                "this product reliably."),
                             services::vbExclamation);
            return false;
        });
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        desk::RegisterAudioEditorWindows();
        ASSERT_TRUE(desk::AudioEditor_FN::InitAudioEditors());
    }
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run.window.get())
                form->Unload(desk::vbFormCode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KelvaneRunTest::TearDown();
        desk::frmVelourEdit::setDiskSpaceCheck({});
    }

    std::shared_ptr<audiostore::DuzoRazAudio> store() const { return desk::programObjects().DuzoRazAudio; }

    // A cart of two seconds of tone, titled.
    void makeCart(const QString &cart, const QString &title)
    {
        const QString wav = run.root() + QStringLiteral("/tone.wav");
        audiotest::Tone tone;
        tone.frames = 44100 * 2;
        ASSERT_TRUE(audiotest::writeWav(wav, tone));
        ASSERT_TRUE(store()->ImportAudioFile(cart, wav, audiostore::kImportNewAudio));
        auto item = store()->GetHDItem(cart);
        item->setTitle(title);
        ASSERT_EQ(store()->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK);
    }

    // The editor window the pool opens for the cart, shown (carts load later).
    desk::frmVelourEdit *open(const QString &cart)
    {
        auto *editor = dynamic_cast<desk::frmVelourEdit *>(desk::AudioEditor_FN::EditHDItem(nullptr, cart, 0));
        if (editor) {
            editor->EditHDRef = cart;
            desk::ItemWindows::Show(*editor);
        }
        return editor;
    }

    // A WAV of a tone, 8000 Hz mono, `seconds` long, in the run's folder.
    QString toneFile(const QString &name, double seconds)
    {
        const QString wav = run.root() + QLatin1Char('/') + name;
        audiotest::Tone tone;
        tone.sampleRate = 8000;
        tone.channels = 1;
        tone.frames = int64_t(seconds * 8000 + 0.5);
        return audiotest::writeWav(wav, tone) ? wav : QString();
    }
    // A cart holding such a tone, with its details as `arrange` leaves them.
    void makeToneCart(const QString &cart, double seconds,
                      const std::function<void(audiostore::HDItem &)> &arrange = {})
    {
        const QString wav = toneFile(QStringLiteral("import-%1.wav").arg(cart), seconds);
        ASSERT_FALSE(wav.isEmpty());
        ASSERT_TRUE(store()->ImportAudioFile(cart, wav, audiostore::kImportNewAudio));
        auto item = store()->GetHDItem(cart);
        if (arrange)
            arrange(*item);
        ASSERT_EQ(store()->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK);
    }
    // Waits until the editing surface has finished what it started.
    static void waitForSurface(desk::frmVelourEdit &editor)
    {
        for (int i = 0; i < 1000 && editor.ctlEditor->State() == controls::AudioEditor2::esBusy; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
    }

    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }
    int traceCount(const QString &line) const { return int(run.trace().count(line)); }

    double freeBytes = 1e12;
    QStringList checkedFolders;
};

} // namespace velouredittest
