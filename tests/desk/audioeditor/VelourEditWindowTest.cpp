// The audio editor window's life cycle through the editor pool: made once,
// hidden by its close box and reused, freed, refusing to close while it must,
// and unloaded at shut-down.
#include "VelourEditRun.h"

#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazGeneral.h"
#include "files/TemporaryAttribute.h"

#include <QFile>
#include <QMdiSubWindow>

using namespace velouredittest;
using desk::AudioEditor_FN::EditorSlot;

namespace {

class VelourEditWindowTest : public VelourEditRun {};

} // namespace

// Each opened cart takes a free pool slot, and a new window is made when no loaded one is free.
// Three carts open together therefore need three windows and three loads, while a fourth cart
// opened after one was closed needs none.
TEST_F(VelourEditWindowTest, ThePoolHidesReusesAndUnloadsRealEditorWindows)
{
    desk::frmVelourEdit *first = open(QStringLiteral("9001"));
    desk::frmVelourEdit *second = open(QStringLiteral("9002"));
    desk::frmVelourEdit *third = open(QStringLiteral("9003"));
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(first != second && second != third);
    EXPECT_EQ(traceCount(QStringLiteral("VelourEdit Form Load(End)")), 3);
    // Each holds its cart (a new one, without a title yet).
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Cart 09001 - "));
    // Each was activated once as it was shown.
    EXPECT_EQ(traceCount(QStringLiteral("VelourEdit Form Activate(End)")), 3);

    // The close box hides the window; it stays loaded and its slot is free.
    ASSERT_FALSE(first->Unload(desk::vbFormControlMenu));
    // The close box ends in a hide, not an unload: the window object survives, falls back to
    // preview player mode and stays attached to its slot. The first window opened sits in slot 3,
    // which is why that slot is examined.
    EXPECT_TRUE(first->Loaded());
    EXPECT_FALSE(desk::ItemWindows::IsVisible(*first));
    EXPECT_EQ(first->EditorMode(), desk::emPreviewPlayer);
    EXPECT_FALSE(EditorSlot(3).InUse);
    EXPECT_EQ(EditorSlot(3).Editor, first);

    // The next cart reuses it without loading it again.
    EXPECT_EQ(open(QStringLiteral("9004")), first);
    // The load count must stay at 3 here; a 4 would mean the pool built another window although a
    // hidden one was free.
    EXPECT_EQ(traceCount(QStringLiteral("VelourEdit Form Load(End)")), 3);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();

    // The program's shut-down unloads every editor through its unload.
    run.stop();
    // Counts windows, not carts: four carts were opened, but cart 9004 shared the first window, so
    // shut-down runs three unloads.
    EXPECT_EQ(traceCount(QStringLiteral("Start frmVelourEdit:Form_Unload")), 3);
}

