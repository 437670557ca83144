// The full editor's edits: cut, copy, paste and mix paste through the clip
// area, deleting (or silencing one channel), undo and redo, and inserting a
// file or the pad's mix-down, with the edited flags, the toolbar and the
// progress panel kept in step, and the mix levels remembered per user.
#include "VelourEditPlayRun.h"

#include "ScopedTempFolder.h"

#include "audioeditor/frmVelourEditTransform.h"
#include "carts/CartWindows.h"
#include "carts/frmPad.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "pad/uPad.h"
#include "playout/AudioDevice.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <vector>

using namespace velouredittest;

namespace {

// Runs the full editor's audio edits on a two-second stereo cart and checks the length, the edited
// flags, the toolbar, the progress panel and the prompts. A test opens its cart with openFull,
// sets a selection or cursor position, starts the edit and waits for the surface, because an edit
// can still be running when its call returns. MixDialog answers the mix level dialog in place of a
// person. Lengths are counted in frames at 44100 a second, so an untouched cart has 88200.
constexpr int64_t kCartFrames = 44100 * 2; // makeCart's two seconds

// While it lives, the mix dialog shows through here: it notes the levels
// it opened with and answers OK or Cancel.
class MixDialog {
public:
    explicit MixDialog(bool ok)
    {
        // The function stored here keeps this object's address, so it must be taken out again
        // before the object goes. The static_cast relies on the transform form being the dialog
        // that comes up meanwhile.
        m_previous = desk::setModalShower([this, ok](QDialog &dialog) {
            auto &form = static_cast<desk::frmVelourEditTransform &>(dialog);
            form.show();
            // The levels are read before the click, as "original/new", so they are the ones the
            // dialog opened with.
            shown << form.box(QStringLiteral("txtMixPasteOriginal"))->text() + QLatin1Char('/') +
                         form.box(QStringLiteral("txtMixPasteNewAudio"))->text();
            (ok ? form.cmdOK : form.cmdCancel)->click();
            form.hide();
            return form.result();
        });
    }
    // Puts the earlier shower back, so MixDialog objects have to end in the reverse order of their
    // creation.
    ~MixDialog() { desk::setModalShower(std::move(m_previous)); }
    // A copy would put the earlier shower back a second time, and the stored function would still
    // point at the first object.
    MixDialog(const MixDialog &) = delete;
    MixDialog &operator=(const MixDialog &) = delete;

    // Gets one entry for each showing, so an empty list proves that no dialog came up.
    QStringList shown;

private:
    desk::ModalShower m_previous;
};

// Adds helpers that read the cursor and the samples straight from the editing surface, so a check
// can tell what happened to the audio apart from what the window shows.
class VelourEditClipboardTest : public VelourEditPlayRun {
protected:
    // A cart of two seconds of stereo tone in the full editor.
    desk::frmVelourEdit *openFull(const QString &cart)
    {
        makeCart(cart, QStringLiteral("Tone"));
        desk::frmVelourEdit *editor = open(cart);
        // The cart is opened again by name to get it into full editor mode. ASSERT macros cannot
        // be used in a function that returns a value, so a failure is recorded and callers must
        // check for null.
        if (!editor || !editor->OpenHDItem(cart, desk::emFullEditor, false)) {
            ADD_FAILURE() << "cart " << cart.toStdString() << " did not open";
            return nullptr;
        }
        waitForSurface(*editor);
        // Drops prompts from the opening, so prompts() holds what the test itself caused.
        run.answerer().clear();
        return editor;
    }
    // Positions are frames and the end is not included: 1000 to 3000 covers 2000 frames. Equal
    // ends select nothing and just place the cursor.
    static void select(desk::frmVelourEdit &editor, int64_t first, int64_t last)
    {
        auto &cursor = editor.ctlEditor->Cursor();
        cursor.setSelectionStart(first);
        cursor.setSelectionEnd(last);
        cursor.setHasSelection(first != last);
        cursor.setPosition(first);
    }
    static int64_t length(desk::frmVelourEdit &editor) { return editor.ctlEditor->Cursor().AudioLength(); }
    // Which buttons of the audio toolbar are enabled.
    static QList<bool> toolbarState(desk::frmVelourEdit &editor)
    {
        // The states are kept in toolbar order, so two lists can be compared position by position.
        QList<bool> states;
        for (QAction *action : editor.toolAudioEditor->actions())
            states << action->isEnabled();
        return states;
    }
    // After the surface has finished: the panel is hidden and the toolbar
    // has come back.
    static void expectSettled(desk::frmVelourEdit &editor)
    {
        // Waiting comes first, because the panel and the buttons may still be in their busy state
        // while the surface works.
        waitForSurface(editor);
        EXPECT_FALSE(editor.pnlProgress->isVisible());
        EXPECT_TRUE(editor.AudioButton(QStringLiteral("paste"))->isEnabled());
    }
    // Needs a Directory with a current user, so the test that takes the Directory away must put it
    // back before calling this.
    static directory::UserPreferences &preferences()
    {
        return desk::programObjects().Directory->CurrentUser()->Preferences();
    }
    // A setting that was not stored reads as "none", whose toInt() is 0, a level that no case
    // expects.
    static QVariant storedLevel(const char *setting) { return preferences().GetValue(setting, QStringLiteral("none")); }
    // Frames of one channel (0 left) of the surface's audio.
    static std::vector<int16_t> channel(desk::frmVelourEdit &editor, int which, int64_t first, int64_t count)
    {
        // Samples of the two channels alternate, so a frame takes two places: the right sample of
        // frame 3 is at 3 * 2 + 1 = 7.
        std::vector<int16_t> frames(size_t(count) * 2);
        editor.ctlEditor->document().read(first, count, frames.data());
        std::vector<int16_t> samples;
        for (int64_t i = 0; i < count; ++i)
            samples.push_back(frames[size_t(i * 2 + which)]);
        return samples;
    }
    // An empty list counts as silent too, so callers must ask for at least one frame.
    static bool silent(const std::vector<int16_t> &samples)
    {
        return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
    }
};

} // namespace

