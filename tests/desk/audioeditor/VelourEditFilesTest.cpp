// Plain audio files in a standalone editor window: the dialogs' filter lists
// from the user's formats, opening a file (with the question about unsaved
// edits), saving into it and saving it, or the selection, in each format the
// user's settings offer.
#include "VelourEditPlayRun.h"

#include "audioeditor/VelourEditFileFilters.h"

#include "audio/MultimediaNCTAdditions.h"

#include "audiofile/AudioFormat.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <csignal>
#include <sys/resource.h>

using namespace velouredittest;
namespace files = desk::velourfiles;

namespace {

// Opens and saves real audio files through a standalone window, with the dialogs answered from a
// queue and the encoding chooser replaced by a function that notes each request. A test makes a
// tone, opens it with opened(), queues the path and filter number the dialog should return, and
// then reads the written file back to check its format and length. The filter numbers depend on
// the user's SaveFormats setting, so that has to be set before a number means anything. The file
// lists themselves are tested apart, without a window.
class VelourEditFilesTest : public VelourEditPlayRun {
protected:
    void SetUp() override
    {
        VelourEditPlayRun::SetUp();
        if (HasFatalFailure())
            return;
        work = run.root() + QStringLiteral("/files");
        QDir().mkpath(work);
        // Stands in for the encoding dialog. It notes the type and options asked for as
        // "type/options"; then it either refuses, as a cancelled dialog would, or fills in 44100
        // Hz stereo.
        desk::frmVelourEdit::setEncodingChooser(
            [this](QWidget *, audiofile::AudioFormat &format, int32_t type, int32_t options) {
                chooserAsked << QStringLiteral("%1/%2").arg(type).arg(options);
                if (!chooserAnswers)
                    return false;
                format.setType(type);
                format.setSampleRate(44100);
                format.setChannels(2);
                // Tests that read a file back expect 96 kbps where the chooser was used, and
                // another rate where a fixed encoding was.
                format.setBitRate(type == audiofile::aftWMA ? 64 : 96);
                return true;
            });
    }
    void TearDown() override
    {
        // The chooser is set for the whole class and captures this fixture, so it is emptied
        // before the fixture goes.
        desk::frmVelourEdit::setEncodingChooser({});
        VelourEditPlayRun::TearDown();
        // Run together in one process, the windows closed here leave the
        // application's quit pending, which would end the next test's start.
        kelvanetest::clearApplicationExit();
    }

    directory::UserPreferences &prefs() { return desk::loggedOnUser()->Preferences(); }

    // A second of 44100 Hz stereo tone.
    QString tone(const QString &name)
    {
        const QString path = work + QLatin1Char('/') + name;
        audiotest::Tone t;
        EXPECT_TRUE(audiotest::writeWav(path, t));
        return path;
    }
    // A window in standalone mode holding `file`, in the full editor or the preview.
    desk::frmVelourEdit *opened(const QString &file, bool fullEditor = true)
    {
        // Set before the file is opened, so that the file comes up in the wanted view.
        prefs().SetValue(QStringLiteral("OpenInFullEditor"), fullEditor, false);
        // The window is made once and used again by later calls in the same test; edits and flags
        // from an earlier call are still there when the next file is opened.
        if (!editor) {
            editor = open(QStringLiteral("9001"));
            if (!editor)
                return nullptr;
            QCoreApplication::processEvents();
            editor->setStandaloneMode(true);
        }
        if (!editor->OpenFile(file)) {
            ADD_FAILURE() << "did not open " << file.toStdString() << " " << prompts().join('|').toStdString();
            return nullptr;
        }
        // The tests work on the surface's cursor and audio straight away, so the surface must have
        // finished loading first.
        waitForSurface(*editor);
        run.answerer().clear();
        return editor;
    }
    // Reads the type from the file itself and not from its extension. 0 means that no format was
    // found; tag and bit rate are filled in only where the caller passes a pointer.
    static int32_t typeOf(const QString &file, int16_t *tag = nullptr, int32_t *bitRate = nullptr)
    {
        audiofile::AudioFormat format;
        bool found = false;
        format.ReadFromFile(file, found);
        if (tag)
            *tag = format.FormatTag();
        if (bitRate)
            *bitRate = format.BitRate();
        return found ? format.Type() : 0;
    }
    void selectFirstHalf()
    {
        // Half of the loaded audio, so a one second tone gives a selection of half a second.
        auto &cursor = editor->ctlEditor->Cursor();
        cursor.setSelectionStart(0);
        cursor.setSelectionEnd(cursor.AudioLength() / 2);
        cursor.setHasSelection(true);
    }

