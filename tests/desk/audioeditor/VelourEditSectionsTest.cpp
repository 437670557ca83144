// Hearing the intro, the hook and the end of a cart, the timing shortcuts'
// help, and the extro found in the cart's stored audio.
#include "VelourEditPlayRun.h"

#include "audio/AudioFixtures.h"

#include "audiostore/DarirarerSettings.h"
#include "hoverbutton/uHoverButton.h"
#include "waveform/uWaveform.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

using namespace velouredittest;

namespace {

using Player = playout::uVelourPlayer4;

// Presses the editor's hear-section, help and auto-extro handlers and checks what is then played,
// selected, asked or stored. A test takes a window from the base class or from openFading, sets
// timings on mclsAudioInformation, calls the handler and reads the player, the cursor or the
// timing text back. The extro tests need audio whose end is known, so openFading writes and
// imports its own file. PanelWatch notes what the progress panel said when shown, because the
// panel is hidden again once the handler returns. Prompts are recorded by run.answerer(), which is
// cleared before a click so that earlier ones do not count.
class VelourEditSectionsTest : public VelourEditPlayRun {
protected:
    // A cart whose 10 s file holds a tone up to `toneEnd` seconds and silence
    // after it, opened in the preview.
    desk::frmVelourEdit *openFading(const QString &cart, double toneEnd)
    {
        audiotest::Tone tone;
        tone.sampleRate = 8000;
        tone.channels = 1;
        // Adding 0.5 before the cast rounds to the nearest frame instead of cutting down: 8.25 s
        // gives 66000.5, so 66000 frames.
        tone.frames = int64_t(toneEnd * 8000 + 0.5);
        std::vector<int16_t> samples = audiotest::toneSamples(tone);
        // 80000 samples are 10 s at 8000 Hz in mono, and the added ones are zero. A toneEnd of 0
        // leaves silence only, and one above 10 would have its tail cut off.
        samples.resize(80000, 0);
        const QString wav = run.root() + QStringLiteral("/fading-%1.wav").arg(cart);
        EXPECT_TRUE(audiotest::writeWavSamples(wav, 8000, 1, samples));
        EXPECT_TRUE(store()->ImportAudioFile(cart, wav, audiostore::kImportNewAudio));
        auto item = store()->GetHDItem(cart);
        item->setTitle(QStringLiteral("Fading"));
        EXPECT_EQ(store()->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK);
        desk::frmVelourEdit *editor = open(cart);
        if (!editor || !editor->OpenHDItem(cart, desk::emPreviewPlayer, false))
            return nullptr;
        // Drops whatever was asked while the cart was opened, so callers see only the prompts
        // their own click raises.
        run.answerer().clear();
        return editor;
    }
    static QString extroText(desk::frmVelourEdit &editor) { return editor.mtxtTiming[7]->text(); }
};

// The progress panel's description each time it is shown.
class PanelWatch : public QObject {
public:
    // Qt removes the filter when the watcher is destroyed, so a watcher on the stack may go before
    // the editor does.
    explicit PanelWatch(desk::frmVelourEdit &editor)
        : m_editor(editor)
    {
        editor.pnlProgress->installEventFilter(this);
    }
    // The label is read at the moment the panel appears, so a description set later would not be
    // recorded. Returning false lets the event go on to the panel; true would swallow it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            shown << m_editor.lblProgressDesc->text();
        return false;
    }
    QStringList shown;

private:
    // Only a reference is held, so the editor must outlive the watcher's use.
    desk::frmVelourEdit &m_editor;
};

} // namespace

TEST_F(VelourEditSectionsTest, TheEndIsHeardFromTwoSecondsBeforeTheExtroOrTheLastFifteen)
{
    struct Case {
        double seconds;
        float extro;
        float start;
    };
    // An extro at 175 s of 180 starts play at 175 - 2 = 173. With the extro at 179.95, nearly at
    // the file's end, the fifteen seconds are counted back from the extro: 179.95 - 15 = 164.95,
    // not 165. In the 10 s file the same sum gives -5, which is held at 0.
    const Case cases[] = {{180, 175.0f, 173.0f}, {180, 179.95f, 164.95f}, {10, 10.0f, 0.0f}};
    for (const Case &c : cases) {
        desk::frmVelourEdit *editor = preview(c.seconds);
        ASSERT_TRUE(editor);
        editor->mclsAudioInformation->setExtro(c.extro);
        editor->hovPlayEnding_Click();
        EXPECT_EQ(editor->ctlVelourPlayer->State(), Player::vsPlaying) << c.extro;
        EXPECT_NEAR(editor->ctlVelourPlayer->Position(), c.start, 0.01) << c.extro;
        EXPECT_EQ(editor->PlayMode, 2) << "the play mode stays";
        editor->hovStop_Click();
    }
}