// Calls CancelHide directly, whose result is true when the window must stay open. One editor
// serves all the cases in turn, so whatever a case sets has to be undone before the next one runs.
TEST_F(VelourEditWindowTest, CloseRefusalsAndSavePrompts)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    struct Case {
        const char *name;
        std::function<void(desk::frmVelourEdit &)> arrange;
        int answer; // the answer to a save prompt, 0 for none
        bool stays;
        const char *prompt; // "" for no box
        bool cancelled;     // the main window's unload-cancelled flag
    };
    const QString saveCart = QStringLiteral("Do you want to save the changes you made to Cart 9001?");
    // The first three cases set one blocking flag each: deciding refuses without a box, loading
    // and saving each explain themselves. The edited cases depend on the answer: Cancel keeps the
    // window and raises the main window's flag, No lets it go and leaves the flag down.
    const std::vector<Case> cases = {
        {"deciding", [](auto &w) { w.bInhibitUnloading = true; }, 0, true, "", false},
        {"loading", [](auto &w) { w.bLoadingInfo = true; }, 0, true,
         "You cannot close this window until it has finished loading the Audio Information!", false},
        {"saving", [](auto &w) { w.bSavingInfo = true; }, 0, true,
         "You cannot close this window until it has finished saving the Audio Information!", false},
        {"edited, cancel", [](auto &w) { w.SetTextEdited(); }, services::vbCancel, true,
         "Do you want to save the changes you made to Cart 9001?", true},
        {"edited, no", [](auto &w) { w.SetTextEdited(); }, services::vbNo, false,
         "Do you want to save the changes you made to Cart 9001?", false},
        {"unchanged", [](auto &) {}, 0, false, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run.answerer().clear();
        // Lowered for each case, because the "edited, cancel" case leaves it raised and the
        // "edited, no" case after it expects it down.
        run.window->bUnloadCancelled = false;
        // Set again for each case, as the save prompt is expected to name Cart 9001.
        editor->EditHDRef = QStringLiteral("9001");
        c.arrange(*editor);
        // With no answer scripted, the case expects either no box or a plain message.
        if (c.answer)
            run.answerer().answer(c.answer);
        EXPECT_EQ(editor->CancelHide(desk::vbFormControlMenu), c.stays);
        // Compares the whole list of prompts, so a second box fails the case as surely as a
        // missing one.
        EXPECT_EQ(prompts(), *c.prompt ? QStringList{QString::fromLatin1(c.prompt)} : QStringList());
        EXPECT_EQ(run.window->bUnloadCancelled, c.cancelled);
        // Nothing is left set that would keep the window open for ever.
        EXPECT_EQ(editor->bInhibitUnloading, std::string(c.name) == "deciding");
        // The deciding case keeps its flag through the refusal, and any of the three flags left
        // set would make the later cases refuse as well.
        editor->bInhibitUnloading = editor->bLoadingInfo = editor->bSavingInfo = false;
        if (!c.stays) {
            EXPECT_FALSE(editor->bEdited);
        }
        // A cancelled close keeps the edits, so they are dropped here; otherwise the "unchanged"
        // case would start with changes to save.
        editor->ClearEdits();
    }
    run.window->bUnloadCancelled = false;
}

// A placeholder is a cart titled "Editing" with length 0 whose description names the workstation
// that holds it. Closing the editor gives back only one held by this workstation: 9101 names it
// and goes, 9102 names another studio and must survive.
TEST_F(VelourEditWindowTest, AnUnrecordedPlaceholderOfThisWorkstationIsGivenBack)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    // Taken from the running program, so the description matches whatever name this machine
    // reports.
    const QString here = desk::programObjects().DuzoRazGeneral->WorkstationName();
    struct Case {
        const char *cart;
        QString line3;
        bool deleted;
    };
    for (const Case &c : {Case{"9101", QStringLiteral("On ") + here, true},
                          Case{"9102", QStringLiteral("On another-studio"), false}}) {
        audiostore::HDItem placeholder;
        placeholder.setTitle(QStringLiteral("Editing"));
        placeholder.setLength(0);
        placeholder.setDescription(c.line3);
        ASSERT_EQ(store()->SaveHDItem(QString::fromLatin1(c.cart), placeholder, audiostore::kSaveEverything),
                  audiostore::srOK);
        // Makes sure the placeholder really was stored, so that a missing one further down can
        // only come from the close.
        ASSERT_TRUE(store()->GetHDItem(QString::fromLatin1(c.cart)));
        editor->EditHDRef = QString::fromLatin1(c.cart);
        // The close is allowed for both carts; the difference lies only in what happens to the
        // stored item.
        EXPECT_FALSE(editor->CancelHide(desk::vbFormCode));
        // Deletion is judged by the title read back: for 9101 it must no longer be "Editing", for
        // 9102 it must still be.
        EXPECT_EQ(store()->GetHDItem(QString::fromLatin1(c.cart))->Title() != QLatin1String("Editing"), c.deleted)
            << c.cart;
    }
}

