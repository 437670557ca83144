#pragma once
// The editor window over a real cart of tone, in the preview or the full
// editor, with a players engine of three test players that the test loads,
// and the input box answered by the test.
#include "VelourEditPlayRun.h"

#include "TestPlayers.h"

#include "../../common/widgets/WindowDriver.h"

#include "players/AudioPlayer_FN.h"

#include "audiostore/HDItem.h"
#include "widgets/windows/frmGoodInputBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace velouredittest {

class VelourEditCartRun : public VelourEditPlayRun {
protected:
    void SetUp() override
    {
        VelourEditPlayRun::SetUp();
        if (HasFatalFailure())
            return;
        AudioPlayer_FN::setPlayersMaker([this] {
            players = std::make_shared<playerstest::TestPlayers>(3, false);
            return players;
        });
        AudioPlayer_FN::TerminateAudio();
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    }
    void TearDown() override
    {
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker({});
        VelourEditPlayRun::TearDown();
    }

    // Cart `cart` of two seconds of tone, titled, open in the window in
    // `mode`; its file in `wav`.
    desk::frmVelourEdit *openCart(const QString &cart, int mode = desk::emPreviewPlayer, double seconds = 2)
    {
        makeToneCart(cart, seconds, [](audiostore::HDItem &item) { item.setTitle(QStringLiteral("Tone")); });
        desk::frmVelourEdit *editor = open(cart);
        if (!editor || !editor->OpenHDItem(cart, mode, false)) {
            ADD_FAILURE() << "cart " << cart.toStdString() << " did not open: " << prompts().join('|').toStdString();
            return nullptr;
        }
        waitForSurface(*editor);
        wav = editor->mclsAudioInformation->FileName();
        run.answerer().clear();
        return editor;
    }

    // Answers the next input box with `typed` (or cancels it); what it
    // proposed lands in `proposal`.
    void answerInput(const QString &typed, bool cancel = false)
    {
        testwindows::whenShown<ql::frmGoodInputBox>([this, typed, cancel](ql::frmGoodInputBox *box) {
            proposal = box->Text1->text();
            box->Text1->setText(typed);
            (cancel ? box->cmdCancel : box->cmdOK)->click();
        });
    }

    std::shared_ptr<playerstest::TestPlayers> players;
    QString wav;
    QString proposal;
};

} // namespace velouredittest
