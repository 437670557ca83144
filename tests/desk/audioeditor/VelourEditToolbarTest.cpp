// The audio toolbar's drop-down menus: the pad entries follow the pad, the
// channel entries choose what edits act on, another cart's audio is inserted
// or mixed in, the desktop clipboard carries a selection, and every other
// entry goes to the command processor.
#include "ScriptedCartBrowser.h"
#include "VelourEditPlayRun.h"

#include "transform/TransformDriver.h"

#include "forms/Form.h"

#include "audio/AudioFixtures.h"
#include "pad/uPad.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

using namespace velouredittest;

namespace {

// The docked pad window with its pad.
class PadWindow : public QWidget, public desk::Form {
public:
    // QWidget is the first base and so is complete when Form receives a reference to it. The pad
    // is a child of the window and is deleted with it by Qt.
    PadWindow()
        : Form(static_cast<QWidget &>(*this))
        , pad(new controls::uPad(this))
    {
        setObjectName(QStringLiteral("frmPad"));
    }
    controls::uPad *pad;

protected:
    // The test keeps its window as a local variable, so an unload must not delete it as if it came
    // from new.
    bool deleteOnUnload() const override { return false; }
};

// Adds what the toolbar tests need on top of the play run: an editor with a chosen number of
// channels, and ways to read the channel choice and the length back from the surface. Menu entries
// are triggered either through their action or by handing the key straight to
// toolAudioEditor_ButtonMenuClick.
class VelourEditToolbarTest : public VelourEditPlayRun {
protected:
    // The full editor over a 2 s tone of 8000 Hz with `channels`.
    desk::frmVelourEdit *fullEditorWith(int channels)
    {
        if (channels == 1)
            return fullEditor(2);
        // The window is first brought up with the mono tone, then its item is pointed at the
        // stereo file and the surface is loaded again.
        desk::frmVelourEdit *editor = fullEditor(2);
        if (!editor)
            return nullptr;
        audiotest::Tone tone;
        tone.sampleRate = 8000;
        tone.channels = channels;
        // 16000 frames at 8000 Hz are the same 2 s as the mono tone, so length checks do not
        // depend on the channel count.
        tone.frames = 16000;
        const QString wav = run.root() + QStringLiteral("/stereo.wav");
        if (!audiotest::writeWav(wav, tone))
            return nullptr;
        // The name has to be on the item before SetupEditor, which loads the surface from it.
        editor->mclsAudioInformation->setFileName(wav);
        if (!editor->SetupEditor(0))
            return nullptr;
        waitForSurface(*editor);
        return editor;
    }
    static std::vector<bool> selectedChannels(desk::frmVelourEdit &editor)
    {
        auto &channels = editor.ctlEditor->Channels();
        std::vector<bool> selected;
        for (int32_t c = 1; c <= channels.Count(); ++c) {
            // Selected answers for the current channel, so each one is made current before it is
            // asked; afterwards the last channel stays current. Channels count from 1.
            channels.setCurrent(c);
            selected.push_back(channels.Selected());
        }
        return selected;
    }
    static double lengthOf(desk::frmVelourEdit &editor)
    {
        auto &cursor = editor.ctlEditor->Cursor();
        return double(cursor.SamplesToMs(cursor.AudioLength())) / 1000.0;
    }
    static void chooseMenuEntry(desk::frmVelourEdit &editor, const QString &key)
    {
        // Entries of the drop-down menus are found under their key with "#menu" behind it, which
        // keeps them apart from a toolbar button of the same key.
        editor.AudioButton(key + QStringLiteral("#menu"))->trigger();
    }
};

} // namespace

