// Audio coming into the open cart and going out of it: an audio or
// transport file replacing the cart's audio; the cart as a transport file,
// its audio as a WAV file, and the selected section as a WAV file, into
// another cart or onto the pad. Whatever is already there (a file, another
// cart) stays as it was unless its replacement is whole and every question
// was answered.
#include "ScopedTempFolder.h"
#include "ScriptedCartBrowser.h"
#include "VelourEditPlayRun.h"

#include "../../common/widgets/WindowDriver.h"

#include "carts/CartWindows.h"
#include "carts/frmPad.h"
#include "frmMain/NewAudioTasks.h"
#include "run/ProgramObjects.h"

#include "audio/AudioFixtures.h"
#include "audio/MultimediaNCTAdditions.h"
#include "audiostore/PeakFile.h"
#include "directory/DirectoryUser.h"
#include "forms/Forms.h"
#include "interfaces/WindowKinds.h"
#include "pad/uPad.h"
#include "waveform/uWaveform.h"
#include "widgets/controls/ChangeLabel.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/frmGoodInputBox.h"
#include "widgets/windows/frmSelectCategory.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace velouredittest;

namespace {

// Fixture for the tests below. They share one pattern: make or open a cart, queue the answers in
// run.answerer() in the order the window will ask for them, run the command, then compare what
// shown() lists, the store's item and the files on disk. Answers must be queued before the command
// runs, because the boxes come up while it is running.
class VelourEditImportExportTest : public VelourEditPlayRun {
protected:
    void TearDown() override
    {
        // The replacer is set on NewAudioTasks rather than on one window, so a failing one left
        // behind would make exports in later tests fail too. An empty replacer is what the export
        // test also uses for its normal cases.
        desk::NewAudioTasks::setFileReplacer({});
        VelourEditPlayRun::TearDown();
    }