TEST_F(VelourEditSectionsTest, TheIntroAndHookArePlacedAndPlayedAsTheSelection)
{
    // The preview player seeks to the hook and plays it once.
    desk::frmVelourEdit *editor = preview(10);
    ASSERT_TRUE(editor);
    // Looping is switched on first so that the check below proves the click turned it off;
    // otherwise the hook would go round instead of playing once.
    editor->ctlVelourPlayer->setLoopEnabled(true);
    editor->mclsAudioInformation->setHookStart(3);
    editor->mclsAudioInformation->setHookEnd(5);
    editor->hovPlayHook_Click();
    EXPECT_EQ(editor->PlayMode, 1);
    EXPECT_NEAR(editor->ctlVelourPlayer->Position(), 3.0, 0.01);
    EXPECT_FALSE(editor->ctlVelourPlayer->LoopEnabled());
    EXPECT_EQ(editor->ctlVelourPlayer->State(), Player::vsPlaying);
    editor->hovStop_Click();

    // A preview without audio: nothing to place, but play mode 1 and a play
    // request all the same.
    editor->ctlVelourPlayer->CloseFile();
    // The hook click left PlayMode at 1, so mode 2 is asked for here; without it the check for 1
    // after the intro click would show nothing.
    editor->SetPlayModeImage(2);
    editor->hovPlayIntro_Click();
    EXPECT_EQ(editor->PlayMode, 1);
    EXPECT_EQ(editor->PlayPausePicture(), QStringLiteral("pause"));
    // The button shows "pause" although the player is closed: the picture follows the request to
    // play, not the player's state.
    EXPECT_EQ(editor->ctlVelourPlayer->State(), Player::vsClosed);

    // The full editor selects the section and plays it.
    editor = fullEditor(2);
    ASSERT_TRUE(editor);
    auto &cursor = editor->ctlEditor->Cursor();
    struct Case {
        float start, end;
    };
    // The second case is an empty section, 0 to 0. It still counts as a selection, with start, end
    // and position all at sample 0, but playing is checked only for the section that has a length.
    for (const Case c : {Case{0.5f, 1.5f}, Case{0, 0}}) {
        cursor.setHasSelection(false);
        // 1.8 s lies outside both sections, so a position equal to the section's start must come
        // from the click.
        cursor.setPosition(samples(*editor, 1.8));
        editor->mclsAudioInformation->setIntroStart(c.start);
        editor->mclsAudioInformation->setIntroEnd(c.end);
        editor->hovPlayIntro_Click();
        EXPECT_TRUE(cursor.HasSelection()) << c.start;
        EXPECT_EQ(cursor.SelectionStart(), samples(*editor, c.start));
        EXPECT_EQ(cursor.SelectionEnd(), samples(*editor, c.end));
        EXPECT_EQ(cursor.Position(), samples(*editor, c.start));
        if (c.end > c.start) {
            EXPECT_EQ(editor->ctlEditor->State(), controls::AudioEditor2::esPlaying);
        }
        EXPECT_EQ(editor->PlayMode, 1);
        editor->ctlEditor->Stop();
    }
}

TEST_F(VelourEditSectionsTest, TheKeyboardHelpListsTheTimingShortcuts)
{
    // Compared character for character with the box, so spacing counts too, such as the blank
    // after "entire Hook". With a single list file only the Intro Mid line is missing, which takes
    // the line breaks from 16 to 15.
    const QString full = QStringLiteral("There are several keyboard shortcuts for setting Timing:\n"
                                        "\n"
                                        "\t<CTRL>+S : Hear Intro Start\n"
                                        "\t<CTRL>+M : Hear Intro Mid\n"
                                        "\t<CTRL>+E : Hear Intro End\n"
                                        "\t<CTRL>+H : Hear Hook Start\n"
                                        "\t<CTRL>+I : Hear entire Intro\n"
                                        "\t<CTRL>+J : Hear entire Hook \n"
                                        "\t<CTRL>+K : Hear Hook End\n"
                                        "\t<CTRL>+O : Hear Extro\n"
                                        "\n"
                                        "(Note: Pressing <ALT> insead of <CTRL> will SET the item )\n"
                                        "\n"
                                        "\t<CTRL>+< : Nudge the selected timing earlier\n"
                                        "\t<CTRL>+> : Nudge the selected timing later\n"
                                        "\t<CTRL>+P : Play from the selected timing\n");
    desk::frmVelourEdit *editor = preview(2);
    ASSERT_TRUE(editor);
    for (const bool singleList : {false, true}) {
        ASSERT_TRUE(store()->DarirarerSettings()->setSingleListFile(singleList));
        // The window is already open when the option changes, so it has to read its settings again
        // before the click.
        editor->LoadSettings();
        run.answerer().clear();
        editor->hovKeyboardHelp_Click();
        const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].style, services::vbInformation);
        EXPECT_EQ(boxes[0].prompt.count(QLatin1Char('\n')), singleList ? 15 : 16);
        QString expected = full;
        if (singleList)
            expected.remove(QStringLiteral("\t<CTRL>+M : Hear Intro Mid\n"));
        EXPECT_EQ(boxes[0].prompt, expected);
    }
}

