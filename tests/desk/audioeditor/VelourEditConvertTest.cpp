// Rewriting a cart's whole audio file from the editor window: converting it
// to another format and RMS-normalising it. The cart leaves every player and
// the window first; the new file takes the old one's place only when it is
// whole, and any failure leaves the cart with its old file and no
// temporary file behind.
#include "VelourEditRun.h"

#include "TestPlayers.h"
#include "transform/TransformDriver.h"

#include "frmMain/NewAudioTasks.h"
#include "players/AudioPlayer_FN.h"

#include "audio/AudioFixtures.h"
#include "audiofile/AudioFile.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/RunAudioSettings.h"
#include "playout/AudioDevice.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QToolBar>
#include <cmath>

using namespace velouredittest;
using playerstest::TestPlayers;

namespace {

// Opens a cart made from a generated tone, runs ConvertCartAudioFormat or RMSNormaliseCart on it,
// and then looks at the disk, the stored item, the test players and the window. openCart sets the
// store up, loads the cart and notes the file's path, its bytes and the folder's listing;
// expectUntouched compares against those notes, so they must be taken after the last deliberate
// change to the folder. The format chooser, the transform dialog and the file replacement are
// answered by hooks, so no test waits for a user.
const QString kMp3 = QStringLiteral("type=4;rate=44100;channels=2;kbps=128");

// Holds the cart number, the players and the snapshot that the checks compare with. Tests that
// open several carts change the number between cases, so that each case starts from a cart no
// earlier one has converted.
class VelourEditConvertTest : public VelourEditRun {
protected:
    void SetUp() override
    {
        // Set before the base set-up and the players, so that nothing below opens a real sound
        // device.
        playout::AudioDevice::setNullOnly(true, true);
        VelourEditRun::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be looked for here before going on.
        if (HasFatalFailure())
            return;
        // The maker is in place before InitialiseAudio, which is what calls it; until then the
        // players pointer is null. Keeping the shared pointer lets the tests set and read the very
        // players the program uses.
        AudioPlayer_FN::setPlayersMaker([this] {
            players = std::make_shared<TestPlayers>(3, false);
            return players;
        });
        // Ends any audio already running, so that the call below builds its players through the
        // new maker.
        AudioPlayer_FN::TerminateAudio();
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
        desk::frmVelourEdit::setFormatChooser([this](QWidget *, audiofile::AudioFormat &format) {
            ++chooserShown;
            // An empty key plays the user who cancels the chooser; any other key is the format
            // picked.
            if (chosen.isEmpty())
                return false;
            format.setFormatKey(chosen);
            return true;
        });
    }
    void TearDown() override
    {
        // The maker and the chooser capture this fixture, so the hooks are taken out before it is
        // destroyed. Audio is terminated while the maker is still set, and the null device is
        // given up last, after the base has closed its windows and store.
        desk::NewAudioTasks::setFileReplacer({});
        desk::frmVelourEdit::setFormatChooser({});
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker({});
        VelourEditRun::TearDown();
        playout::AudioDevice::setNullOnly(false);
    }

    audiostore::AudioSettings &profile() { return *desk::programObjects().AudioSettings->StoreSettings(); }
    // The assertions leave this helper alone, so a failure here is recorded but the calling test
    // runs on. With anyFormat false the store takes its own format and no chooser is shown.
    void setStoreFormat(const QString &key, bool anyFormat)
    {
        audiofile::AudioFormat format;
        ASSERT_TRUE(format.setFormatKey(key));
        ASSERT_TRUE(profile().setDarirarerFormat(format));
        ASSERT_TRUE(profile().setAllowMixedFormats(anyFormat));
    }