    // The cart of `seconds` of tone (8000 Hz mono) titled "Tone", open in
    // the window in `mode`.
    desk::frmVelourEdit *openCart(const QString &cart, double seconds = 2, int mode = desk::emFullEditor)
    {
        // Several tests build on this title: the proposed export name, "Clip of 'Tone'" and the
        // names of the pad clips all contain it.
        makeToneCart(cart, seconds, [](audiostore::HDItem &item) { item.setTitle(QStringLiteral("Tone")); });
        desk::frmVelourEdit *editor = open(cart);
        if (!editor || !editor->OpenHDItem(cart, mode, false)) {
            // ADD_FAILURE records the error without leaving the function, since the ASSERT macros
            // can't be used in a function that returns a value. Callers must check for null
            // themselves.
            ADD_FAILURE() << "cart " << cart.toStdString() << " did not open";
            return nullptr;
        }
        waitForSurface(*editor);
        // Drops whatever was recorded while opening, so a test's shown() lists start with its own
        // command.
        run.answerer().clear();
        return editor;
    }
    // The same in the waveform view, its peaks read.
    desk::frmVelourEdit *openWaveform(const QString &cart, double seconds)
    {
        // The cart opens in the preview player first. The switch to the waveform view comes last,
        // once the peaks are attached. If the peaks can't be loaded, the null return is the only
        // sign, and the caller's ASSERT_TRUE(editor) reports it.
        desk::frmVelourEdit *editor = openCart(cart, seconds, desk::emPreviewPlayer);
        if (!editor)
            return nullptr;
        auto peaks = std::make_shared<audiostore::PeakFile>();
        if (!peaks->Load(editor->mclsAudioInformation->FileName(), true))
            return nullptr;
        editor->ctlWaveForm->AttachPeakFile(peaks, true);
        editor->setEditorMode(desk::emWaveformView);
        return editor;
    }
    std::shared_ptr<audiostore::HDItem> stored(const QString &cart)
    {
        // Asks the store for the item instead of looking at the window's copy, so a change that
        // reached only the window doesn't pass for a saved one.
        return store()->GetHDItem(cart, audiostore::kLoadEverything);
    }
    QStringList storeFiles() const
    {
        // Hidden files are listed as well, so a hidden temporary file left in the store would be
        // noticed. Sorting by name lets two listings be compared directly.
        return QDir(store()->AudioStoreFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList shown(const char *kind)
    {
        // Collects the prompts of one kind of box ("msgbox", "open" or "save") recorded since the
        // last clear(). An empty list means that kind did not come up.
        QStringList texts;
        for (const auto &box : run.answerer().shown(QString::fromLatin1(kind)))
            texts << box.prompt;
        return texts;
    }
    // Counts title dialogs over all the cases of one test. It starts at zero for each test because
    // GoogleTest builds a new fixture object every time.
    int titleDialogs = 0;
    // Measures the audio file itself, so a length stored in a cart's details can't hide a file of
    // another length.
    static double seconds(const QString &file) { return MultimediaNCTAdditions::GetAudioFileDuration(file); }
    // Writes a transport file of the cart, as the store exports one.
    QString transportOf(const QString &cart, const QString &path)
    {
        // A failed export gives an empty string instead of the path, which callers assert on
        // before they import the package.
        zipfile::ZipWriter zip;
        return store()->ExportTransportFile(cart, path, zip) ? path : QString();
    }
};

} // namespace

// Runs the import over carts with and without audio. The lengths tell which audio the cart ended
// up with: the cart's own tone lasts 2 seconds and the imported file 1 second.
TEST_F(VelourEditImportExportTest, ImportAsksOnlyOverAudioAndKeepsTheChosenPath)
{
    const QString folder = run.root() + QStringLiteral("/Imports From Outside");
    ASSERT_TRUE(QDir().mkpath(folder));
    audiotest::Tone tone;
    tone.sampleRate = 8000;
    tone.channels = 1;
    // 8000 frames at 8000 Hz make exactly 1 second.
    tone.frames = 8000;
    const QString wav = folder + QStringLiteral("/One Second.wav");
    ASSERT_TRUE(audiotest::writeWav(wav, tone));
    const QString empty = folder + QStringLiteral("/Empty.wav");
    // A file of no bytes at all, without even a WAV header.
    ASSERT_TRUE(audiotest::writeBytes(empty, {}));
    const QString question = QStringLiteral(
        "This cart will be completely erased and any entered information will be lost.\n\nAre you sure you want to "
        "continue?");

    struct Case {
        const char *name;
        bool holdsAudio;
        // Replies in the order they are asked for: the Yes or No first where there is a question,
        // then the chooser's path. An invalid QVariant stands for a cancelled chooser.
        QVariantList answers;
        QStringList questions;
        double length; // after
    };
    const Case cases[] = {
        {"an empty cart asks nothing", false, {wav}, {}, 1.0},
        {"No keeps the cart", true, {int(services::vbNo)}, {question}, 2.0},
        {"Yes replaces the audio", true, {int(services::vbYes), wav}, {question}, 1.0},
        {"an empty file is ignored", true, {int(services::vbYes), empty}, {question}, 2.0},
        {"a cancelled chooser", true, {int(services::vbYes), QVariant()}, {question}, 2.0},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A cart number of its own for each case, 9401 to 9405, so audio from one case can't
        // affect the next.
        const QString cart = QString::number(9401 + n++);
        desk::frmVelourEdit *editor = nullptr;
        if (c.holdsAudio) {
            editor = openCart(cart, 2, desk::emPreviewPlayer);
        } else {
            editor = open(cart);
            ASSERT_TRUE(editor && editor->OpenHDItem(cart, desk::emPreviewPlayer, false));
            run.answerer().clear();
        }
        ASSERT_TRUE(editor);
        for (const QVariant &answer : c.answers)
            run.answerer().answer(answer);
        editor->ImportIntoCart();
        EXPECT_EQ(shown("msgbox"), c.questions);
        // Answers not used up by a question belong to the file chooser. Yes plus a path gives 2 -
        // 1 = 1 chooser, No alone gives 1 - 1 = 0, and the empty cart gives 1 - 0 = 1.
        EXPECT_EQ(shown("open").size(), c.answers.size() - c.questions.size());
        const auto item = stored(cart);
        // Store and window are checked separately, because a refused or cancelled import must
        // leave both at 2 seconds and a finished one must bring both to 1.
        EXPECT_NEAR(item->Length(), c.length, 0.05);
        EXPECT_NEAR(editor->mclsAudioInformation->Length(), c.length, 0.05) << "the window shows the cart";
        editor->HideMe();
    }
}

// Details typed before the import win over those in the file, and the file fills in what was left
// blank. The package is titled "Packaged", so finding "Flood warning" afterwards shows that the
// typed title was kept.
TEST_F(VelourEditImportExportTest, AnImportIntoAnEmptyCartKeepsTheDetailsTypedInTheWindow)
{
    audiotest::Tone tone;
    tone.sampleRate = 8000;
    tone.channels = 1;
    tone.frames = 8000;
    const QString wav = run.root() + QStringLiteral("/Interview.wav");
    ASSERT_TRUE(audiotest::writeWav(wav, tone));
    makeToneCart(QStringLiteral("9431"), 1, [](audiostore::HDItem &item) {
        item.setTitle(QStringLiteral("Packaged"));
        item.setArtist(QStringLiteral("Desk"));
        item.setNotes(QStringLiteral("From the package"));
    });
    const QString package = transportOf(QStringLiteral("9431"), run.root() + QStringLiteral("/Packaged.zip"));
    ASSERT_FALSE(package.isEmpty());

    // An audio file and a transport file, each into a new cart of its own.
    struct Case {
        const char *cart;
        QString file;
        const char *artist; // the second line after the import: typed, else the file's
        const char *notes;
    };
    // The plain WAV is written without details, so artist and notes stay empty. The package brings
    // "Desk" and "From the package", as nothing was typed in those places.
    for (const Case &c : {Case{"9432", wav, "", ""}, Case{"9433", package, "Desk", "From the package"}}) {
        const QString cart = QString::fromLatin1(c.cart);
        SCOPED_TRACE(c.cart);
        desk::frmVelourEdit *editor = open(cart);
        ASSERT_TRUE(editor && editor->OpenHDItem(cart, desk::emPreviewPlayer, false));
        // A cart that has never held audio reports a negative length here, not zero.
        ASSERT_LT(editor->mclsAudioInformation->Length(), 0) << "a new cart";
        // Remembers the category's number and not its position in the list, since the window and
        // the stored item are both compared by number later.
        const int category = editor->comboCategory->itemData(editor->comboCategory->count() - 1).toInt();
        ASSERT_GT(category, 0);
        editor->comboCategory->setCurrentIndex(editor->comboCategory->count() - 1);
        editor->txtDescription[1]->setFocus();
        // Real key presses are sent so that the box's own change handling runs. The assertion
        // after it makes sure the text reached the window's item before the import starts.
        QTest::keyClicks(editor->txtDescription[1], QStringLiteral("Flood warning"));
        ASSERT_EQ(editor->mclsAudioInformation->Title(), QStringLiteral("Flood warning"));
        run.answerer().clear();
        run.answerer().answer(c.file);

        editor->ImportIntoCart();
        EXPECT_EQ(shown("msgbox"), QStringList()) << "a cart without audio asks nothing";
        EXPECT_NEAR(editor->mclsAudioInformation->Length(), 1.0, 0.05);
        EXPECT_EQ(editor->txtDescription[1]->text(), QStringLiteral("Flood warning"));
        EXPECT_EQ(editor->txtDescription[2]->text(), QString::fromLatin1(c.artist));
        EXPECT_EQ(editor->comboCategory->currentData().toInt(), category);
        EXPECT_TRUE(editor->bEdited) << "the kept details are still to be saved";
        // The import leaves the typed details marked as unsaved, so the stored item is read only
        // after this save. A failure prints the messages that were shown.
        ASSERT_TRUE(editor->SaveCart()) << shown("msgbox").join('|').toStdString();
        const auto item = stored(cart);
        EXPECT_EQ(item->Title(), QStringLiteral("Flood warning"));
        EXPECT_EQ(item->Artist(), QString::fromLatin1(c.artist));
        EXPECT_EQ(item->Notes(), QString::fromLatin1(c.notes));
        EXPECT_EQ(item->CategoryNumber(), category);
        EXPECT_NEAR(item->Length(), 1.0, 0.05);
        editor->HideMe();
    }
}

// The extension is in capitals and the name contains a space. If the package were taken for an
// audio file, its title "Sent" would not arrive in the store, the window's item and the text box.
TEST_F(VelourEditImportExportTest, AZipFileInAnyCaseIsImportedAsATransportFile)
{
    makeToneCart(QStringLiteral("9411"), 1, [](audiostore::HDItem &item) { item.setTitle(QStringLiteral("Sent")); });
    const QString package = transportOf(QStringLiteral("9411"), run.root() + QStringLiteral("/Sent Item.ZIP"));
    ASSERT_FALSE(package.isEmpty());
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9412"), 2, desk::emPreviewPlayer);
    ASSERT_TRUE(editor);
    // This cart already holds 2 seconds of audio, so the erase question comes before the chooser
    // and needs its answer first.
    run.answerer().answer(int(services::vbYes));
    run.answerer().answer(package);
    editor->ImportIntoCart();
    const auto item = stored(QStringLiteral("9412"));
    EXPECT_EQ(item->Title(), QStringLiteral("Sent"));
    EXPECT_NEAR(item->Length(), 1.0, 0.05);
    EXPECT_EQ(editor->mclsAudioInformation->Title(), QStringLiteral("Sent"));
    EXPECT_EQ(editor->txtDescription[1]->text(), QStringLiteral("Sent"));
    EXPECT_FALSE(editor->pnlProgress->isVisible());
}

// An empty field in the package must not wipe the same field in the cart. Title and extro are
// filled in the package and replace the cart's; artist and description are empty there, so "Jo
// Reporter" and "On Studio 2" remain.
TEST_F(VelourEditImportExportTest, ATransportFileOverACartWithDetailsBringsOnlyWhatItsDescriptionHolds)
{
    // Exported as the store keeps the cart: its artist and description
    // empty, in the description and in the audio file's own details alike.
    makeToneCart(QStringLiteral("9441"), 1, [](audiostore::HDItem &item) {
        item.setTitle(QStringLiteral("Council vote"));
        // The receiving cart sets no extro, so finding 0.75 there later means it came from the
        // package.
        item.setExtro(0.75f);
    });
    const QString package = transportOf(QStringLiteral("9441"), run.root() + QStringLiteral("/Council.zip"));
    ASSERT_FALSE(package.isEmpty());
    makeToneCart(QStringLiteral("9442"), 2, [](audiostore::HDItem &item) {
        item.setTitle(QStringLiteral("Old title"));
        item.setArtist(QStringLiteral("Jo Reporter"));
        item.setDescription(QStringLiteral("On Studio 2"));
    });
    desk::frmVelourEdit *editor = open(QStringLiteral("9442"));
    ASSERT_TRUE(editor && editor->OpenHDItem(QStringLiteral("9442"), desk::emPreviewPlayer, false));
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    run.answerer().answer(package);
    editor->ImportIntoCart();
    const auto item = stored(QStringLiteral("9442"));
    EXPECT_EQ(item->Title(), QStringLiteral("Council vote"));
    EXPECT_NEAR(item->Extro(), 0.75, 0.001);
    EXPECT_EQ(item->Artist(), QStringLiteral("Jo Reporter"));
    EXPECT_EQ(item->Description(), QStringLiteral("On Studio 2"));
    EXPECT_NEAR(item->Length(), 1.0, 0.05);
    EXPECT_EQ(editor->txtDescription[1]->text(), QStringLiteral("Council vote"));
    EXPECT_EQ(editor->txtDescription[2]->text(), QStringLiteral("Jo Reporter"));
    EXPECT_EQ(editor->txtDescription[3]->text(), QStringLiteral("On Studio 2"));
}

// Goes through the export in stages on one open cart: the proposed name, the question about
// unsaved audio, then writing the file. The chooser is cancelled in the first stage, so nothing is
// written while the name is checked.
TEST_F(VelourEditImportExportTest, ATransportExportReplacesAnOldFileOnlyWhenWhole)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9421"), 2, desk::emPreviewPlayer);
    ASSERT_TRUE(editor);
    const QString target = run.root() + QStringLiteral("/Exported Cart.zip");
    const QByteArray old("an older file");
    const QString saveFirst = QStringLiteral("Before a cart can be Exported as a Transport File, the cart must be "
                                             "saved\n\nDo you want to save the audio and the cart's details now?");