TEST_F(VelourEditSectionsTest, TheExtroIsFoundWhereTheAudioLastRisesAboveTheLevel)
{
    ASSERT_TRUE(store()->DarirarerSettings()->setAutoExtroLevel(5));
    desk::frmVelourEdit *editor = openFading(QStringLiteral("9101"), 8.25);
    ASSERT_TRUE(editor);
    PanelWatch panel(*editor);
    editor->hovAutoExtro_Click();
    const QString text = extroText(*editor);
    // Only the part after the last colon is converted, so a text ending in ":08.25" gives 8.25.
    // Hours and minutes are dropped, which is enough for a 10 s file.
    EXPECT_NEAR(text.mid(text.lastIndexOf(QLatin1Char(':')) + 1).toDouble(), 8.25, 0.01) << text.toStdString();
    EXPECT_NEAR(editor->mclsAudioInformation->Extro(), 8.25, 0.01) << "the field stores it";
    // Comparing the whole list also proves that the panel was shown exactly once.
    EXPECT_EQ(panel.shown, QStringList{QStringLiteral(" Finding Extro... (Scan)")});
    EXPECT_FALSE(editor->pnlProgress->isVisible());
    EXPECT_FALSE(editor->CopyAudio());
    EXPECT_TRUE(prompts().isEmpty()) << "the preview never asks to save";
}

TEST_F(VelourEditSectionsTest, NoExtroFoundOrASaveDeclinedLeavesTheExtro)
{
    struct Case {
        const char *name;
        double toneEnd;
        // May be empty, for a case that needs no preparation. Calling an empty std::function
        // throws, hence the test before the call.
        std::function<void(desk::frmVelourEdit &)> arrange;
        int prompts;
    };
    const Case cases[] = {
        {"silence only", 0, {}, 0},
        {"the file is gone", 8,
         [](desk::frmVelourEdit &editor) {
             // The file itself stays on disk; only the name the editor holds is turned to a path
             // that does not exist.
             editor.mclsAudioInformation->setFileName(editor.mclsAudioInformation->FileName() +
                                                      QStringLiteral(".gone"));
         },
         0},
        {"unsaved audio edits, No to the save", 8,
         [this](desk::frmVelourEdit &editor) {
             // A copy is taken so that the argument does not refer to the editor's own field while
             // OpenHDItem runs. A failed ASSERT in this lambda leaves only the lambda, and the
             // rest of the case still runs.
             const QString cart = editor.EditHDRef;
             ASSERT_TRUE(editor.OpenHDItem(cart, desk::emFullEditor, false));
             waitForSurface(editor);
             editor.SetAudioEdited();
         },
         1},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Gives the cases carts 9110, 9111 and 9112, so that each import goes to a cart of its
        // own.
        desk::frmVelourEdit *editor = openFading(QStringLiteral("%1").arg(9110 + n++), c.toneEnd);
        ASSERT_TRUE(editor) << c.name;
        if (c.arrange)
            c.arrange(*editor);
        const QString before = extroText(*editor);
        run.answerer().clear();
        // The answer has to be waiting before the click, because the question is asked while the
        // handler runs.
        if (c.prompts)
            run.answerer().answer(int(services::vbNo));
        // Set up after the case is arranged, so a panel shown while the full editor was opening is
        // not counted.
        PanelWatch panel(*editor);
        editor->hovAutoExtro_Click();
        EXPECT_EQ(extroText(*editor), before) << c.name;
        EXPECT_EQ(prompts().size(), c.prompts) << c.name;
        EXPECT_FALSE(editor->pnlProgress->isVisible()) << c.name;
        if (c.prompts) {
            EXPECT_EQ(prompts()[0], QStringLiteral("Your changes must be saved before the Extro can be determined.\n\n"
                                                   "Would you like your Cart to be saved now?"));
            EXPECT_TRUE(panel.shown.isEmpty()) << "no scan after No";
            // Declining the save does not throw the edits away: the audio is still marked as
            // edited.
            EXPECT_TRUE(editor->bAudioEdited);
        }
    }
}