TEST_F(VelourEditClipboardTest, PastingAnEmptyOrMissingClipAreaWarnsAndChangesNothing)
{
    desk::frmVelourEdit *editor = openFull(QStringLiteral("9300"));
    ASSERT_TRUE(editor);
    const QString clip = editor->ctlEditor->ClipFile();
    struct Case {
        const char *name;
        bool emptyFile;
        // A pointer to the method lets the same checks run for plain paste and mix paste.
        void (desk::frmVelourEdit::*edit)();
    };
    for (const Case &c : {Case{"paste, no file", false, &desk::frmVelourEdit::AudioPaste},
                          Case{"paste, empty file", true, &desk::frmVelourEdit::AudioPaste},
                          Case{"mix paste, no file", false, &desk::frmVelourEdit::AudioMixPaste},
                          Case{"mix paste, empty file", true, &desk::frmVelourEdit::AudioMixPaste}}) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier row left, so the rows without a file really have none.
        QFile::remove(clip);
        if (c.emptyFile) {
            // Opening for writing creates the file with no bytes in it, and the end of the block
            // closes it.
            QFile file(clip);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        run.answerer().clear();
        const QList<bool> before = toolbarState(*editor);
        // Set to answer OK, so a dialog that did come up would let the mix go ahead and mark the
        // cart as edited.
        MixDialog dialog(true);
        (editor->*c.edit)();
        EXPECT_EQ(prompts(), QStringList{QStringLiteral("There is nothing on the Clipboard to Paste!")});
        EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).first().style, services::vbExclamation);
        // The clip area has to be checked before the levels are asked for.
        EXPECT_TRUE(dialog.shown.isEmpty());
        EXPECT_FALSE(editor->bEdited);
        EXPECT_FALSE(editor->bAudioEdited);
        EXPECT_EQ(toolbarState(*editor), before);
        EXPECT_EQ(length(*editor), kCartFrames);
    }
}