    // The cart of a 2 s tone of 2 kHz (where loudness is the plain RMS level;
    // 8000 Hz mono WAV, imported into a store of WAV carts that takes other
    // formats) in the window, in `mode`, loaded in players 1 and 2.
    desk::frmVelourEdit *openCart(int mode = desk::emFullEditor)
    {
        // This resets the store on each call, so a test that wants another store format must set
        // it after openCart, not before.
        setStoreFormat(QStringLiteral("type=2;rate=44100;channels=2;bits=16;tag=1"), true);
        audiotest::Tone tone;
        tone.sampleRate = 8000;
        tone.channels = 1;
        // 16000 frames at 8000 a second make the 2 seconds that the length check relies on.
        tone.frames = 16000;
        tone.frequency = 2000;
        const QString made = run.root() + QStringLiteral("/tone-%1.wav").arg(cart);
        // ASSERT macros need a void function, so failures are added by hand and null is returned;
        // callers assert on the pointer.
        if (!audiotest::writeWav(made, tone) || !store()->ImportAudioFile(cart, made, audiostore::kImportNewAudio)) {
            ADD_FAILURE() << "cart " << cart.toStdString() << " not made";
            return nullptr;
        }
        auto item = store()->GetHDItem(cart);
        item->setTitle(QStringLiteral("Tone"));
        EXPECT_EQ(store()->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK);
        desk::frmVelourEdit *editor = open(cart);
        if (!editor || !editor->OpenHDItem(cart, mode, false)) {
            ADD_FAILURE() << "cart " << cart.toStdString() << " did not open: " << prompts().join('|').toStdString();
            return nullptr;
        }
        waitForSurface(*editor);
        // Players 1 and 2 hold the cart and player 3 is left empty as the control. The closed
        // counts are zeroed last, so that what they show afterwards comes from the command under
        // test.
        for (int n : {1, 2, 3}) {
            players->player(n).cart = n < 3 ? cart : QString();
            players->player(n).closed = 0;
        }
        // The snapshot is taken once the surface has finished loading. Prompts raised while
        // opening are dropped as well, so a test counts those of its own command.
        wav = editor->mclsAudioInformation->FileName();
        folder = QFileInfo(wav).absolutePath();
        bytes = audiotest::readBytes(wav);
        filesBefore = files();
        run.answerer().clear();
        return editor;
    }
    // Hidden files are listed too, so a leftover temporary file shows up even if it is hidden.
    // Sorting by name makes two listings comparable.
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    std::shared_ptr<audiostore::HDItem> stored() { return store()->GetHDItem(cart, audiostore::kLoadEverything); }
    // The cart is as it was: its file, its item, every player.
    void expectUntouched(desk::frmVelourEdit &editor, const char *name)
    {
        EXPECT_EQ(audiotest::readBytes(wav), bytes) << name;
        EXPECT_EQ(stored()->FileName(), wav) << name;
        EXPECT_EQ(files(), filesBefore) << name << ": no temporary file stays";
        EXPECT_TRUE(editor.isEnabled()) << name;
        for (int n : {1, 2})
            EXPECT_EQ(players->player(n).closed, 0) << name;
    }

    QString cart = QStringLiteral("9301");
    std::shared_ptr<TestPlayers> players;
    int chooserShown = 0;
    QString chosen;
    QString wav, folder;
    QByteArray bytes;
    QStringList filesBefore;
};

// Gives -1 when the file does not open, a level outside what a real file can have, so the
// comparisons with an expected level fail.
double rmsOfFile(const QString &path)
{
    audiofile::AudioFile file;
    if (file.Open(path) != 0)
        return -1;
    return audiotest::rmsPercent(file.ReadSamples(file.LengthInSamples()));
}

} // namespace

