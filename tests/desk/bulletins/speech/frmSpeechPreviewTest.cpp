// The speech preview inside a main window run, headless, with a renderer
// that says the text as a second of tone and the streaming player on a
// stepped null device: its voices, the rate left to the renderer until the
// person moves it, Preview and Stop in turn, and closing while it plays.
#include "bulletins/frmSpeechPreview.h"

#include "SpeechTestRenderer.h"

#include "../../main/KelvaneRun.h"

#include "bulletins/cNewsSpeech.h"

#include "playout/AudioDevice.h"
#include "playout/NullAudioDevice.h"
#include "playout/uVelourPlayer4.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

using desk::frmSpeechPreview;

namespace {

class frmSpeechPreviewTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        playout::AudioDevice::setNullOnly(true, true);
    }
    void TearDown() override
    {
        playout::AudioDevice::setNullOnly(false);
        KelvaneRunTest::TearDown();
    }
    // Runs the player's device on by `frames`, handling its notices.
    static void step(playout::uVelourPlayer4 &player, int64_t frames)
    {
        while (frames > 0 && player.OutputDevice()) {
            const int64_t count = std::min<int64_t>(frames, 11025);
            player.WaitBuffered(count + playout::kPeriodFrames, 5000);
            static_cast<playout::NullAudioDevice *>(player.OutputDevice())->step(int(count));
            player.ProcessNotifications();
            frames -= count;
        }
    }
    static bool previewShown(const frmSpeechPreview &d) { return !d.cmdPreview->isHidden() && d.cmdStop->isHidden(); }
    static bool stopShown(const frmSpeechPreview &d) { return d.cmdPreview->isHidden() && !d.cmdStop->isHidden(); }
};

TEST_F(frmSpeechPreviewTest, ListsTheVoicesAndChoosesTheFirst)
{
    {
        speechtest::ToneRenderers renderers;
        auto *dialog = new frmSpeechPreview(run.window.get());
        EXPECT_EQ(dialog->windowTitle(), "Speech Preview");
        EXPECT_EQ(dialog->comboVoice->count(), 3);
        EXPECT_EQ(dialog->comboVoice->currentText(), "Voice A");
        EXPECT_EQ(dialog->Speech().SpeechRenderer()->VoiceName(), "Voice A");
        dialog->comboVoice->setCurrentIndex(2);
        dialog->comboVoice_Click();
        EXPECT_EQ(dialog->Speech().SpeechRenderer()->VoiceName(), "voice b");
        // The slider starts at 0 without touching the renderer's rate.
        EXPECT_EQ(dialog->sldRate->value(), 0);
        EXPECT_EQ(dialog->Speech().SpeechRenderer()->Rate(), 3);
        dialog->sldRate->setValue(-7);
        EXPECT_EQ(dialog->Speech().SpeechRenderer()->Rate(), -7);
        dialog->Unload(desk::vbFormCode);
    }
    {
        // Listed by their names, the first of them chosen.
        speechtest::ToneRenderers engine(QStringList{"Welsh", "Chuvash", "danish"});
        auto *dialog = new frmSpeechPreview(run.window.get());
        QStringList shown;
        for (int index = 0; index < dialog->comboVoice->count(); ++index)
            shown << dialog->comboVoice->itemText(index);
        EXPECT_EQ(shown, (QStringList{"Chuvash", "danish", "Welsh"}));
        EXPECT_EQ(dialog->Speech().SpeechRenderer()->VoiceName(), "Chuvash");
        dialog->Unload(desk::vbFormCode);
    }
    speechtest::ToneRenderers none(QStringList{});
    auto *dialog = new frmSpeechPreview(run.window.get());
    EXPECT_EQ(dialog->comboVoice->count(), 0);
    EXPECT_EQ(dialog->comboVoice->currentIndex(), -1);
    dialog->Unload(desk::vbFormCode);
}

// Preview speaks the text into the private preview file and plays it with
// Stop shown; the end of play shows Preview again; Stop does the same at
// once.
TEST_F(frmSpeechPreviewTest, PreviewPlaysAndTheEndShowsPreviewAgain)
{
    speechtest::ToneRenderers renderers;
    auto *dialog = new frmSpeechPreview(run.window.get());
    const QString file = dialog->PreviewFile();
    ASSERT_FALSE(file.isEmpty());
    const QString folder = QFileInfo(file).absolutePath();
    const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther |
                        QFile::ExeGroup | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(folder) & others, QFile::Permissions());
    dialog->setPreviewText("The harbour wall will be rebuilt.");
    EXPECT_TRUE(previewShown(*dialog));

    dialog->cmdPreview->click();
    EXPECT_EQ(renderers.log->texts(), QStringList{"The harbour wall will be rebuilt."});
    EXPECT_TRUE(stopShown(*dialog));
    EXPECT_TRUE(dialog->cmdPreview->isEnabled());
    EXPECT_EQ(dialog->vlPlayer->State(), playout::uVelourPlayer4::vsPlaying);
    step(*dialog->vlPlayer, 44100 + 4096);
    EXPECT_TRUE(previewShown(*dialog));

    dialog->cmdPreview->click();
    EXPECT_EQ(renderers.log->said.size(), 2);
    EXPECT_EQ(dialog->vlPlayer->State(), playout::uVelourPlayer4::vsPlaying);
    dialog->cmdStop->click();
    EXPECT_TRUE(previewShown(*dialog));
    EXPECT_NE(dialog->vlPlayer->State(), playout::uVelourPlayer4::vsPlaying);
    dialog->Unload(desk::vbFormCode);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Closing while a preview plays stops the player and lets go of the file
// before the file is deleted; a failed render leaves the dialog idle.
TEST_F(frmSpeechPreviewTest, ClosingStopsThePlayerBeforeTheFileGoes)
{
    speechtest::ToneRenderers renderers;
    auto *dialog = new frmSpeechPreview(run.window.get());
    const QString file = dialog->PreviewFile();
    dialog->setPreviewText("UNSPEAKABLE");
    dialog->cmdPreview->click();
    EXPECT_TRUE(previewShown(*dialog));

    dialog->setPreviewText("Weather next.");
    dialog->cmdPreview->click();
    ASSERT_EQ(dialog->vlPlayer->State(), playout::uVelourPlayer4::vsPlaying);
    QList<bool> fileThereWhenStopped;
    QObject::connect(dialog->vlPlayer, &playout::uVelourPlayer4::StateChanged,
                     [&](int32_t) { fileThereWhenStopped << QFile::exists(file); });
    QObject::connect(dialog->vlPlayer, &playout::uVelourPlayer4::Unloaded,
                     [&] { fileThereWhenStopped << QFile::exists(file); });
    dialog->Unload(desk::vbFormCode);
    ASSERT_FALSE(fileThereWhenStopped.isEmpty());
    EXPECT_FALSE(fileThereWhenStopped.contains(false));
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