TEST_F(VelourEditClipboardTest, CutCopyPasteUndoAndRedoKeepTheFlagsAndTheToolbarInStep)
{
    desk::frmVelourEdit *editor = openFull(QStringLiteral("9310"));
    ASSERT_TRUE(editor);
    const int64_t piece = 44100 / 2;
    struct Step {
        const char *name;
        std::function<void()> edit;
        int64_t length;
        bool audioEdited;
    };
    // The steps build on one another. With a piece of 22050 frames the lengths run 88200, 110250,
    // 88200, 66150, 0, 66150 and 0. Copying does not mark the audio as edited, while an undo
    // leaves the mark in place.
    const Step steps[] = {
        {"copy",
         [&] {
             select(*editor, 0, piece);
             editor->AudioCopy();
         },
         kCartFrames, false},
        {"paste",
         [&] {
             select(*editor, 0, 0);
             editor->AudioPaste();
         },
         kCartFrames + piece, true},
        {"undo", [&] { editor->AudioUndo(); }, kCartFrames, true},
        {"cut",
         [&] {
             select(*editor, 0, piece);
             editor->AudioCut();
         },
         kCartFrames - piece, true},
        {"select all, cut",
         [&] {
             editor->AudioSelectAll();
             editor->AudioCut();
         },
         0, true},
        {"undo", [&] { editor->AudioUndo(); }, kCartFrames - piece, true},
        {"redo", [&] { editor->AudioRedo(); }, 0, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Noted before the step, because an undo is expected to leave the save button as it found
        // it, while other edits must enable it.
        const bool saveBefore = editor->MainButton(QStringLiteral("save"))->isEnabled();
        s.edit();
        expectSettled(*editor);
        EXPECT_EQ(length(*editor), s.length);
        EXPECT_EQ(editor->bAudioEdited, s.audioEdited);
        // The name is a plain character pointer; QByteArray compares the text rather than the
        // address.
        if (QByteArray(s.name) == "undo")
            EXPECT_EQ(editor->MainButton(QStringLiteral("save"))->isEnabled(), saveBefore);
        else if (s.audioEdited)
            EXPECT_TRUE(editor->MainButton(QStringLiteral("save"))->isEnabled());
    }
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();

    // A cut with nothing selected changes nothing and leaves the toolbar usable.
    editor->AudioUndo();
    // The undo brings back the 66150 frames the redo had removed, and it must finish before a new
    // selection is set.
    waitForSurface(*editor);
    select(*editor, 100, 100);
    editor->AudioCut();
    expectSettled(*editor);
    EXPECT_EQ(length(*editor), kCartFrames - piece);

    // A cut the busy surface refuses is told, and the panel goes.
    run.answerer().clear();
    select(*editor, 0, piece);
    // A result of 0 means the mix has started. There is deliberately no wait before the cut, which
    // must find the surface busy.
    ASSERT_EQ(editor->ctlEditor->MixPaste(100, 100), 0);
    editor->AudioCut();
    // Checked without waiting, since the refused cut has to take its own panel away.
    EXPECT_FALSE(editor->pnlProgress->isVisible());
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("There was a problem cutting the audio")))
        << prompts().first().toStdString();
    expectSettled(*editor);
    // The mix leaves the length alone, so a shorter result would mean the refused cut had gone
    // through after all.
    EXPECT_EQ(length(*editor), kCartFrames - piece);
}