TEST_F(VelourEditConvertTest, AWavCartBecomesAnMp3OfTheSameNameOutOfEveryPlayer)
{
    struct Case {
        const char *name;
        bool anyFormat;
        QString chosen;
        int chooserShown;
    };
    // The two rows reach MP3 by different ways: in the first the store itself is set to it, in the
    // second the store stays on WAV and the chooser supplies the key.
    const Case cases[] = {
        {"other formats off: the store's format, no chooser", false, {}, 0},
        {"other formats on: the chosen format", true, kMp3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        desk::frmVelourEdit *editor = openCart();
        ASSERT_TRUE(editor);
        setStoreFormat(c.anyFormat ? QStringLiteral("type=2;rate=44100;channels=2;bits=16;tag=1") : kMp3, c.anyFormat);
        chosen = c.chosen;
        chooserShown = 0;
        const QString mp3 = wav.left(wav.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".mp3");

        EXPECT_TRUE(editor->ConvertCartAudioFormat());
        EXPECT_EQ(chooserShown, c.chooserShown);
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
        for (int n : {1, 2})
            EXPECT_EQ(players->player(n).closed, 1) << "player " << n;
        EXPECT_EQ(players->player(3).closed, 0);
        EXPECT_FALSE(QFileInfo::exists(wav));
        // The expected listing is the old one with a single name exchanged, so a leftover WAV or
        // an extra file fails the check. It is sorted again because the new extension can change
        // the order.
        QStringList expected = filesBefore;
        expected.replaceInStrings(QFileInfo(wav).fileName(), QFileInfo(mp3).fileName());
        expected.sort();
        EXPECT_EQ(files(), expected);
        const auto item = stored();
        EXPECT_EQ(item->FileName(), mp3);
        EXPECT_EQ(item->FileType(), int32_t(audiofile::aftMP3));
        EXPECT_EQ(item->AudioFormat()->FormatKey(), kMp3);
        // The tolerance leaves room for the padding that MP3 encoding adds at the ends.
        EXPECT_NEAR(item->Length(), 2.0, 0.1) << "the length and timing stay";
        // 35.4 per cent is the RMS level of a sine at half of full scale, 50 / 1.414. Silence or a
        // file cut short by much would fall outside the 3 points allowed for a lossy copy.
        EXPECT_NEAR(rmsOfFile(mp3), 35.4, 3.0) << "the tone, whole";
        EXPECT_EQ(editor->mclsAudioInformation->FileName(), mp3);
        EXPECT_EQ(editor->EditorMode(), desk::emFullEditor) << "opened again as before";
        EXPECT_TRUE(editor->isEnabled());
        waitForSurface(*editor);
        editor->HideMe();
        // Cart 9301 is an MP3 by now, so the second row starts on a fresh WAV cart.
        cart = QStringLiteral("9302");
    }
}

TEST_F(VelourEditConvertTest, NothingIsTouchedWhenTheCommandEndsEarly)
{
    const QString already = QStringLiteral("The file is already in the format '");
    const QString saveFirst = QStringLiteral("The Cart must be saved before the format of the audio can be changed.\n\n"
                                             "Is it OK to save now?");
    struct Case {
        const char *name;
        bool anyFormat;
        bool storeHoldsCartFormat;
        bool unsaved;
        QString prompt;
    };
    // Each row stops the command at a different point: the format comparison, the chooser, and the
    // question about unsaved details. The cancelled chooser gives no prompt.
    const Case cases[] = {
        {"already in the store's format", false, true, false, already},
        {"the chooser cancelled", true, false, false, {}},
        {"unsaved details, No to saving", false, false, true, saveFirst},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        desk::frmVelourEdit *editor = openCart(desk::emPreviewPlayer);
        ASSERT_TRUE(editor);
        setStoreFormat(kMp3, c.anyFormat);
        const QString cartFormat = editor->mclsAudioInformation->AudioFormat()->FormatKey();
        // Replaces the MP3 format set above with the cart's own, so there is nothing left to
        // convert.
        if (c.storeHoldsCartFormat)
            setStoreFormat(cartFormat, false);
        if (c.unsaved) {
            editor->SetTextEdited();
            // The answer is queued before the command runs, because the question comes up inside
            // the call.
            run.answerer().answer(int(services::vbNo));
        }
        EXPECT_FALSE(editor->ConvertCartAudioFormat());
        const QStringList shown = prompts();
        // Fatal on purpose: the lines below read shown[0], which exists if the count is right.
        ASSERT_EQ(shown.size(), c.prompt.isEmpty() ? 0 : 1);
        if (!c.prompt.isEmpty()) {
            EXPECT_TRUE(shown[0].startsWith(c.prompt)) << shown[0].toStdString();
        }
        if (c.storeHoldsCartFormat) {
            audiofile::AudioFormat format;
            format.setFormatKey(cartFormat);
            EXPECT_EQ(shown[0], already + format.Description() + QStringLiteral("' so does not need to be converted"));
        }
        expectUntouched(*editor, c.name);
        // Declining to save must not throw the edits away, so the mark is still set in the third
        // row and clear in the others.
        EXPECT_EQ(editor->bEdited, c.unsaved);
        // The edits are dropped before the window is hidden, so the next row starts without
        // unsaved details.
        editor->ClearEdits();
        editor->HideMe();
        cart = QString::number(cart.toInt() + 1);
    }
}

TEST_F(VelourEditConvertTest, AFileAlreadyUnderTheNewNameLeavesTheCartItsOwnFile)
{
    desk::frmVelourEdit *editor = openCart();
    ASSERT_TRUE(editor);
    setStoreFormat(kMp3, false);
    const QString mp3 = wav.left(wav.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".mp3");
    ASSERT_TRUE(audiotest::writeBytes(mp3, "someone else's"));
    // The listing is taken again because the file just planted must count as part of the folder's
    // starting state.
    filesBefore = files();

    // True here means that the command ran through, not that the cart was converted; the failure
    // is told by the prompt.
    EXPECT_TRUE(editor->ConvertCartAudioFormat());
    const QStringList shown = prompts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("the destination file already exists"))) << shown[0].toStdString();
    EXPECT_EQ(audiotest::readBytes(mp3), QByteArray("someone else's"));
    EXPECT_EQ(audiotest::readBytes(wav), bytes);
    EXPECT_EQ(files(), filesBefore) << "no temporary file stays";
    EXPECT_EQ(stored()->FileName(), wav);
    // Name and type are checked together, since a WAV path stored with an MP3 type would leave the
    // item at odds with its file.
    EXPECT_EQ(stored()->FileType(), int32_t(audiofile::aftWAV));
    EXPECT_EQ(editor->mclsAudioInformation->FileName(), wav);
    EXPECT_TRUE(editor->isEnabled());
}