    // The proposed name is the audio wall's, without "<" and ">".
    store()->DarirarerSettings()->setExportFileNameTemplate(QStringLiteral("<CART> - <TITLE> <x>"));
    run.answerer().answer(QVariant());
    editor->ExportTransport();
    ASSERT_EQ(run.answerer().shown(QStringLiteral("save")).size(), 1);
    // Traced through the template: <CART> becomes 09421, padded to five digits, <TITLE> becomes
    // Tone, and <x>, which is no known field, just loses its brackets. The extension is then
    // added.
    EXPECT_EQ(run.answerer().shown(QStringLiteral("save")).first().offered.toString(),
              QStringLiteral("09421 - Tone x.ZIP"));
    run.answerer().clear();

    // Unsaved audio answered No: nothing is exported.
    editor->bAudioEdited = true;
    run.answerer().answer(int(services::vbNo));
    editor->ExportTransport();
    EXPECT_EQ(shown("msgbox"), QStringList{saveFirst});
    EXPECT_TRUE(shown("save").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    editor->bAudioEdited = false;

    // A new name; then over an old file, which a failing export keeps.
    struct Case {
        const char *name;
        bool oldFile;
        bool replaceFails;
    };
    for (const Case c : {Case{"a new name", false, false}, Case{"over an old file", true, false},
                         Case{"a failing export", true, true}}) {
        SCOPED_TRACE(c.name);
        // Removes the package left by the case before, so whether a file is already there depends
        // on this case alone.
        QFile::remove(target);
        if (c.oldFile)
            ASSERT_TRUE(audiotest::writeBytes(target, old));
        // The failing replacer touches neither path and returns a non-zero code, so the step that
        // would put the new package in place of the old file fails. The other cases get an empty
        // replacer, which also undoes an earlier failing one.
        desk::NewAudioTasks::setFileReplacer(
            c.replaceFails ? desk::NewAudioTasks::FileReplacer([](const QString &, const QString &) { return 70; })
                           : desk::NewAudioTasks::FileReplacer());
        // Taken after the old file is written and before the export, so the old file belongs to
        // the list and a leftover temporary file would show up as an extra name.
        const QStringList before = QDir(run.root()).entryList(QDir::Files);
        run.answerer().clear();
        run.answerer().answer(target);
        editor->ExportTransport();
        EXPECT_EQ(shown("save"), QStringList{QStringLiteral("Export a Tranport File")});
        EXPECT_EQ(shown("msgbox").size(), c.replaceFails ? 1 : 0);
        if (c.replaceFails) {
            EXPECT_EQ(audiotest::readBytes(target), old);
            EXPECT_EQ(QDir(run.root()).entryList(QDir::Files), before) << "no temporary file stays";
        } else {
            // ZIP archives start with the letters PK, which the old file's text does not.
            EXPECT_TRUE(audiotest::readBytes(target).startsWith("PK"));
            // The package brings the cart back.
            zipfile::ZipReader reader;
            // Imports the package into a spare cart to show that it is complete, and not merely a
            // file with the right first bytes.
            EXPECT_TRUE(store()->ImportTransportFile(QStringLiteral("9429"), target, reader));
            EXPECT_NEAR(stored(QStringLiteral("9429"))->Length(), 2.0, 0.05);
            // Frees the spare number again, because the next successful case imports into the same
            // cart.
            EXPECT_TRUE(store()->DeleteHDItem(QStringLiteral("9429"), audiostore::kDeleteQuietly));
        }
        EXPECT_FALSE(editor->pnlProgress->isVisible());
    }
}

// The exported file must carry edits that were never saved, while the cart's own file stays the
// same byte for byte. That is why its bytes are read before the first edit.
TEST_F(VelourEditImportExportTest, TheAudioExportWritesTheEditedAudioAndDetailsIntoTheExportedFile)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9431"), 2);
    ASSERT_TRUE(editor);
    const QString cartFile = editor->mclsAudioInformation->FileName();
    const QByteArray cartBytes = audiotest::readBytes(cartFile);
    editor->SetSelection(0, 0.5f);
    // Deleting 0 to 0.5 from the 2 second tone leaves the 1.5 seconds expected in the exported
    // file.
    editor->AudioDeleteSelection();
    waitForSurface(*editor);
    editor->txtDescription[1]->setText(QStringLiteral("Edited title"));
    const QString target = run.root() + QStringLiteral("/Whole.wav");
    run.answerer().answer(target);
    editor->ExportAudio();
    EXPECT_EQ(shown("save"), QStringList{QStringLiteral("Export to an Audio File")});
    EXPECT_NEAR(seconds(target), 1.5, 0.01);
    audiostore::HDItem details;
    // Reads the title back from the exported file itself, so it must have been written there and
    // not just kept in the window.
    EXPECT_TRUE(details.ReadDetailsFromFile(target));
    EXPECT_EQ(details.Title(), QStringLiteral("Edited title"));
    EXPECT_EQ(audiotest::readBytes(cartFile), cartBytes) << "the cart's own file is the store's";

