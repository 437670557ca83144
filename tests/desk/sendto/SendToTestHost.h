#pragma once
// What the send window's tests share: the main window as the window sees it
// (the run's audio store and nothing else), and a real audio store in a
// temporary folder whose cart 42 holds a second of a tone titled
// "Morning News".

#include "AudioFixtures.h"

#include "widgets/windows/MainWindowServices.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"

#include <QTemporaryDir>
#include <memory>

class SendToTestHost : public ql::MainWindowServices {
public:
    QWidget *MainForm() const override { return nullptr; }
    void WindowOpened(const QString &, QWidget *) override {}
    void WindowClosed(QWidget *) override {}
    void UpdateWindowCaption(const QString &, QWidget *) override {}
    int16_t ProcessGlobalKey(int16_t key, int16_t, const QString &, bool, bool) override { return key; }
    void AddToMRUWebsites(int32_t &) override {}
    bool CopyCategoryIcons(ql::ImageList &) const override { return true; }
    std::shared_ptr<audiostore::DuzoRazAudio> DuzoRazAudio() const override { return store; }

    std::shared_ptr<audiostore::DuzoRazAudio> store;
};

// A store in `folder` with cart 42 "Morning News" (a tone of `seconds`) and
// cart 43 saved with a title but no audio; an empty text, or what failed.
inline QString openToneStore(audiostore::DuzoRazAudio &store, const QString &folder, double seconds = 1.0)
{
    if (!store.Open(folder + QStringLiteral("/store")))
        return store.LastError();
    const QString wav = folder + QStringLiteral("/tone.wav");
    if (!audiotest::writeWav(wav, audiotest::Tone{22050, 1, int64_t(22050 * seconds)}))
        return QStringLiteral("the tone could not be written");
    if (!store.ImportAudioFile(QStringLiteral("42"), wav, audiostore::kImportNewAudio))
        return store.LastError();
    const auto save = [&store](const QString &cart, const QString &title) {
        auto item = store.GetHDItem(cart);
        item->setTitle(title);
        return store.SaveHDItem(cart, *item, audiostore::kSaveEverything) == audiostore::srOK;
    };
    if (!save(QStringLiteral("42"), QStringLiteral("Morning News")) || !save(QStringLiteral("43"), QStringLiteral("No audio")))
        return store.LastError();
    return {};
}
