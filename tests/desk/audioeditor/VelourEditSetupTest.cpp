// Loading a cart's audio into the editing surface, the zoom commands and
// buttons of the two waveform modes, and the wheel.
#include "VelourEditRun.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/PeakFile.h"
#include "audiostore/RunAudioSettings.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/AudioDevice.h"
#include "waveform/uWaveform.h"

#include <QCheckBox>
#include <QFile>

using namespace velouredittest;

namespace {

class VelourEditSetupTest : public VelourEditRun {
protected:
    void SetUp() override
    {
        playout::AudioDevice::setNullOnly(true, true);
        VelourEditRun::SetUp();
    }
    void TearDown() override
    {
        desk::frmVelourEdit::setFormatChooser({});
        if (const auto settings = storeSettings())
            settings->setAllowMixedFormats(true);
        VelourEditRun::TearDown();
        playout::AudioDevice::setNullOnly(false);
    }
    std::shared_ptr<audiostore::AudioSettings> storeSettings() const
    {
        const auto &settings = desk::programObjects().AudioSettings;
        return settings ? settings->StoreSettings() : nullptr;
    }
    // The window in the full editor over one second of tone (8000 frames).
    desk::frmVelourEdit *fullEditor()
    {
        desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
        if (!editor)
            return nullptr;
        auto item = std::make_shared<audiostore::HDItem>();
        item->setFileName(toneFile(QStringLiteral("second.wav"), 1));
        editor->mclsAudioInformation = item;
        if (!editor->SetupEditor(0))
            return nullptr;
        waitForSurface(*editor);
        return editor;
    }
    static std::vector<bool> zoomStates(const desk::frmVelourEdit &editor)
    {
        std::vector<bool> states;
        for (const auto *button : editor.zoomButtons)
            states.push_back(button->isEnabled());
        return states;
    }
};

} // namespace

TEST_F(VelourEditSetupTest, ACartWithoutAudioOpensAsEmptyAudioInTheStoresFormat)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(storeSettings());
    const auto storeFormat = desk::programObjects().AudioSettings->DefaultAudioFormat();
    int shown = 0;
    bool confirm = false;
    desk::frmVelourEdit::setFormatChooser([&](QWidget *, audiofile::AudioFormat &format) {
        ++shown;
        if (!confirm)
            return false;
        format.setSampleRate(22050);
        format.setChannels(1);
        return true;
    });
    struct Case {
        const char *name;
        bool anyFormat;
        int32_t flags;
        bool confirmed;
        int chooserShown;
        int rate;
        int channels;
    };
    for (const Case &c : {Case{"any format, cancelled", true, 0, false, 1, storeFormat->SampleRate(), storeFormat->Channels()},
                          Case{"any format, chosen", true, 0, true, 1, 22050, 1},
                          Case{"recording", true, 2, true, 0, storeFormat->SampleRate(), storeFormat->Channels()},
                          Case{"store format only", false, 0, true, 0, storeFormat->SampleRate(), storeFormat->Channels()}}) {
        SCOPED_TRACE(c.name);
        storeSettings()->setAllowMixedFormats(c.anyFormat);
        shown = 0;
        confirm = c.confirmed;
        editor->mclsAudioInformation = std::make_shared<audiostore::HDItem>();
        editor->mclsAudioInformation->setFileName(run.root() + QStringLiteral("/none.wav"));
        editor->setEditorMode(desk::emPreviewPlayer);
        ASSERT_TRUE(editor->SetupEditor(c.flags));
        waitForSurface(*editor);
        EXPECT_EQ(shown, c.chooserShown);
        EXPECT_EQ(editor->EditorMode(), desk::emFullEditor);
        EXPECT_EQ(editor->ctlEditor->SampleRate(), c.rate);
        EXPECT_EQ(editor->ctlEditor->ChannelCount(), c.channels);
        EXPECT_FALSE(editor->ctlEditor->isHidden());
        EXPECT_TRUE(editor->pnlAudioEditorCover->isHidden());
    }
}

TEST_F(VelourEditSetupTest, MarkersOnlyWhereTheDetailsMayBeEdited)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    const auto keys = [&] {
        QStringList found;
        auto &markers = editor->ctlEditor->Markers();
        for (int32_t i = 1; i <= markers.Count(); ++i) {
            markers.Select(i);
            found << markers.Key();
        }
        return found;
    };
    auto item = std::make_shared<audiostore::HDItem>();
    item->setFileName(toneFile(QStringLiteral("marked.wav"), 2));
    editor->mclsAudioInformation = item;
    editor->setAllowEditInformation(false);
    ASSERT_TRUE(editor->SetupEditor(0));
    waitForSurface(*editor);
    EXPECT_TRUE(keys().isEmpty());
    editor->setAllowEditInformation(true);
    ASSERT_TRUE(editor->SetupEditor(0));
    waitForSurface(*editor);
    EXPECT_TRUE(keys().contains(QStringLiteral("1")));
    EXPECT_TRUE(keys().contains(QStringLiteral("3")));
    EXPECT_FALSE(keys().contains(QStringLiteral("4"))); // no hook
    EXPECT_TRUE(editor->pnlProgress->isHidden());
}