// In standalone mode the reason for closing decides: the close box is refused, while a close asked
// for by code goes through.
TEST_F(VelourEditWindowTest, StandaloneCloseBoxEmptiesTheWindowAndKeepsItOpen)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    editor->setStandaloneMode(true);
    EXPECT_TRUE(editor->CancelHide(desk::vbFormControlMenu));
    EXPECT_FALSE(editor->CancelHide(desk::vbFormCode));
    editor->setStandaloneMode(false);
}

TEST_F(VelourEditWindowTest, CaptionNamesTheCartAndAWaveformPreview)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    QStringList captions;
    // The observer is installed globally and writes into the local captions list by reference, so
    // it has to be removed before this test returns.
    desk::AudioEditor_FN::setNoticeObserver([&](const QString &notice, desk::Form *, const QString &text) {
        if (notice == QLatin1String("Caption"))
            captions << text;
    });
    struct Case {
        bool standalone;
        const char *cart;
        const char *file;
        int mode;
        const char *caption;
    };
    // Standalone windows announce an empty caption whatever they hold. Otherwise a cart gives its
    // trimmed number and title, with "Preview" added only in mode 2, so " 9001 " in mode 1 becomes
    // "Cart 9001 - Morning News". Without a cart, the file path is shown in mode 2.
    for (const Case c : {Case{true, "9001", "/audio/a.wav", 2, ""}, Case{false, "", "", 1, ""},
                         Case{false, "", "/audio/a.wav", 2, "/audio/a.wav"},
                         Case{false, " 9001 ", "/audio/a.wav", 1, "Cart 9001 - Morning News"},
                         Case{false, "9001", "/audio/a.wav", 3, "Cart 9001 - Morning News"},
                         Case{false, "9001", "/audio/a.wav", 2, "Cart 9001 - Morning News - Preview"}}) {
        // Emptied for each case, so that the last caption cannot be one left from the case before.
        captions.clear();
        auto item = std::make_shared<audiostore::HDItem>();
        item->setReference(QString::fromLatin1(c.cart));
        item->setFileName(QString::fromLatin1(c.file));
        item->setTitle(QStringLiteral("Morning News"));
        editor->mclsAudioInformation = item;
        editor->setStandaloneMode(c.standalone);
        editor->setEditorMode(c.mode);
        editor->UpdateCaption();
        ASSERT_FALSE(captions.isEmpty());
        // Only the last caption counts, so any sent while the modes were being set do not matter.
        // Converting to std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(captions.last().toStdString(), c.caption) << c.cart << " " << c.mode;
    }
    desk::AudioEditor_FN::setNoticeObserver({});
    editor->setStandaloneMode(false);
}

// Hiding the window releases its item and takes the temporary attribute off the audio file each
// time, but off the .LST file beside it only when list files are in use.
TEST_F(VelourEditWindowTest, ReleasingTheItemClearsTheListFileOnlyWithTheOption)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    const QString wav = run.root() + QStringLiteral("/standalone.wav");
    const QString list = run.root() + QStringLiteral("/standalone.LST");
    for (const bool option : {false, true}) {
        // Both files are made and marked again for each round, since the round before has already
        // cleared at least the audio file's mark.
        for (const QString &file : {wav, list}) {
            QFile touch(file);
            ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
            touch.close();
            ASSERT_TRUE(qlGeneral::SetTemporaryFileAttribute(file));
        }
        store()->DarirarerSettings()->setUseListFiles(option);
        auto item = std::make_shared<audiostore::HDItem>();
        item->setFileName(wav);
        editor->mclsAudioInformation = item;
        editor->EditHDRef.clear();
        editor->HideMe(0, true);
        EXPECT_FALSE(qlGeneral::HasTemporaryFileAttribute(wav));
        // With the option off the list file keeps its mark, with it on the mark is gone, hence the
        // negation.
        EXPECT_EQ(qlGeneral::HasTemporaryFileAttribute(list), !option) << option;
    }
    store()->DarirarerSettings()->setUseListFiles(false);
}