TEST_F(VelourEditToolbarTest, ThePadEntriesOfThePasteMenuFollowThePad)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    QMenu *menu = editor->AudioButton(QStringLiteral("paste"))->menu();
    ASSERT_TRUE(menu);
    const auto padEntries = [&] {
        return std::pair{editor->AudioButton(QStringLiteral("insertpad#menu"))->isEnabled(),
                         editor->AudioButton(QStringLiteral("mixinsertpad#menu"))->isEnabled()};
    };
    // Sending the signal by hand runs what is connected to it without opening the menu, which
    // would wait for a user.
    emit menu->aboutToShow();
    EXPECT_EQ(padEntries(), std::pair(false, false)) << "no pad window";

    PadWindow window;
    struct Case {
        int items;
        bool enabled;
    };
    // The step back to no items shows that the entries are switched off again, not just on.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{0, false}}) {
        window.pad->Clear();
        for (int i = 0; i < c.items; ++i)
            ASSERT_TRUE(window.pad->AddEntry(controls::uPad::kPause));
        emit menu->aboutToShow();
        EXPECT_EQ(padEntries(), std::pair(c.enabled, c.enabled)) << c.items << " items";
    }
    // Another button's menu leaves them alone.
    editor->toolAudioEditor_ButtonDropDown(QStringLiteral("copy"));
    window.pad->Clear();
    editor->toolAudioEditor_ButtonDropDown(QStringLiteral("Normalise"));
    EXPECT_EQ(padEntries(), std::pair(false, false));
    editor->toolAudioEditor_ButtonDropDown(QStringLiteral("PASTE"));
    EXPECT_EQ(padEntries(), std::pair(false, false));
}

TEST_F(VelourEditToolbarTest, TheChannelEntriesChooseWhatEditsActOn)
{
    struct Case {
        int channels;
        QString key;
        std::vector<bool> selected;
    };
    // A mono file has no right channel, so choosing right leaves its one channel unselected. The
    // mixed spelling of the keys shows that case does not matter.
    const Case cases[] = {
        {1, QStringLiteral("leftchannel"), {true}},
        {1, QStringLiteral("RightChannel"), {false}},
        {2, QStringLiteral("LEFTCHANNEL"), {true, false}},
        {2, QStringLiteral("rightchannel"), {false, true}},
    };
    for (const Case &c : cases) {
        desk::frmVelourEdit *editor = fullEditorWith(c.channels);
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->ctlEditor->Channels().Count(), c.channels);
        editor->toolAudioEditor_ButtonMenuClick(c.key);
        EXPECT_EQ(selectedChannels(*editor), c.selected) << c.channels << " " << c.key.toStdString();
        // Choosing a channel changes what later edits touch, not the audio, so the cart must not
        // count as changed.
        EXPECT_FALSE(editor->bAudioEdited);
    }
    // Through the menu itself.
    desk::frmVelourEdit *editor = fullEditorWith(2);
    ASSERT_TRUE(editor);
    chooseMenuEntry(*editor, QStringLiteral("rightchannel"));
    EXPECT_EQ(selectedChannels(*editor), (std::vector<bool>{false, true}));
    // The button itself edits both channels again.
    editor->AudioButton(QStringLiteral("stereo"))->trigger();
    EXPECT_EQ(selectedChannels(*editor), (std::vector<bool>{true, true}));
}