    QString work;
    desk::frmVelourEdit *editor = nullptr;
    QStringList chooserAsked;
    // Set to false by a test to have the chooser cancelled.
    bool chooserAnswers = true;
};

} // namespace

// Needs no window or user: the lists are built from the format string alone. Entries are counted
// from 1, as is the default index.
TEST(VelourEditFileFilters, TheListsFollowTheUsersFormats)
{
    struct Case {
        const char *name;
        bool save;
        QString formats;
        QStringList entries;
        int defaultIndex;
    };
    const QStringList all = {QStringLiteral("All Audio Files")};
    // A key counts only with a bar on both sides and in either case, so "MP3|WAV|" offers WAV but
    // not MP3. Linear WAV is the default wherever it is listed, and without it an open list falls
    // back to entry 1. Save lists begin with All Files where open lists end with it.
    const Case cases[] = {
        {"DefaultOpen", false, files::kDefaultLoadFormats,
         all + QStringList{"MPEG 2 (*.mp2)", "MPEG 3 (*.mp3)", "Ogg Vorbis (*.ogg)", "Windows Linear WAV (*.WAV)",
                           "All Files (*.*)"},
         5},
        {"SmallLetters", false, "|mp3|wav|",
         all + QStringList{"MPEG 3 (*.mp3)", "Windows Linear WAV (*.WAV)", "All Files (*.*)"}, 3},
        {"KeyWithoutItsBar", false, "MP3|WAV|", all + QStringList{"Windows Linear WAV (*.WAV)", "All Files (*.*)"}, 2},
        {"NoWav", false, "|MP3|OGG|", all + QStringList{"MPEG 3 (*.mp3)", "Ogg Vorbis (*.ogg)", "All Files (*.*)"}, 1},
        {"DefaultSave",
         true,
         files::kDefaultSaveFormats,
         {"All Files (*.*)", "MPEG 2 (*.mp2)", "MPEG 3 (*.mp3)", "Ogg Vorbis (*.ogg)", "Windows IMA ADPCM WAV (*.WAV)",
          "Windows Linear WAV (*.WAV)"},
         6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const files::FileFilters filters =
            c.save ? files::SaveFileFilters(c.formats) : files::OpenFileFilters(c.formats);
        QStringList entries;
        for (int i = 1; i <= filters.count(); ++i)
            entries << filters.entry(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(filters.defaultIndex, c.defaultIndex);
    }

    const files::FileFilters open = files::OpenFileFilters(files::kDefaultLoadFormats);
    EXPECT_EQ(open.pattern(1), "*.mp2;*.mp3;*.ogg;*.WAV");
    // The form handed to Qt separates patterns with spaces and entries with two semicolons. It
    // also adds *.wav beside *.WAV, so files in small letters are shown where case matters.
    EXPECT_TRUE(
        files::ChooserFilter(open).startsWith("All Audio Files (*.mp2 *.mp3 *.ogg *.WAV *.wav);;MPEG 2 (*.mp2);;"));

    const files::FileFilters save = files::SaveFileFilters(QStringLiteral("|MP2|MP3|OGG|PCM|VOX|WMA|IMA|WAV|G721|"));
    QList<files::SaveFormat> formats;
    for (int i = 1; i <= save.count(); ++i)
        formats << files::SaveFormatOf(save, i);
    using F = files::SaveFormat;
    // The list has an order of its own: G721 comes last in the setting but second here. Entry 1,
    // All Files, saves as linear WAV.
    EXPECT_EQ(formats, (QList<F>{F::LinearWav, F::G721, F::Mp2, F::Mp3, F::OggVorbis, F::RawPcm, F::Voxware,
                                 F::WindowsMedia, F::ImaAdpcmWav, F::LinearWav}));
}

TEST_F(VelourEditFilesTest, OpeningAFile)
{
    const QString first = tone(QStringLiteral("First.wav"));
    const QString second = tone(QStringLiteral("Second.wav"));
    ASSERT_TRUE(opened(first, false));

    // The open dialog starts on the remembered filter; the folder and the
    // filter left selected are remembered.
    run.answerer().answer(QVariantList{second, 2});
    // An empty name is what brings up the dialog; a given name is opened directly.
    ASSERT_TRUE(editor->OpenFile(QString()));
    auto dialogs = run.answerer().shown(QStringLiteral("open"));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].prompt, "Open File...");
    // The filter the dialog starts on: 5, linear WAV, as in the default open list. The answer
    // leaves 2 selected, and that is what is remembered below.
    EXPECT_EQ(dialogs[0].style, 5);
    EXPECT_TRUE(dialogs[0].offered.toString().contains("Windows Linear WAV (*.WAV *.wav)"));
    EXPECT_EQ(editor->mclsAudioInformation->FileName(), second);
    EXPECT_EQ(prefs().GetValue(QStringLiteral("EditorLastOpenPath"), QString()).toString(), work);
    EXPECT_EQ(prefs().GetValue(QStringLiteral("EditorLastOpenFilter"), 0).toInt(), 2);
    EXPECT_NEAR(editor->mclsAudioInformation->Length(), 1.0, 0.01);

    // Its own name in other letters reloads nothing; quotes are dropped.
    const auto item = editor->mclsAudioInformation;
    // The whole path is in capitals, which on a case-sensitive file system names no file, so the
    // true answer comes from comparing names and not from opening it.
    EXPECT_TRUE(editor->OpenFile(second.toUpper()));
    EXPECT_EQ(editor->mclsAudioInformation, item);
    ASSERT_TRUE(editor->OpenFile(QLatin1Char('"') + first + QLatin1Char('"')));
    EXPECT_EQ(editor->mclsAudioInformation->FileName(), first);

    // Missing and empty files are refused with the window as it was.
    QFile(work + QStringLiteral("/empty.wav")).open(QIODevice::WriteOnly);
    run.answerer().clear();
    // One name leads nowhere and the other to a file of no bytes. Both get the same message, and
    // the first file must stay loaded each time.
    for (const QString &bad : {work + QStringLiteral("/missing.wav"), work + QStringLiteral("/empty.wav")}) {
        EXPECT_FALSE(editor->OpenFile(bad));
        EXPECT_EQ(editor->mclsAudioInformation->FileName(), first);
    }
    EXPECT_EQ(prompts(),
              (QStringList{"The file '" + work + "/missing.wav' either cannot be found or is not a valid audio file",
                           "The file '" + work + "/empty.wav' either cannot be found or is not a valid audio file"}));

    // Unsaved edits are asked about; Cancel keeps everything.
    run.answerer().clear();
    editor->mclsAudioInformation->setTitle(QStringLiteral("Unsaved"));
    // The title alone does not count as an edit here; this sets the flag that makes the next open
    // ask.
    editor->SetTextEdited();
    run.answerer().answer(int(services::vbCancel));
    EXPECT_FALSE(editor->OpenFile(second));
    EXPECT_EQ(prompts(), QStringList{"Do you want to save the changes you made to \"" + first + "\"?"});
    EXPECT_EQ(editor->mclsAudioInformation->FileName(), first);
    // After Cancel the flag must still be set, or a later open would drop the title without
    // asking.
    EXPECT_TRUE(editor->bEdited);
    // No drops them and opens the other file.
    run.answerer().answer(int(services::vbNo));
    EXPECT_TRUE(editor->OpenFile(second));
    EXPECT_EQ(editor->mclsAudioInformation->FileName(), second);
    EXPECT_FALSE(editor->bEdited);
}