TEST_F(VelourEditConvertTest, RmsNormalisingOffersTheWallsLevelAndKeepsTheFileName)
{
    ASSERT_TRUE(store()->DarirarerSettings()->setNormaliseLevel(25));
    desk::frmVelourEdit *editor = openCart();
    ASSERT_TRUE(editor);
    QList<int32_t> offered;
    int32_t typed = 0;
    // One script serves the whole test: it notes the level the dialog offers, then cancels if
    // typed is 0 and otherwise enters typed and presses OK.
    transformtest::ScriptedModal modal([&](desk::frmVelourEditTransform &form) {
        offered << form.whole(QStringLiteral("txtRMSNormaliseLevel"));
        if (typed == 0) {
            form.cmdCancel->click();
            return;
        }
        form.setWhole(QStringLiteral("txtRMSNormaliseLevel"), typed);
        form.cmdOK->click();
    });

    typed = 10;
    EXPECT_TRUE(editor->RMSNormaliseCart());
    // The difference is taken in decibels: within 0.5 dB of 10 per cent means a level from about
    // 9.4 to 10.6. The tone starts near 35, so an unchanged file would be some 11 dB out.
    EXPECT_NEAR(20 * std::log10(rmsOfFile(wav) / 10.0), 0.0, 0.5);
    EXPECT_EQ(stored()->FileName(), wav);
    EXPECT_EQ(files(), filesBefore) << "the same name, no temporary file";
    for (int n : {1, 2})
        EXPECT_EQ(players->player(n).closed, 1) << "player " << n;
    EXPECT_EQ(editor->EditorMode(), desk::emFullEditor);
    EXPECT_TRUE(editor->isEnabled());
    waitForSurface(*editor);

    // Cancel changes nothing, yet the command ran through (the surface
    // takes the focus after it).
    const QByteArray normalised = audiotest::readBytes(wav);
    typed = 0;
    EXPECT_TRUE(editor->RMSNormaliseCart());
    EXPECT_EQ(audiotest::readBytes(wav), normalised);
    // The second 25 shows that the 10 typed before did not become the new default.
    EXPECT_EQ(offered, (QList<int32_t>{25, 25}));
    EXPECT_TRUE(prompts().isEmpty());

    // The preview's toolbar carries the same command.
    QAction *preview = editor->PreviewButton(QStringLiteral("rmsnormalise"));
    // widgetForAction gives null for an action that is not on that toolbar, so this proves the
    // button is there and not merely that the action exists.
    ASSERT_TRUE(editor->toolAudioPreview->widgetForAction(preview));
    // typed is still 0, so the dialog is cancelled; the third entry in the list shows that it was
    // opened.
    preview->trigger();
    EXPECT_EQ(offered.size(), 3);
}

