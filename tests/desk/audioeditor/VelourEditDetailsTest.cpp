// Showing a cart's details: each item value in its control, and the audio in
// the display mode asked for.
#include "VelourEditRun.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/PeakFile.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/AudioDevice.h"
#include "waveform/uWaveform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace velouredittest;

namespace {

// Fixture for both tests below. The settings a test changes (null audio device, full-editor
// preference, peak files) are put back in TearDown and not just in the test body, because a
// failing ASSERT leaves the body early.
class VelourEditDetailsTest : public VelourEditRun {
protected:
    void SetUp() override
    {
        // Set before the base SetUp and lifted after the base TearDown, so the null device covers
        // everything the base class does in between.
        playout::AudioDevice::setNullOnly(true, true);
        VelourEditRun::SetUp();
    }
    void TearDown() override
    {
        // An invalid QVariant takes the place of the true that the corrupt-file test stores. This
        // and the peak file setting are put back while the base class still holds the user and the
        // store, hence before its TearDown.
        if (const auto user = desk::loggedOnUser())
            user->Preferences().SetValue(QStringLiteral("OpenInFullEditor"), QVariant());
        if (store() && store()->DarirarerSettings())
            store()->DarirarerSettings()->setUsePeakFiles(true);
        VelourEditRun::TearDown();
        playout::AudioDevice::setNullOnly(false);
    }
    // The item shown in a freshly cleared window, in the preview.
    void show(desk::frmVelourEdit &editor, const std::function<void(audiostore::HDItem &)> &arrange)
    {
        // The window is shared by all cases of a test, so what the previous case put in the
        // controls has to go first.
        editor.ClearDetails(6);
        auto item = std::make_shared<audiostore::HDItem>();
        // Length, audio end and extro all start at 200 seconds. They are set before arrange runs,
        // so a case can override them, as "no duration" does with -1.
        item->setLength(200);
        item->setAudioEnd(200);
        item->setExtro(200);
        arrange(*item);
        // The item must be in place before DisplayDetails, which takes no item of its own and
        // shows the one the window holds.
        editor.mclsAudioInformation = item;
        editor.DisplayDetails(1);
    }
};

} // namespace