TEST_F(VelourEditClipboardTest, MixPasteRemembersTheLevelsOfALoggedOnUserOnly)
{
    desk::frmVelourEdit *editor = openFull(QStringLiteral("9320"));
    ASSERT_TRUE(editor);
    // A quarter of a second, 11025 frames, goes to the clip area and serves all the rows below.
    select(*editor, 0, 44100 / 4);
    editor->AudioCopy();
    struct Case {
        const char *name;
        bool user;
        QVariant storedOriginal, storedNew;
        bool ok;
        QString shown;
        QVariant afterOriginal, afterNew; // the settings afterwards
    };
    // Stored levels of 0 and 500 are brought to 1 and 300, and OK stores them that way. Cancelling
    // keeps the stored pair. With nobody logged on the dialog opens at 50/50, and OK leaves the
    // stored 80/120 alone.
    const Case cases[] = {
        {"out of range", true, 0, 500, true, QStringLiteral("1/300"), 1, 300},
        {"cancelled", true, 80, 120, false, QStringLiteral("80/120"), 80, 120},
        {"nobody logged on", false, 80, 120, true, QStringLiteral("50/50"), 80, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The levels are written while the Directory is still there, because preferences() goes
        // through it.
        for (const auto &[setting, value] : {std::pair{desk::frmVelourEdit::kMixOriginalSetting, c.storedOriginal},
                                             std::pair{desk::frmVelourEdit::kMixNewAudioSetting, c.storedNew}})
            ASSERT_TRUE(preferences().SetValue(setting, value, 50));
        editor->ClearEdits();
        // Mixing in at one second ends at 44100 + 11025 = 55125, well inside the 88200 frames, so
        // the length must not change.
        editor->ctlEditor->Cursor().setPosition(44100);
        editor->ctlEditor->Cursor().setHasSelection(false);
        const auto directory = desk::programObjects().Directory;
        if (!c.user)
            desk::programObjects().Directory = nullptr;
        {
            MixDialog dialog(c.ok);
            editor->AudioMixPaste();
            EXPECT_EQ(dialog.shown, QStringList{c.shown});
        }
        // Put back before the stored levels are read below.
        desk::programObjects().Directory = directory;
        // A cancelled dialog starts no work on the surface, so the panel must be gone by the time
        // the call returns.
        EXPECT_FALSE(editor->pnlProgress->isVisible());
        EXPECT_EQ(editor->bAudioEdited, c.ok);
        if (c.ok)
            expectSettled(*editor);
        EXPECT_EQ(storedLevel(desk::frmVelourEdit::kMixOriginalSetting).toInt(), c.afterOriginal.toInt());
        EXPECT_EQ(storedLevel(desk::frmVelourEdit::kMixNewAudioSetting).toInt(), c.afterNew.toInt());
        EXPECT_EQ(length(*editor), kCartFrames);
    }
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
}

TEST_F(VelourEditClipboardTest, DeletingRemovesTheSectionOrSilencesItInTheChannelsBeingEdited)
{
    desk::frmVelourEdit *editor = openFull(QStringLiteral("9330"));
    ASSERT_TRUE(editor);
    const int64_t first = 1000, last = 3000;

    // Only the left channel is being edited: the section stays, silent there.
    auto &channels = editor->ctlEditor->Channels();
    // Channel 2 is the right one, which channel() counts as 1. Taking it out of the selection
    // leaves the left channel to be edited.
    channels.setCurrent(2);
    channels.setSelected(false);
    select(*editor, first, last);
    editor->AudioDeleteSelection();
    expectSettled(*editor);
    EXPECT_TRUE(editor->bAudioEdited);
    EXPECT_EQ(length(*editor), kCartFrames);
    EXPECT_TRUE(silent(channel(*editor, 0, first, last - first)));
    EXPECT_FALSE(silent(channel(*editor, 1, first, last - first)));
    // The end of the section is not included, so the tone must carry on from frame 3000.
    EXPECT_FALSE(silent(channel(*editor, 0, last, 100)));

    // Both channels: the section goes.
    channels.setCurrent(2);
    channels.setSelected(true);
    select(*editor, first, last);
    editor->AudioDeleteSelection();
    expectSettled(*editor);
    // 88200 less the 2000 frames of the section gives 86200.
    EXPECT_EQ(length(*editor), kCartFrames - (last - first));

    // Everything: the view shows the whole (empty) audio.
    editor->ctlEditor->ZoomTo(10, 20);
    editor->AudioSelectAll();
    editor->AudioDeleteSelection();
    expectSettled(*editor);
    EXPECT_EQ(length(*editor), 0);
    EXPECT_EQ(editor->ctlEditor->Cursor().ViewStart(), 0);
    EXPECT_EQ(editor->ctlEditor->Cursor().ViewEnd(), 0);
}

TEST_F(VelourEditClipboardTest, InsertingAFileAsksForItAndTellsWhenItIsMissing)
{
    desk::frmVelourEdit *editor = openFull(QStringLiteral("9340"));
    ASSERT_TRUE(editor);
    const QString tone = toneFile(QStringLiteral("insert.wav"), 0.5); // 4000 frames at 8000 Hz
    ASSERT_FALSE(tone.isEmpty());
    // The half second is brought to the cart's rate, so the file's 4000 frames become 22050.
    const int64_t inserted = 44100 / 2;
    const QString missing = run.root() + QStringLiteral("/none.wav");
    struct Case {
        const char *name;
        bool mix;
        QString given;   // the name passed in; empty: the chooser asks
        QVariant chosen; // the chooser's answer (invalid: cancelled)
        QString writtenBack;
        QString message;
        int64_t length;
    };
    // The chooser's answer is trimmed, and a name without an extension finds insert.wav. The
    // mixed-in file starts at 0 and is shorter than the cart, so it adds no length.
    const Case cases[] = {
        {"cancelled", false, {}, QVariant(), {}, {}, kCartFrames},
        {"not there",
         false,
         {},
         QStringList{QStringLiteral("  ") + missing + QStringLiteral(" ")},
         missing,
         QStringLiteral("The file you chose (") + missing + QStringLiteral(") cannot be found"),
         kCartFrames},
        {"typed without extension",
         false,
         {},
         QStringList{run.root() + QStringLiteral("/insert")},
         tone,
         {},
         kCartFrames + inserted},
        {"given, mixed in", true, tone, QVariant(), tone, {}, kCartFrames},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run.answerer().clear();
        if (c.given.isEmpty())
            run.answerer().answer(c.chosen);
        editor->ClearEdits();
        editor->ctlEditor->Cursor().setHasSelection(false);
        editor->ctlEditor->Cursor().setPosition(0);
        bool mix = c.mix;
        // A variable of its own, because the call writes the name it settled on back into it.
        QString name = c.given;
        {
            MixDialog dialog(true);
            editor->AudioInsertFile(mix, name);
            EXPECT_EQ(dialog.shown.size(), c.mix ? 1 : 0);
        }
        EXPECT_EQ(name, c.writtenBack);
        const auto asked = run.answerer().shown(QStringLiteral("open"));
        // The chooser must stay away when a name was passed in.
        ASSERT_EQ(asked.size(), c.given.isEmpty() ? 1 : 0);
        if (!asked.isEmpty())
            EXPECT_EQ(asked.first().prompt, QStringLiteral("Select the file that you want to insert into this audio:"));
        EXPECT_EQ(prompts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_FALSE(editor->pnlProgress->isVisible());
        // Both conditions are needed: the missing file's name is written back too, but nothing is
        // inserted.
        EXPECT_EQ(editor->bAudioEdited, !c.writtenBack.isEmpty() && c.message.isEmpty());
        waitForSurface(*editor);
        EXPECT_EQ(length(*editor), c.length);
        // Takes the insertion out again, so the next row starts from 88200 frames.
        if (editor->bAudioEdited)
            editor->AudioUndo();
        waitForSurface(*editor);
    }
}

TEST_F(VelourEditClipboardTest, InsertingThePadPutsInItsMixDownAndLeavesNoFileBehind)
{
    // Comes before anything that may write a temporary file, because the last check lists the
    // temporary folder.
    const testsupport::ScopedTempFolder temp;
    makeCart(QStringLiteral("9351"), QStringLiteral("First"));
    makeCart(QStringLiteral("9352"), QStringLiteral("Second"));
    desk::frmVelourEdit *editor = openFull(QStringLiteral("9350"));
    ASSERT_TRUE(editor);
    // The window kinds have to be registered before the catalogue can create a pad.
    desk::RegisterCartWindows();
    desk::Form *window =
        desk::windowCatalogue().Create(QString::fromLatin1(desk::WindowKinds::frmPad), run.window.get());
    auto *pad = window ? dynamic_cast<desk::frmPad *>(window)->ctlPad : nullptr;
    ASSERT_TRUE(pad);
    bool mix = false;

    // An empty pad: nothing happens.
    editor->AudioInsertPad(mix);
    EXPECT_FALSE(editor->pnlProgress->isVisible());
    EXPECT_FALSE(editor->bAudioEdited);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(length(*editor), kCartFrames);

    ASSERT_TRUE(pad->AddEntry(QStringLiteral("9351")));
    ASSERT_TRUE(pad->AddEntry(QStringLiteral("9352")));
    editor->ctlEditor->Cursor().setPosition(0);
    editor->AudioInsertPad(mix);
    expectSettled(*editor);
    EXPECT_TRUE(editor->bAudioEdited);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    // The cart's own 88200 frames and two pad entries of the same length make 264600.
    EXPECT_EQ(length(*editor), 3 * kCartFrames);
    // Looked at after the surface has settled, when the mix-down file is no longer needed. QDir
    // name filters ignore case by default, so a .wav would be found as well.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("*.WAV")}, QDir::Files).isEmpty());
}