TEST_F(VelourEditConvertTest, AFailedReplacementKeepsTheOldFileWhole)
{
    // The script presses OK without typing, so the level used is the one offered from this
    // setting.
    ASSERT_TRUE(store()->DarirarerSettings()->setNormaliseLevel(10));
    desk::frmVelourEdit *editor = openCart();
    ASSERT_TRUE(editor);
    transformtest::ScriptedModal modal([](desk::frmVelourEditTransform &form) { form.cmdOK->click(); });
    int replacements = 0;
    // Stands in for the last step, putting the new file in the old one's place. The non-zero
    // result is a failure, and the count shows that the step was reached and not tried again.
    desk::NewAudioTasks::setFileReplacer([&](const QString &, const QString &) {
        ++replacements;
        return 70;
    });
    EXPECT_TRUE(editor->RMSNormaliseCart());
    EXPECT_EQ(replacements, 1);
    const QStringList shown = prompts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("replacing the old Audio File"))) << shown[0].toStdString();
    EXPECT_EQ(audiotest::readBytes(wav), bytes);
    EXPECT_EQ(files(), filesBefore) << "no temporary file stays";
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(editor->EditorMode(), desk::emFullEditor);
}

TEST_F(VelourEditConvertTest, TheSurfaceTakesTheFocusUnlessTheCommandEndedEarly)
{
    ASSERT_TRUE(store()->DarirarerSettings()->setNormaliseLevel(10));
    QStringList steps;
    desk::frmVelourEdit::setCommandRecorder([&](const QString &step, const QVariantList &) { steps << step; });
    // Cancels the RMS dialog, so neither row changes the audio and expectUntouched holds for both.
    transformtest::ScriptedModal modal([](desk::frmVelourEditTransform &form) { form.cmdCancel->click(); });
    struct Case {
        const char *key;
        bool focus;
    };
    // The RMS dialog cancelled still ends on the surface; a cart already in
    // the store's format ends early.
    for (const Case c : {Case{"rmsnormalise", true}, Case{"audioformat", false}}) {
        desk::frmVelourEdit *editor = openCart();
        ASSERT_TRUE(editor);
        const QString cartFormat = editor->mclsAudioInformation->AudioFormat()->FormatKey();
        setStoreFormat(cartFormat, false);
        // Opening the cart may record steps of its own, so the list starts empty just before the
        // command.
        steps.clear();
        editor->ProcessAudioButton(QString::fromLatin1(c.key));
        EXPECT_EQ(steps.contains(QStringLiteral("FocusEditor")), c.focus) << c.key;
        expectUntouched(*editor, c.key);
        editor->HideMe();
        cart = QString::number(cart.toInt() + 1);
    }
    // The recorder writes to a list local to this test, so it is removed before that list goes out
    // of scope.
    desk::frmVelourEdit::setCommandRecorder({});
}