    // A cart without audio.
    editor->mclsAudioInformation->setLength(0);
    run.answerer().clear();
    // The length was set to zero on the window's item only, which is enough to bring the message
    // and stop before the chooser.
    editor->ExportAudio();
    EXPECT_EQ(shown("msgbox"), QStringList{QStringLiteral("There is no Audio to export!")});
    EXPECT_TRUE(shown("save").isEmpty());
}

// Both views have to give the same result, though each starts the export from a different control.
// A selection is required: without one the command warns, reports false and opens no chooser.
TEST_F(VelourEditImportExportTest, TheSectionExportWritesTheSelectionInEitherView)
{
    struct Case {
        const char *name;
        bool waveform;
    };
    int n = 0;
    for (const Case c : {Case{"waveform view", true}, Case{"full editor", false}}) {
        SCOPED_TRACE(c.name);
        const QString cart = QString::number(9441 + n++);
        desk::frmVelourEdit *editor = c.waveform ? openWaveform(cart, 4) : openCart(cart, 4);
        ASSERT_TRUE(editor);
        const QByteArray cartBytes = audiotest::readBytes(editor->mclsAudioInformation->FileName());

        // Without a selection: the warning, and no chooser.
        QString file;
        // Starts as true, so the false checked below must have been set by the call.
        bool result = true;
        editor->ExportSectionToFile(file, result);
        EXPECT_FALSE(result);
        EXPECT_EQ(shown("msgbox"), QStringList{QStringLiteral("You must select a section of audio to export")});
        EXPECT_TRUE(shown("save").isEmpty());

        editor->SetSelection(1, 2.5f);
        // Lets events still waiting after the new selection run before the button or panel is
        // clicked.
        QCoreApplication::processEvents();
        // n was already raised when the cart number was made, so the files are "Section 1.wav" and
        // "Section 2.wav", and neither case overwrites the other's.
        const QString target = run.root() + QStringLiteral("/Section %1.wav").arg(n);
        run.answerer().clear();
        run.answerer().answer(target);
        // The waveform view's button, the full editor's selection panel.
        if (c.waveform)
            editor->hovWaveExportClip_Click();
        else
            editor->pnlSelection_Click();
        EXPECT_EQ(shown("save"), QStringList{QStringLiteral("Export section to an Audio File")});
        // From 1 to 2.5 is 1.5 seconds out of a 4 second cart, so exporting the whole cart by
        // mistake would be noticed.
        EXPECT_NEAR(seconds(target), 1.5, 0.02);
        EXPECT_FALSE(editor->pnlProgress->isVisible());
        EXPECT_EQ(audiotest::readBytes(editor->mclsAudioInformation->FileName()), cartBytes);

        // A cancelled chooser writes nothing.
        run.answerer().answer(QVariant());
        file.clear();
        editor->ExportSectionToFile(file, result);
        EXPECT_FALSE(result);
        EXPECT_TRUE(file.isEmpty());
        EXPECT_FALSE(editor->pnlProgress->isVisible());
        editor->HideMe();
    }
}

// Refusing at either question must leave cart 9452 as it was: the same bytes, the same title and
// no new file in the store. Only then does the test agree to both questions and look at the
// finished clip.
TEST_F(VelourEditImportExportTest, ASectionGoesIntoAnotherCartOnlyAfterEveryQuestion)
{
    makeToneCart(QStringLiteral("9452"), 3, [](audiostore::HDItem &item) { item.setTitle(QStringLiteral("Other")); });
    const QString otherFile = stored(QStringLiteral("9452"))->FileName();
    const QByteArray otherBytes = audiotest::readBytes(otherFile);
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9451"), 4);
    ASSERT_TRUE(editor);
    editor->txtDescription[2]->setText(QStringLiteral("Second line"));
    ScriptedBrowser browser;
    // The scripted browser picks this cart whenever a target is asked for, and counts how often it
    // was shown.
    browser.answer = QStringLiteral("9452");
    const QString overwrite = QStringLiteral("There is already something in cart 9452, do you want to overwrite it?");
    // Listed after both carts exist, so a file that appears later can only come from the section
    // export.
    const QStringList filesBefore = storeFiles();

    struct Case {
        const char *name;
        int answer;
    };
    for (const Case c :
         {Case{"No to the overwrite", int(services::vbNo)}, Case{"the title dialog cancelled", int(services::vbYes)}}) {
        SCOPED_TRACE(c.name);
        editor->SetSelection(1, 2);
        run.answerer().clear();
        run.answerer().answer(c.answer);
        // Counted for the whole test: a dialog that should not show would
        // be cancelled by an earlier case's answer.
        if (c.answer == int(services::vbYes))
            testwindows::whenShown<ql::frmSelectCategory>([this](ql::frmSelectCategory *w) {
                ++titleDialogs;
                // The dialog has to be closed from this callback, because the command waits for it
                // and the lines below would not be reached.
                w->cmdCancel->click();
            });
        bool result = false;
        // The copy menu's entry, and the command itself.
        if (c.answer == int(services::vbNo)) {
            // The menu entry hands back no result, so this case rests on the checks that follow.
            // The direct call in the other branch starts from true and must set it to false.
            editor->toolAudioEditor_ButtonMenuClick(QStringLiteral("copytocart"));
        } else {
            result = true;
            editor->ExportSectionToCart(result);
        }
        EXPECT_FALSE(result);
        // The browser's count runs on over both cases: 1 after the first, 2 after the second. The
        // cart is thus chosen before the overwrite question, also when the answer is No.
        EXPECT_EQ(browser.shown, c.answer == int(services::vbNo) ? 1 : 2);
        EXPECT_EQ(shown("msgbox"), QStringList{overwrite});
        EXPECT_EQ(titleDialogs, c.answer == int(services::vbYes) ? 1 : 0);
        EXPECT_EQ(audiotest::readBytes(otherFile), otherBytes);
        EXPECT_EQ(stored(QStringLiteral("9452"))->Title(), QStringLiteral("Other"));
        EXPECT_EQ(storeFiles(), filesBefore) << "no temporary file stays";
        EXPECT_FALSE(editor->pnlProgress->isVisible());
        QCoreApplication::processEvents();
    }

    // Yes and OK: the cart holds the section with its details.
    editor->SetSelection(1, 2.5f);
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    QString proposed;
    int category = 0;
    // Reads the proposed title before accepting it, and picks the last category so that the stored
    // number can be compared with a choice made here. The captured locals outlive the dialog,
    // which closes within SaveSelection().
    testwindows::whenShown<ql::frmSelectCategory>([&](ql::frmSelectCategory *w) {
        proposed = w->txtItemTitle->text();
        w->comboCategory->setCurrentIndex(w->comboCategory->count() - 1);
        category = w->comboCategory->itemData(w->comboCategory->currentIndex()).toInt();
        w->cmdOK->click();
    });
    editor->SaveSelection();
    EXPECT_EQ(proposed, QStringLiteral("Clip of 'Tone'"));
    const auto clip = stored(QStringLiteral("9452"));
    EXPECT_NEAR(clip->Length(), 1.5, 0.02);
    EXPECT_NEAR(seconds(clip->FileName()), 1.5, 0.02);
    EXPECT_EQ(clip->Title(), QStringLiteral("Clip of 'Tone'"));
    // The second line was only typed in the window and never saved, yet the clip has it. The
    // description names the cart the clip was cut from.
    EXPECT_EQ(clip->Artist(1), QStringLiteral("Second line"));
    EXPECT_EQ(clip->Description(1), QStringLiteral("(From Cart 9451)"));
    EXPECT_EQ(clip->ContentTypeNumber(), 18);
    EXPECT_EQ(clip->CategoryNumber(), category);
    // The user's preferences now hold the number of the cart that received the clip, not that of
    // the cart being edited.
    EXPECT_EQ(desk::loggedOnUser()->AudioWallPreferences().GetValue(QStringLiteral("CartNumber"), 0).toInt(), 9452);
    EXPECT_FALSE(editor->pnlProgress->isVisible());
}

// Sends three clips to the pad and cancels the last. The proposed name depends on whether the
// selection touches the start, the end or neither, and the prompt gives the clip's length.
TEST_F(VelourEditImportExportTest, AClipOnThePadIsNamedFromWhereItStarts)
{
    // The clip files are looked for in this folder at the end, so it has to be set up before the
    // first export and last until the end of the test.
    const testsupport::ScopedTempFolder temp;
    // The pad is found through desk::Forms further down, so the cart windows have to be registered
    // before a clip is sent to it.
    desk::RegisterCartWindows();
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9461"), 20);
    ASSERT_TRUE(editor);
    struct Case {
        float from;
        float to;
        QString typed; // empty: cancel
        QString proposal;
    };
    // The first two selections miss the edges by 0.005 seconds (0.005 from the start, 19.995 of 20
    // at the end) and still count as touching them. The third lies in the middle and is named by
    // its start, 0:00:12.
    const Case cases[] = {
        {0.005f, 1.005f, QStringLiteral("First clip"), QStringLiteral("Clip (From Start) Tone")},
        {18.995f, 19.995f, QStringLiteral("Last clip"), QStringLiteral("Clip (To End) Tone")},
        {12, 12.25f, QString(), QStringLiteral("Clip (From 0:00:12s) Tone")},
    };
    QStringList prompts;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.proposal.toStdString());
        editor->SetSelection(c.from, c.to);
        QString proposal;
        // Has to be set up anew for each case before the export, which opens the box and waits for
        // it. Title and caption are joined with a bar so that one string checks both.
        testwindows::whenShown<ql::frmGoodInputBox>([&](ql::frmGoodInputBox *box) {
            proposal = box->Text1->text();
            prompts << box->windowTitle() + QLatin1Char('|') + box->lblCaption->text();
            if (c.typed.isEmpty()) {
                box->cmdCancel->click();
                return;
            }
            box->Text1->setText(c.typed);
            box->cmdOK->click();
        });
        editor->ExportSectionToPad();
        EXPECT_EQ(proposal, c.proposal);
    }
    const QString title = QStringLiteral("Send Section to Pad|What do you want to call this ");
    // The length is written without needless zeros: 1.005 - 0.005 gives "1." and 12.25 - 12 gives
    // ".25". The cancelled clip is in the list too, as its prompt did appear.
    EXPECT_EQ(prompts, (QStringList{title + QStringLiteral("1. second long clip?"),
                                    title + QStringLiteral("1. second long clip?"),
                                    title + QStringLiteral(".25 second long clip?")}));

    desk::Form *window = desk::Forms::Find(QString::fromLatin1(desk::WindowKinds::frmPad));
    ASSERT_TRUE(window);
    controls::uPad *pad = dynamic_cast<desk::frmPad *>(window)->ctlPad;
    ASSERT_EQ(pad->ItemCount(), 2);
    QStringList clipFiles;
    // The pad counts its items from 1, in the order the clips were sent.
    for (int i : {1, 2}) {
        const auto clip = pad->Item(i);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->HDReference(), QStringLiteral("<CLIP>"));
        EXPECT_EQ(clip->Title(), i == 1 ? QStringLiteral("First clip") : QStringLiteral("Last clip"));
        EXPECT_NEAR(seconds(clip->FileName()), 1.0, 0.02);
        clipFiles << QFileInfo(clip->FileName()).fileName();
    }
    // The folder listing is sorted by name while these were gathered in pad order, so they are
    // sorted before the two are compared.
    clipFiles.sort();
    EXPECT_EQ(QDir(temp.path()).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name), clipFiles)
        << "the cancelled clip's file went; the pad's stay";
}