TEST_F(VelourEditSetupTest, AFileTheSurfaceCannotOpenIsReportedAndLeavesTheMode)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    const QString bad = run.root() + QStringLiteral("/bad.wav");
    ASSERT_TRUE(audiotest::writeBytes(bad, QByteArray(4000, 'x')));
    auto item = std::make_shared<audiostore::HDItem>();
    item->setFileName(bad);
    editor->mclsAudioInformation = item;
    editor->setEditorMode(desk::emPreviewPlayer);
    run.answerer().clear();
    EXPECT_FALSE(editor->SetupEditor(0));
    EXPECT_EQ(editor->EditorMode(), desk::emPreviewPlayer);
    EXPECT_TRUE(editor->ctlEditor->isHidden());
    EXPECT_FALSE(editor->pnlAudioEditorCover->isHidden());
    EXPECT_TRUE(editor->pnlProgress->isHidden());
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("There was a problem opening the Audiofile to edit")));
    // No item at all: nothing happens.
    editor->mclsAudioInformation.reset();
    EXPECT_FALSE(editor->SetupEditor(0));
    editor->mclsAudioInformation = std::make_shared<audiostore::HDItem>();
}

TEST_F(VelourEditSetupTest, ZoomCommandsOnTheSurface)
{
    desk::frmVelourEdit *editor = fullEditor();
    ASSERT_TRUE(editor);
    auto &cursor = editor->ctlEditor->Cursor();
    ASSERT_EQ(cursor.AudioLength(), 8000);
    const auto view = [&] { return std::pair{cursor.ViewStart(), cursor.ViewEnd()}; };
    using View = std::pair<int64_t, int64_t>;

    editor->ctlEditor->ZoomTo(1000, 1100);
    editor->cmdZoomIn_Click();
    EXPECT_EQ(view(), View(1025, 1075));
    editor->ctlEditor->ZoomTo(1000, 1004);
    editor->cmdZoomIn_Click();
    EXPECT_EQ(view(), View(1000, 1004));

    // The selection start out of view: the width is kept, centred on it.
    cursor.select(5000, 6000);
    editor->ctlEditor->ZoomTo(1000, 1100);
    editor->cmdZoomSelectionStart_Click();
    EXPECT_EQ(view(), View(4950, 5050));
    // In view: the middle half around it.
    editor->ctlEditor->ZoomTo(4000, 6000);
    editor->cmdZoomSelectionStart_Click();
    EXPECT_EQ(view(), View(4500, 5500));
    editor->ctlEditor->ZoomTo(4000, 7000);
    editor->cmdZoomSelectionEnd_Click();
    EXPECT_EQ(view(), View(5250, 6750));

    struct Clamp {
        int64_t first, last, heldFirst, heldLast;
    };
    for (const Clamp &c : {Clamp{3000, 2000, 3000, 3000}, Clamp{-5, 99999, 0, 8000}, Clamp{100, 200, 100, 200}}) {
        int64_t first = c.first;
        int64_t last = c.last;
        editor->ClampToAudioLength(first, last);
        EXPECT_EQ(first, c.heldFirst) << c.first;
        EXPECT_EQ(last, c.heldLast) << c.first;
    }
}

TEST_F(VelourEditSetupTest, ZoomButtonsFollowTheModeAndTheView)
{
    makeToneCart(QStringLiteral("9020"), 3);
    desk::frmVelourEdit *editor = open(QStringLiteral("9020"));
    ASSERT_TRUE(editor);
    // Zoom In, Zoom Out, Selection Start, Selection, Selection End, Full.
    using States = std::vector<bool>;
    editor->setEditorMode(desk::emPreviewPlayer);
    editor->UpdateZoomButtons();
    EXPECT_EQ(zoomStates(*editor), States(6, false));

    editor->mclsAudioInformation = store()->GetHDItem(QStringLiteral("9020"));
    editor->hovScanAudio_Click();
    ASSERT_EQ(editor->EditorMode(), desk::emWaveformView);
    editor->cmdZoomFull_Click();
    editor->UpdateZoomButtons();
    EXPECT_EQ(zoomStates(*editor), (States{true, false, true, false, false, false}));
    // The wheel zooms the waveform out (down) and in (up).
    editor->ctlWaveForm->ZoomIn();
    const int32_t zoomed = editor->ctlWaveForm->ViewWidth();
    editor->UpdateZoomButtons();
    EXPECT_EQ(zoomStates(*editor), (States{true, true, true, false, false, true}));
    editor->HWndGrab1_MouseWheel(-1);
    EXPECT_GT(editor->ctlWaveForm->ViewWidth(), zoomed);

    ASSERT_TRUE(editor->SetupEditor(0));
    waitForSurface(*editor);
    editor->UpdateZoomButtons();
    EXPECT_EQ(zoomStates(*editor), (States{true, false, true, false, true, false}));
    editor->ctlEditor->Cursor().select(100, 900);
    editor->ctlEditor->ZoomTo(0, 4000);
    editor->UpdateZoomButtons();
    EXPECT_EQ(zoomStates(*editor), States(6, true));
    // Outside the waveform view the wheel does nothing.
    const int32_t width = editor->ctlWaveForm->ViewWidth();
    editor->HWndGrab1_MouseWheel(-1);
    editor->HWndGrab1_MouseWheel(1);
    EXPECT_EQ(editor->ctlWaveForm->ViewWidth(), width);
    EXPECT_EQ(editor->ctlEditor->Cursor().ViewEnd(), 4000);
}