TEST_F(VelourEditFilesTest, EachOfferedFormatWritesAFileOfThatFormat)
{
    struct Case {
        const char *name;
        int index;
        const char *file;
        int32_t type;
        int16_t tag;
        const char *chooser; // type/options asked, or empty
    };
    // Fixes the list so that the numbers used in the table below hold.
    prefs().SetValue(QStringLiteral("SaveFormats"), QStringLiteral("|MP2|MP3|OGG|WMA|IMA|WAV|"), QString());
    // 1 All Files, 2 MPEG 2, 3 MPEG 3, 4 Ogg Vorbis, 5 Windows Media, 6 IMA ADPCM, 7 linear WAV.
    const Case cases[] = {
        {"AllFilesIsLinearWav", 1, "AsWav.mp3", audiofile::aftWAV, 1, ""},
        {"NoExtensionAdded", 7, "Plain", audiofile::aftWAV, 1, ""},
        {"ImaAdpcm", 6, "Ima.wav", audiofile::aftWAV, 17, ""},
        {"Mp3", 3, "Out.mp3", audiofile::aftMP3, 0, "4/32"},
        {"Mp2", 2, "Out.mp2", audiofile::aftMP2, 0, "32/32"},
        {"Ogg", 4, "Out.ogg", audiofile::aftOGG, 0, "8/32"},
        {"WindowsMedia", 5, "Out.wma", audiofile::aftWMA, 0, "16/48"},
    };
    const QString source = tone(QStringLiteral("Source.wav"));
    const QDir temp(QDir::tempPath());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each row, because a successful save moves the window on to the file it
        // has just written.
        ASSERT_TRUE(opened(source));
        chooserAsked.clear();
        editor->SetAudioEdited();
        // Lists the WAV files in the temporary folder before the save; the same list afterwards
        // shows that no working copy was left there.
        const QStringList templates = temp.entryList({QStringLiteral("*.WAV")}, QDir::Files);
        const QString target = work + QLatin1Char('/') + QString::fromLatin1(c.file);
        // The queued answer is the chosen path followed by the number of the selected filter.
        run.answerer().answer(QVariantList{target, c.index});
        // Left empty so that the dialog is shown; the save puts the chosen path into it.
        QString name;
        ASSERT_TRUE(editor->SaveAsFile(name, false)) << prompts().join('|').toStdString();
        EXPECT_EQ(name, target);
        int16_t tag = 0;
        EXPECT_EQ(typeOf(target, &tag), c.type);
        // The tag is compared for WAV files alone, as it is what tells linear WAV from ADPCM
        // within that one type.
        if (c.type == audiofile::aftWAV)
            EXPECT_EQ(tag, c.tag);
        // Encoders may pad the last frame.
        EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(target), 1.0, 0.15);
        EXPECT_EQ(chooserAsked, QString::fromLatin1(c.chooser).isEmpty() ? QStringList()
                                                                         : QStringList{QString::fromLatin1(c.chooser)});
        EXPECT_EQ(editor->mclsAudioInformation->FileName(), target);
        EXPECT_FALSE(editor->bAudioEdited);
        EXPECT_EQ(prefs().GetValue(QStringLiteral("EditorLastSaveFilter"), 0).toInt(), c.index);
        EXPECT_EQ(prefs().GetValue(QStringLiteral("EditorLastSavePath"), QString()).toString(), work);
        EXPECT_EQ(temp.entryList({QStringLiteral("*.WAV")}, QDir::Files), templates);
        EXPECT_FALSE(editor->pnlProgress->isVisible());
    }
}