// The format is set on the window's item while the opened tone is something else. Saving must then
// follow that format and not the one of the audio being edited.
TEST_F(VelourEditImportExportTest, AWmaCartIsWrittenInItsOwnEncoding)
{
    // The opened file is 8000 Hz mono: its nearest encoding is another.
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9471"), 2);
    ASSERT_TRUE(editor);
    const auto format = editor->mclsAudioInformation->AudioFormat();
    ASSERT_TRUE(format->setFormatKey(QStringLiteral("type=16;rate=44100;channels=2;kbps=96")));
    // Changes the audio, so that the save has new audio to encode and not just details to store.
    editor->SetSelection(0, 0.5f);
    editor->AudioDeleteSelection();
    waitForSurface(*editor);
    ASSERT_TRUE(editor->SaveCart()) << shown("msgbox").join(QLatin1Char('|')).toStdString();
    audiofile::AudioFormat written;
    bool found = false;
    // Reads the format from the saved file itself, since the window's item would just repeat the
    // key set above.
    written.ReadFromFile(editor->mclsAudioInformation->FileName(), found);
    ASSERT_TRUE(found);
    EXPECT_EQ(written.FileType(), int32_t(audiofile::aftWMA));
    EXPECT_EQ(written.SampleRate(), 44100);
    EXPECT_EQ(written.Channels(), 2);
    // Allows 88 to 104, because an encoder may settle on a rate near the one asked for.
    EXPECT_NEAR(written.BitRate(), 96, 8);
}

