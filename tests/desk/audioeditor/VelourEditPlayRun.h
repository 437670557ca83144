#pragma once
// The editor window over a cart of tone on the stepped null device: in the
// full editor (the surface's audio) or in the preview (the player's file),
// with the devices run by hand.
#include "VelourEditRun.h"

#include "audioeditor/AudioEditor2.h"
#include "audioedit/AudioTransport.h"
#include "playout/AudioDevice.h"
#include "playout/NullAudioDevice.h"
#include "playout/uVelourPlayer4.h"

#include <QTest>

namespace velouredittest {

class VelourEditPlayRun : public VelourEditRun {
protected:
    void SetUp() override
    {
        playout::AudioDevice::setNullOnly(true, true);
        VelourEditRun::SetUp();
    }
    void TearDown() override
    {
        VelourEditRun::TearDown();
        playout::AudioDevice::setNullOnly(false);
    }

    // The window of cart 9001 in the full editor over `seconds` of tone
    // (8000 frames a second), its item telling the same length.
    desk::frmVelourEdit *fullEditor(double seconds = 2)
    {
        desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
        if (!editor)
            return nullptr;
        auto item = std::make_shared<audiostore::HDItem>();
        item->setFileName(toneFile(QStringLiteral("full%1.wav").arg(seconds), seconds));
        item->setLength(float(seconds));
        item->setAudioEnd(float(seconds));
        item->setExtro(float(seconds));
        editor->mclsAudioInformation = item;
        editor->bLoadingInfo = false;
        if (!editor->SetupEditor(0))
            return nullptr;
        waitForSurface(*editor);
        return editor;
    }
    // The window in the preview with `seconds` of tone in its player.
    desk::frmVelourEdit *preview(double seconds = 10)
    {
        desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
        if (!editor)
            return nullptr;
        editor->ctlVelourPlayer->CloseFile();
        if (editor->ctlVelourPlayer->OpenFile(toneFile(QStringLiteral("preview%1.wav").arg(seconds), seconds)) != 0)
            return nullptr;
        editor->setEditorMode(desk::emPreviewPlayer);
        auto item = std::make_shared<audiostore::HDItem>();
        item->setLength(float(seconds));
        item->setAudioEnd(float(seconds));
        editor->mclsAudioInformation = item;
        editor->bLoadingInfo = false;
        return editor;
    }

    static int64_t samples(desk::frmVelourEdit &editor, double seconds)
    {
        return editor.ctlEditor->Cursor().MsToSamples(int64_t(seconds * 1000 + 0.5));
    }
    // Runs the surface's device (output, or input) by `seconds`.
    static void runSurface(desk::frmVelourEdit &editor, bool output, double seconds)
    {
        auto &transport = editor.ctlEditor->transport();
        const auto total = int64_t(seconds * playout::kEngineRate);
        for (int64_t done = 0; done < total;) {
            const int64_t n = std::min<int64_t>(2000, total - done);
            QTest::qWait(15);
            auto *device = static_cast<playout::NullAudioDevice *>(output ? transport.outputDevice()
                                                                          : transport.inputDevice());
            if (!device)
                break;
            device->step(int(n));
            done += n;
        }
        transport.poll();
        QCoreApplication::processEvents();
    }
    // Runs the preview player's device by `seconds` while it plays.
    static void runPlayer(desk::frmVelourEdit &editor, double seconds)
    {
        auto *player = editor.ctlVelourPlayer;
        const int64_t chunk = playout::kEngineRate / 20;
        for (int64_t left = int64_t(seconds * playout::kEngineRate); left > 0; left -= chunk) {
            if (!player->OutputDevice() || player->State() != playout::uVelourPlayer4::vsPlaying)
                return;
            player->WaitBuffered(chunk + playout::kPeriodFrames, 5000);
            static_cast<playout::NullAudioDevice *>(player->OutputDevice())->step(int(std::min(left, chunk)));
            player->ProcessNotifications();
        }
    }
};

} // namespace velouredittest