TEST_F(VelourEditFilesTest, TheSaveDialogAndTheEncodings)
{
    const QString promo = tone(QStringLiteral("Promo.wav"));
    // Only its name matters. Though it ends in .mp3 it uses up number 2, so the proposal for
    // Promo.wav is "Promo (3)", without an extension.
    tone(QStringLiteral("Promo (2).mp3"));
    ASSERT_TRUE(opened(promo));

    // The first free number is proposed; a cancelled dialog writes nothing.
    QString name;
    // No answer is queued, which counts as cancelling the dialog.
    EXPECT_FALSE(editor->SaveAsFile(name, false));
    auto dialogs = run.answerer().shown(QStringLiteral("save"));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].prompt, "Save as...");
    EXPECT_EQ(dialogs[0].offered.toString(), work + QStringLiteral("/Promo (3)"));
    EXPECT_EQ(dialogs[0].style, 6);

    // A fixed MP3 encoding is used without the chooser.
    prefs().SetValue(QStringLiteral("SAVEMP3"), QStringLiteral("type=4;rate=44100;channels=1;kbps=64"), QString());
    const QString fixed = work + QStringLiteral("/Fixed.mp3");
    run.answerer().answer(QVariantList{fixed, 3});
    name.clear();
    ASSERT_TRUE(editor->SaveAsFile(name, false)) << prompts().join('|').toStdString();
    int32_t bitRate = 0;
    EXPECT_EQ(typeOf(fixed, nullptr, &bitRate), audiofile::aftMP3);
    // 64 comes from the setting; the chooser would have given 96.
    EXPECT_EQ(bitRate, 64);
    EXPECT_TRUE(chooserAsked.isEmpty());

    // A cancelled chooser hides the panel and writes nothing.
    chooserAnswers = false;
    const QString cancelled = work + QStringLiteral("/Cancelled.ogg");
    run.answerer().answer(QVariantList{cancelled, 4});
    // The name still holds the path of the last save, and it must be empty for the dialog to
    // appear.
    name.clear();
    EXPECT_FALSE(editor->SaveAsFile(name, false));
    EXPECT_EQ(chooserAsked, QStringList{"8/32"});
    EXPECT_FALSE(QFileInfo::exists(cancelled));
    EXPECT_FALSE(editor->pnlProgress->isVisible());

    // Replacing a file is asked about; No writes nothing.
    const qint64 size = QFileInfo(fixed).size();
    run.answerer().clear();
    run.answerer().answer(QVariantList{fixed, 7});
    // Answers are used in the order queued: first the save dialog, then the question about
    // replacing the file.
    run.answerer().answer(int(services::vbNo));
    name.clear();
    EXPECT_FALSE(editor->SaveAsFile(name, false));
    EXPECT_EQ(run.answerer().shown(QStringLiteral("replace")).size(), 1);
    EXPECT_EQ(QFileInfo(fixed).size(), size);

    // Voxware is refused and writes nothing.
    prefs().SetValue(QStringLiteral("SaveFormats"), QStringLiteral("|VOX|WAV|"), QString());
    const QString vox = work + QStringLiteral("/Out.vox");
    run.answerer().clear();
    // With only VOX and WAV offered, the list is All Files, Voxware, linear WAV, so 2 is Voxware.
    run.answerer().answer(QVariantList{vox, 2});
    editor->SetAudioEdited();
    name.clear();
    EXPECT_FALSE(editor->SaveAsFile(name, false));
    EXPECT_FALSE(QFileInfo::exists(vox));
    EXPECT_EQ(prompts(), QStringList{"Audio cannot be saved in the 'Voxware (*.vox)' format; choose another format"});
    // A refused save must leave the audio marked as unsaved.
    EXPECT_TRUE(editor->bAudioEdited);
}