TEST_F(VelourEditToolbarTest, AnotherCartIsInsertedOrMixedInAtThePlayPosition)
{
    // One second long, so an insert into the 2 s tone gives 3.0 while a mix lays it over the tone
    // and leaves 2.0.
    makeToneCart(QStringLiteral("9201"), 1);
    // Lives for the whole test and stands in for the cart browser; its answer is the cart a user
    // would have picked, and an empty one means cancelled.
    ScriptedBrowser browser;
    struct Case {
        const char *name;
        const char *key;
        QString answer;
        std::function<void(desk::frmVelourEditTransform &)> mixDialog;
        double length; // seconds after
    };
    const auto cancel = [](desk::frmVelourEditTransform &form) { form.cmdCancel->click(); };
    const auto ok = [](desk::frmVelourEditTransform &form) { form.cmdOK->click(); };
    const Case cases[] = {
        {"insert", "pastecart", QStringLiteral("9201"), {}, 3.0},
        {"browser cancelled", "pastecart", QString(), {}, 2.0},
        {"a cart without audio", "PasteCart", QStringLiteral("9299"), {}, 2.0},
        {"mix, levels cancelled", "mixpastecart", QStringLiteral("9201"), cancel, 2.0},
        {"mix", "mixpastecart", QStringLiteral("9201"), ok, 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        desk::frmVelourEdit *editor = fullEditor(2);
        ASSERT_TRUE(editor);
        // Clears the marks left by loading, so that bAudioEdited below can come from the paste
        // alone.
        editor->ClearEdits();
        browser.answer = c.answer;
        browser.shown = 0;
        int dialogs = 0;
        // Handles the levels dialog while it is modal. The insert cases have an empty mixDialog,
        // and calling an empty std::function throws, so a dialog there cannot pass unnoticed.
        transformtest::ScriptedModal modal([&](desk::frmVelourEditTransform &form) {
            ++dialogs;
            c.mixDialog(form);
        });
        editor->toolAudioEditor_ButtonMenuClick(QString::fromLatin1(c.key));
        waitForSurface(*editor);
        EXPECT_EQ(browser.shown, 1);
        // The cart without audio and the cancelled browser must end before any levels are asked
        // for.
        EXPECT_EQ(dialogs, c.mixDialog ? 1 : 0);
        EXPECT_NEAR(lengthOf(*editor), c.length, 0.01);
        EXPECT_FALSE(editor->pnlProgress->isVisible());
        // The cart counts as changed from the moment it was asked for.
        EXPECT_TRUE(editor->bAudioEdited);
        EXPECT_TRUE(editor->MainButton(QStringLiteral("save"))->isEnabled());
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(VelourEditToolbarTest, WithoutACartBrowserTheCartPasteDoesNothing)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    editor->ClearEdits();
    // No ScriptedBrowser exists in this test, so there is nobody to ask for a cart. Unlike a
    // cancelled browser, this leaves bAudioEdited down.
    chooseMenuEntry(*editor, QStringLiteral("pastecart"));
    EXPECT_FALSE(editor->bAudioEdited);
    EXPECT_NEAR(lengthOf(*editor), 2.0, 0.01);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(VelourEditToolbarTest, TheDesktopClipboardCarriesASelection)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    // The second value is the end and not a length: half a second is copied, which the paste below
    // turns into 2.0 + 0.5 = 2.5 s.
    editor->SetSelection(0.5f, 1.0f);
    editor->toolAudioEditor_ButtonMenuClick(QStringLiteral("CopyToClipboard"));
    EXPECT_FALSE(editor->pnlProgress->isVisible());
    EXPECT_FALSE(editor->bAudioEdited);
    // The selection is dropped so that the paste goes in at the cursor and the added length can be
    // measured.
    editor->ctlEditor->Cursor().setHasSelection(false);
    editor->toolAudioEditor_ButtonMenuClick(QStringLiteral("pastefromclipboard"));
    waitForSurface(*editor);
    EXPECT_NEAR(lengthOf(*editor), 2.5, 0.01);
    EXPECT_TRUE(editor->bAudioEdited);
    EXPECT_FALSE(editor->pnlProgress->isVisible());
}

TEST_F(VelourEditToolbarTest, EveryMenuEntryIsConnectedAndOthersReachTheCommandProcessor)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    // The Part's hidden entries stay hidden; the rest are there to choose.
    for (const char *key : {"copytoclipboard", "pastefromclipboardsep", "pastefromclipboard"})
        EXPECT_FALSE(editor->AudioButton(QString::fromLatin1(key) + QStringLiteral("#menu"))->isVisible()) << key;
    for (const char *key : {"insertfile", "mixinsertfile", "insertpad", "mixinsertpad", "flanger", "vibrato"})
        EXPECT_TRUE(editor->AudioButton(QString::fromLatin1(key) + QStringLiteral("#menu"))) << key;
    // "playloop" is no entry of the menu's own: the command processor plays
    // in loop mode.
    editor->toolAudioEditor_ButtonMenuClick(QStringLiteral("PlayLoop"));
    // 3 is the loop mode, the same number that SetPlayModeImage takes.
    EXPECT_EQ(editor->PlayMode, 3);
    // The command started real playback on the surface, which should not run on into the
    // tear-down.
    editor->ctlEditor->Stop();
}