// Store and window differ on purpose after this import. The package has content type 0, which the
// store takes over, while the window's list goes on showing the cart's earlier 18.
TEST_F(VelourEditImportExportTest, AnImportLeavingNoContentTypeShowsTheCartsEarlierOne)
{
    makeToneCart(QStringLiteral("9481"), 1, [](audiostore::HDItem &item) {
        item.setTitle(QStringLiteral("Untyped"));
        item.setContentTypeNumber(0);
    });
    makeToneCart(QStringLiteral("9482"), 2, [](audiostore::HDItem &item) {
        item.setContentTypeNumber(18);
        item.setCategoryNumber(104);
    });
    const QString package = transportOf(QStringLiteral("9481"), run.root() + QStringLiteral("/untyped.zip"));
    ASSERT_FALSE(package.isEmpty());
    desk::frmVelourEdit *editor = open(QStringLiteral("9482"));
    ASSERT_TRUE(editor && editor->OpenHDItem(QStringLiteral("9482"), desk::emPreviewPlayer, false));
    const int category = 104; // Sport
    // Checks the lists before the import, so that the same values afterwards mean they were kept
    // and not that they were never shown.
    ASSERT_EQ(editor->comboContentType->currentData().toInt(), 18);
    ASSERT_EQ(editor->comboCategory->currentData().toInt(), category);
    run.answerer().clear();

    run.answerer().answer(int(services::vbYes));
    run.answerer().answer(package);
    editor->ImportIntoCart();
    EXPECT_EQ(stored(QStringLiteral("9482"))->ContentTypeNumber(), 0) << "as the package left it";
    EXPECT_EQ(editor->comboContentType->currentData().toInt(), 18);
    EXPECT_EQ(editor->comboCategory->currentData().toInt(), category);
}

// Cart 9492 was never made, so there is nothing to overwrite and no question is expected. No
// message box answer is queued for that reason.
TEST_F(VelourEditImportExportTest, TheWaveformViewsSelectionGoesIntoAnEmptyCartWithoutAQuestion)
{
    desk::frmVelourEdit *editor = openWaveform(QStringLiteral("9491"), 4);
    ASSERT_TRUE(editor);
    editor->SetSelection(1, 2);
    ScriptedBrowser browser;
    browser.answer = QStringLiteral("9492");
    // Accepts the dialog as it comes up, with the proposed title and category.
    testwindows::whenShown<ql::frmSelectCategory>([](ql::frmSelectCategory *w) { w->cmdOK->click(); });
    EXPECT_TRUE(editor->SaveSelection());
    EXPECT_TRUE(shown("msgbox").isEmpty()) << shown("msgbox").join(QLatin1Char('|')).toStdString();
    // Saving the selection also moves the window from the waveform view to the full editor. The
    // stored length of 1 second is the selection from 1 to 2, not the 4 second cart.
    EXPECT_EQ(editor->EditorMode(), desk::emFullEditor);
    EXPECT_NEAR(stored(QStringLiteral("9492"))->Length(), 1.0, 0.02);
}