TEST_F(VelourEditFilesTest, SavingTheSelectionKeepsTheWholeUnsaved)
{
    const QString whole = tone(QStringLiteral("Whole.wav"));
    ASSERT_TRUE(opened(whole));
    selectFirstHalf();
    editor->SetAudioEdited();
    const QString part = work + QStringLiteral("/Part.wav");
    // Entry 6 of the default save list is linear WAV.
    run.answerer().answer(QVariantList{part, 6});
    QString name;
    // The second argument asks for the selection only.
    ASSERT_TRUE(editor->SaveAsFile(name, true)) << prompts().join('|').toStdString();
    EXPECT_EQ(run.answerer().shown(QStringLiteral("save")).value(0).prompt, "Save Selection as...");
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(part), 0.5, 0.05);
    EXPECT_EQ(editor->mclsAudioInformation->FileName(), whole);
    // Only half of the audio has reached a file, so the window stays on the whole one and still
    // counts it as unsaved.
    EXPECT_TRUE(editor->bAudioEdited);
}

TEST_F(VelourEditFilesTest, SavingIntoTheItemsOwnFile)
{
    // Written as MP3 first: the item then re-encodes with its own encoding.
    const QString source = tone(QStringLiteral("Source.wav"));
    ASSERT_TRUE(opened(source));
    const QString mp3 = work + QStringLiteral("/Own.mp3");
    // Entry 3 is MPEG 3, and the chooser gives it 96 kbps, the rate looked for after the second
    // save.
    run.answerer().answer(QVariantList{mp3, 3});
    QString name;
    ASSERT_TRUE(editor->SaveAsFile(name, false));
    // Opened again from disk, so the format in use is the one read from the MP3 file.
    ASSERT_TRUE(opened(mp3));
    selectFirstHalf();
    // Delete answers 0 when it has worked. The surface then has to settle before the shortened
    // audio is saved.
    ASSERT_EQ(editor->ctlEditor->Delete(), 0);
    waitForSurface(*editor);
    editor->SetAudioEdited();
    editor->mclsAudioInformation->setTitle(QStringLiteral("Shorter"));
    ASSERT_TRUE(editor->SaveFile()) << prompts().join('|').toStdString();
    int32_t bitRate = 0;
    EXPECT_EQ(typeOf(mp3, nullptr, &bitRate), audiofile::aftMP3);
    // The file is still MP3 at its earlier rate, and its length has gone from one second to a
    // half, so the audio was rewritten in the same encoding.
    EXPECT_EQ(bitRate, 96);
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(mp3), 0.5, 0.1);
    EXPECT_FALSE(editor->bEdited || editor->bAudioEdited);
    audiostore::HDItem details;
    // Read back from the file, which shows that the details were written into it along with the
    // audio.
    ASSERT_TRUE(details.ReadDetailsFromFile(mp3));
    EXPECT_EQ(details.Title(), "Shorter");

    // The preview writes only the details.
    ASSERT_TRUE(opened(source, false));
    const qint64 size = QFileInfo(source).size();
    editor->mclsAudioInformation->setTitle(QStringLiteral("Details only"));
    editor->SetTextEdited();
    // In the preview the length must stay at one second, and the file may grow by its details but
    // not shrink.
    ASSERT_TRUE(editor->SaveItem());
    ASSERT_TRUE(details.ReadDetailsFromFile(source));
    EXPECT_EQ(details.Title(), "Details only");
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(source), 1.0, 0.01);
    EXPECT_GE(QFileInfo(source).size(), size);
}

TEST_F(VelourEditFilesTest, ASaveCutShortAnswersFalseAndKeepsTheFlags)
{
    audiotest::Tone t;
    // 176400 frames: even at one byte a frame this is well over the 64 KiB allowed below, so the
    // save must be cut short.
    t.frames = 44100 * 4;
    const QString big = work + QStringLiteral("/Big.wav");
    ASSERT_TRUE(audiotest::writeWav(big, t));
    ASSERT_TRUE(opened(big));
    editor->SetAudioEdited();

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // without special rights.
    small.rlim_cur = 64 * 1024;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = editor->SaveFile();
    // The limit and the signal are put back before anything is checked, since a failed ASSERT
    // would leave the test at once and every later write in the process would be limited too.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().first().startsWith("There was a problem saving the file " + big))
        << prompts().first().toStdString();
    EXPECT_TRUE(editor->bAudioEdited);
    // The file still plays for its full 4 seconds, so the failed save did not damage what was
    // there.
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(big), 4.0, 0.01);
}