// Table test on one window: each case arranges a fresh item through show() and then reads the
// controls. After the table come two checks that need a different set-up, the missing command
// object and standalone mode.
TEST_F(VelourEditDetailsTest, EachValueOfTheItemInItsControl)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    using Item = audiostore::HDItem;
    using Window = desk::frmVelourEdit;
    struct Case {
        const char *name;
        std::function<void(Item &)> arrange;
        std::function<void(Window &)> check;
    };
    const std::vector<Case> cases = {
        {"no loop", [](Item &) {},
         [](Window &w) {
             EXPECT_FALSE(w.chkLoop->isChecked());
             EXPECT_TRUE(w.chkMaxLoop->isChecked());
             // The count box proposes 10 with its limit ticked even though the item has no loop.
             EXPECT_EQ(w.txtMaxLoop->text(), QStringLiteral("10"));
             EXPECT_FALSE(w.chkLoopJump->isChecked());
             EXPECT_FALSE(w.mtxtLoopStart->isEnabled());
         }},
        {"loop without a count, waiting for its end",
         [](Item &i) {
             i.setLoopStart(5);
             i.setLoopEnd(9);
             // A count of 0 means no limit: the limit box is unticked, and the text falls back to
             // 10 instead of showing 0.
             i.setLoopCount(0);
             // Waiting for the end and jumping out are opposites on one check box. Set here, it
             // leaves chkLoopJump unticked; the next case does not set it and finds the box
             // ticked.
             i.setLoopWaitForEnd(true);
         },
         [](Window &w) {
             EXPECT_TRUE(w.chkLoop->isChecked());
             EXPECT_FALSE(w.chkMaxLoop->isChecked());
             EXPECT_EQ(w.txtMaxLoop->text(), QStringLiteral("10"));
             EXPECT_FALSE(w.chkLoopJump->isChecked());
             EXPECT_TRUE(w.mtxtLoopStart->isEnabled());
         }},
        {"loop three times, jumping out",
         [](Item &i) {
             i.setLoopStart(5);
             i.setLoopEnd(9);
             i.setLoopCount(3);
         },
         [](Window &w) {
             EXPECT_TRUE(w.chkMaxLoop->isChecked());
             EXPECT_EQ(w.txtMaxLoop->text(), QStringLiteral("3"));
             EXPECT_TRUE(w.chkLoopJump->isChecked());
         }},
        {"command names",
         [](Item &i) {
             // A name of blanks counts as no command, and blanks around a real name are trimmed,
             // so "  ID1 " selects "ID1".
             i.LinkedCommand(1)->setCommandName(QStringLiteral("   "));
             i.ExtroCommand(1)->setCommandName(QStringLiteral("  ID1 "));
         },
         [](Window &w) {
             EXPECT_EQ(w.comboASCommand->currentText(), QStringLiteral("<No Command>"));
             EXPECT_EQ(w.comboEXCommand->currentText(), QStringLiteral("ID1"));
             EXPECT_EQ(w.comboISCommand->currentText(), QStringLiteral("<No Command>"));
         }},
        {"copyright code s", [](Item &i) { i.setCopyrightCode(QStringLiteral("s")); },
         [](Window &w) {
             // The lower-case code still finds the entry that begins with a capital S.
             EXPECT_EQ(w.listCopyrightCode->currentText(), QStringLiteral("S - Station Ident"));
             EXPECT_TRUE(w.chkCopyrightCode->isChecked());
         }},
        {"copyright code X", [](Item &i) { i.setCopyrightCode(QStringLiteral("X")); },
         [](Window &w) {
             // X selects the first entry, yet the box stays ticked because the item does carry a
             // code.
             EXPECT_EQ(w.listCopyrightCode->currentIndex(), 0);
             EXPECT_TRUE(w.chkCopyrightCode->isChecked());
         }},
        {"durations from the audio",
         [](Item &i) {
             // The total follows the audio end, not the length: 185.4 seconds is 3 minutes 5 with
             // the fraction dropped, while the length of 200 would read 00:03:20.
             i.setAudioEnd(185.4f);
             // 95 seconds reads 00:01:35. Because the item has a music duration of its own that
             // box is ticked, whereas the total, taken from the audio, is not.
             i.setAltMusicDuration(95);
         },
         [](Window &w) {
             EXPECT_FALSE(w.chkCopyrightTotalDuration->isChecked());
             EXPECT_EQ(w.mtxtCopyrightTotalDuration->text(), QStringLiteral("00:03:05"));
             EXPECT_TRUE(w.chkCopyrightMusicDuration->isChecked());
             EXPECT_EQ(w.mtxtCopyrightMusicDuration->text(), QStringLiteral("00:01:35"));
         }},
        {"no duration",
         [](Item &i) {
             // With both length and audio end at -1 the text must be zero, not a negative time.
             i.setLength(-1);
             i.setAudioEnd(-1);
         },
         [](Window &w) { EXPECT_EQ(w.mtxtCopyrightTotalDuration->text(), QStringLiteral("00:00:00")); }},
        {"hardware lines and types",
         [](Item &i) {
             i.IntroStartCommand(1)->setHardwareLine(250);
             // Types outside the list are held to an entry: 9 shows as "Pulse" and -3 as "Clear".
             i.IntroStartCommand(1)->setHardwareType(9);
             i.ExtroCommand(1)->setHardwareType(-3);
         },
         [](Window &w) {
             EXPECT_EQ(w.comboIntroStartHWLine->currentText(), QStringLiteral("250"));
             EXPECT_EQ(w.comboIntroStartHWType->currentText(), QStringLiteral("Pulse"));
             EXPECT_TRUE(w.comboIntroStartHWType->isEnabled());
             EXPECT_EQ(w.comboExtroHWType->currentText(), QStringLiteral("Clear"));
             // No line was set on this command, so its box stands on the first entry.
             EXPECT_EQ(w.comboExtroHWLine->currentIndex(), 0);
         }},
        {"texts and kill date",
         [](Item &i) {
             i.setTitle(QStringLiteral("Harbour fire"));
             // Unlike command names, notes are shown as stored, blanks included.
             i.setNotes(QStringLiteral("   "));
             i.setPerformer(QStringLiteral("Sarah Quayle"));
             i.setCustomField(2, QStringLiteral("Morning desk"));
             // The day count has its day 0 at 30 December 1899. 45658 is 1 January 2025, and 31 +
             // 28 = 59 days more give 1 March, a Saturday.
             i.setKillDate(45717); // 2025-03-01
             i.setEndType(8);
         },
         [](Window &w) {
             EXPECT_EQ(w.txtDescription[1]->text(), QStringLiteral("Harbour fire"));
             EXPECT_EQ(w.txtNotes->toPlainText(), QStringLiteral("   "));
             EXPECT_EQ(w.txtPerformer->text(), QStringLiteral("Sarah Quayle"));
             EXPECT_EQ(w.txtCustomField[2]->text(), QStringLiteral("Morning desk"));
             EXPECT_TRUE(w.chkKillDate->isChecked());
             EXPECT_EQ(w.txtKillDate->text(), QStringLiteral("01 March 2025"));
             EXPECT_EQ(w.lblKillDay->text(), QStringLiteral("Saturday"));
             EXPECT_EQ(w.imgComboEndType->currentText(), QStringLiteral("Slow Fade"));
             EXPECT_EQ(w.lblOriginalFileName->text(), QStringLiteral("Original Source: n/a"));
             // Just the prefix is compared, since this item sets no audio format.
             EXPECT_TRUE(w.lblAudioFormat->text().startsWith(QStringLiteral("Audio Format: ")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        show(*editor, c.arrange);
        c.check(*editor);
        // Filling the controls must not pass for typing by the user: the loading flag is down
        // again afterwards and the item does not count as edited.
        EXPECT_FALSE(editor->bLoadingInfo);
        EXPECT_FALSE(editor->bEdited);
    }

    // A command object that is not there: "<N/A>" and "Clear".
    editor->comboHookEndHWLine->setCurrentIndex(-1);
    // Both boxes are first moved off the expected index 0, so the result can only come from the
    // call below.
    editor->comboHookEndHWType->setCurrentIndex(2);
    editor->SelectHardwareType(nullptr, editor->comboHookEndHWLine, editor->comboHookEndHWType);
    EXPECT_EQ(editor->comboHookEndHWLine->currentIndex(), 0);
    EXPECT_EQ(editor->comboHookEndHWType->currentIndex(), 0);

    // A plain file carries its content type's name: "music" finds "Music".
    editor->setStandaloneMode(true);
    show(*editor, [](Item &i) { i.setContentTypeName(QStringLiteral("music")); });
    // An entry's text has parts separated by bars; the name is the first of them, trimmed.
    EXPECT_EQ(editor->comboContentType->currentText().section(QLatin1Char('|'), 0, 0).trimmed(),
              QStringLiteral("Music"));
    // A longer name finds the entry whose name it contains, again without regard to case.
    show(*editor, [](Item &i) { i.setContentTypeName(QStringLiteral("ADVERT COMMERCIAL SPOT")); });
    EXPECT_EQ(editor->comboContentType->currentText().section(QLatin1Char('|'), 0, 0).trimmed(),
              QStringLiteral("Commercial"));
    editor->setStandaloneMode(false);
}

// Walks one cart through the mode argument of OpenHDItem: 1 asks for the preview, 2 for the
// waveform, 0 names neither. The steps build on each other, since the peak file made by the second
// is on disk for the third.
TEST_F(VelourEditDetailsTest, TheAudioOpensInTheModeAskedFor)
{
    makeToneCart(QStringLiteral("9030"), 3, [](audiostore::HDItem &item) { item.setTitle(QStringLiteral("Tone")); });
    desk::frmVelourEdit *editor = open(QStringLiteral("9030"));
    ASSERT_TRUE(editor);
    const QString file = store()->GetHDItem(QStringLiteral("9030"))->FileName();
    const QString peaks = audiostore::PeakFile::PeakFileName(file);

    // The preview asked for, no peak file: no waveform, the scan offered.
    QFile::remove(peaks);
    ASSERT_TRUE(editor->OpenHDItem(QStringLiteral("9030"), 1, false));
    EXPECT_EQ(editor->EditorMode(), desk::emPreviewPlayer);
    EXPECT_FALSE(editor->fraNoWaveform->isHidden());
    EXPECT_FALSE(editor->hovScanAudio->isHidden());
    EXPECT_TRUE(editor->ctlWaveForm->isHidden());
    // Opening the preview must not build the peak data by itself; the user starts that with the
    // scan button.
    EXPECT_FALSE(QFile::exists(peaks));

    // The waveform asked for: the peak data is built and shown.
    ASSERT_TRUE(editor->OpenHDItem(QStringLiteral("9030"), 2, false));
    EXPECT_EQ(editor->EditorMode(), desk::emWaveformView);
    EXPECT_FALSE(editor->ctlWaveForm->isHidden());
    EXPECT_FALSE(editor->hovRefreshWaveform->isHidden());
    EXPECT_TRUE(editor->hovScanAudio->isHidden());
    EXPECT_TRUE(QFile::exists(peaks));
    EXPECT_EQ(editor->txtDescription[1]->text(), QStringLiteral("Tone"));

    // A store without peak files stays in the preview.
    store()->DarirarerSettings()->setUsePeakFiles(false);
    // The waveform is asked for and its peak file exists, but the store's setting wins. The scan
    // is not offered either, as there would be no use for its result.
    ASSERT_TRUE(editor->OpenHDItem(QStringLiteral("9030"), 2, false));
    EXPECT_EQ(editor->EditorMode(), desk::emPreviewPlayer);
    EXPECT_TRUE(editor->ctlWaveForm->isHidden());
    EXPECT_TRUE(editor->hovScanAudio->isHidden());
    store()->DarirarerSettings()->setUsePeakFiles(true);

    // The user's full editor and a corrupt file: the warning, then an
    // empty panel.
    desk::loggedOnUser()->Preferences().SetValue(QStringLiteral("OpenInFullEditor"), true);
    // 4000 bytes of the letter x replace the tone, so the cart still exists while its file no
    // longer holds readable audio.
    ASSERT_TRUE(audiotest::writeBytes(file, QByteArray(4000, 'x')));
    // Drops the prompts gathered so far, so the message found below belongs to this opening.
    run.answerer().clear();
    // The call still returns true for a corrupt file; the failure shows in the prompt and in the
    // emptied panel.
    EXPECT_TRUE(editor->OpenHDItem(QStringLiteral("9030"), 0, false));
    EXPECT_TRUE(prompts().contains(
        QStringLiteral("The audio file could not be opened because it is corrupt or in an unsupported format")));
    EXPECT_TRUE(editor->txtDescription[1]->text().isEmpty());
    EXPECT_TRUE(editor->EditHDRef.isEmpty());
    EXPECT_FALSE(editor->bLoadingInfo);
    // Lets the surface finish its work before TearDown takes the window away.
    waitForSurface(*editor);
}
