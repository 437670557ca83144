// The audio toolbar's single entry: the dispatch by key, playback stopped
// first, the stereo command, and a command whose surface call fails.
#include "VelourEditCommandRun.h"

#include "transform/TransformDriver.h"

#include "audioedit/AudioDocument.h"
#include "audioedit/FloatAudio.h"

#include <QAction>
#include <QTemporaryFile>
#include <QToolBar>
#include <new>

using namespace velouredittest;
using Surface = controls::AudioEditor2;

namespace {

using VelourEditCommandsTest = VelourEditCommandRun;

// Drives ProcessAudioButton with toolbar keys and compares the recorded steps, the edit mark, the
// progress panel and the surface's state with what each key should leave behind. The fixture's
// command() clears the steps, runs the key and waits for the surface, so the list holds just that
// key's work. In the dispatch, playback and failure tests this step must come last, whether the
// key was known, unknown or failed. The last test starts below the toolbar, with work given
// straight to the surface's document.
const QString kFocus = QStringLiteral("FocusEditor");

} // namespace

TEST_F(VelourEditCommandsTest, EachKeyRunsItsMemberOrTransform)
{
    ASSERT_TRUE(recorded(2));
    struct Case {
        const char *key;
        QStringList steps; // before the focus step
        int marksEdited;   // 1 yes, 0 no, -1 left to the member called
    };
    // The fades run with ProcessOption off.
    const auto fade = [](const char *progress, const char *levels) {
        // The panel's text is part of each expected line, so the panel must already show the
        // fade's own message when ProcessOption is turned off and still show it when it is turned
        // on again.
        const QString shown = QStringLiteral(" [") + QString::fromLatin1(progress) + QLatin1Char(']');
        return QStringList{"EditorTransforms::ProcessOption(false)" + shown,
                           "EditorTransforms::Fade(" + QString::fromLatin1(levels) + ')' + shown,
                           "EditorTransforms::ProcessOption(true)" + shown};
    };
    // Keys are matched whatever their case, as PlayMode and Reverse show. The last two rows,
    // leftchannel and the empty key, run no step of their own and still end with the focus step.
    const Case cases[] = {
        {"PlayMode", {"PlayAudio"}, 0},
        {"playselected", {"SetPlayModeImage(1)", "PlayAudio"}, 0},
        {"playloop", {"SetPlayModeImage(3)", "PlayAudio"}, 0},
        {"playthrough", {"SetPlayModeImage(2)", "PlayAudio"}, 0},
        {"undo", {"AudioUndo"}, -1},
        {"redo", {"AudioRedo"}, -1},
        {"cut", {"AudioCut"}, -1},
        {"copy", {"AudioCopy"}, -1},
        {"paste", {"AudioPaste"}, -1},
        {"delete", {"AudioDeleteSelection"}, -1},
        {"erase", {"EditorTransforms::Erase() [Erasing...]"}, 1},
        {"Reverse", {"EditorTransforms::Reverse() [Reversing...]"}, 1},
        {"telephone", {"EditorTransforms::BandFilter(1650,100) [Filtering...]"}, 1},
        {"fadein", fade("Fade in...", "0,100"), 1},
        {"fadeout", fade("Fade out...", "100,0"), 1},
        {"stereo", {"EditorChannels(1)"}, 0},
        {"exportsectiontowav", {"ExportSectionToFile"}, 0},
        {"ExportSectionToHDItem", {"ExportSectionToCart"}, 0},
        {"leftchannel", {}, 0},
        {"", {}, 0},
    };
    for (const Case &c : cases) {
        // The play keys leave the surface playing; without this stop the next key's list would
        // begin with a Stop step.
        window->ctlEditor->Stop();
        select(0.5, 1.0);
        // Cleared for each key, or a mark left by an earlier one would be read as this key's.
        window->bAudioEdited = false;
        command(QString::fromLatin1(c.key));
        EXPECT_EQ(texts(), c.steps + QStringList{kFocus}) << c.key;
        if (c.marksEdited >= 0) {
            EXPECT_EQ(window->bAudioEdited, c.marksEdited == 1) << c.key;
        }
        // The fades switch this off while they run, so it must be on again before the next edit.
        EXPECT_TRUE(window->ctlEditor->Transforms().ProcessOption()) << c.key;
        EXPECT_FALSE(window->pnlProgress->isVisible()) << c.key;
    }
}

TEST_F(VelourEditCommandsTest, PlaybackStopsBeforeTheCommandRuns)
{
    // The recorder notes the surface's state at the moment of each step, so the member's own step
    // tells whether playback had ended before it began. The state afterwards could not show that
    // for playmode, which starts playing again.
    ASSERT_TRUE(recorded(2));
    struct Case {
        const char *key;
        const char *member;
        int stateAfter;
    };
    for (const Case &c :
         {Case{"playmode", "PlayAudio", Surface::esPlaying}, Case{"undo", "AudioUndo", Surface::esStopped}}) {
        select(0.5, 1.5);
        window->PlayAudio();
        ASSERT_EQ(window->ctlEditor->State(), Surface::esPlaying) << c.key;
        command(QString::fromLatin1(c.key));
        EXPECT_EQ(texts(), (QStringList{"Stop", c.member, kFocus})) << c.key;
        // step() returns null for a name that was not recorded, so this must hold before the next
        // line reads through the pointer.
        ASSERT_TRUE(step(QString::fromLatin1(c.member))) << c.key;
        EXPECT_EQ(step(QString::fromLatin1(c.member))->surfaceState, Surface::esStopped) << c.key;
        EXPECT_EQ(window->ctlEditor->State(), c.stateAfter) << c.key;
        window->ctlEditor->Stop();
    }
}

TEST_F(VelourEditCommandsTest, StereoPutsEveryChannelBackIntoTheEdits)
{
    ASSERT_TRUE(recorded(2));
    auto &channels = window->ctlEditor->Channels();
    for (int16_t count : {int16_t(1), int16_t(2)}) {
        ASSERT_EQ(window->ctlEditor->NewAudio(8000, count), 0);
        waitForSurface(*window);
        // setCurrent picks the channel that the calls after it act on. Here it is the last one, 1
        // of 1 or 2 of 2, and switching it off gives the command something to put back.
        channels.setCurrent(count);
        channels.setSelected(false);
        channels.setEnabled(false);
        window->bAudioEdited = false;
        command(QStringLiteral("stereo"));
        ASSERT_EQ(channels.Count(), count);
        for (int32_t channel = 1; channel <= count; ++channel) {
            channels.setCurrent(channel);
            EXPECT_TRUE(channels.Selected() && channels.Enabled()) << count << " channels, channel " << channel;
        }
        // Choosing channels changes no samples, so the cart must not be marked as edited.
        EXPECT_FALSE(window->bAudioEdited);
    }
}

TEST_F(VelourEditCommandsTest, AFailedTransformIsReportedAndTheToolbarComesBack)
{
    ASSERT_TRUE(recorded(2));
    // The surface's work file cannot be made where a file stands.
    QTemporaryFile blocker(run.root() + QStringLiteral("/blockerXXXXXX"));
    // A QTemporaryFile has its name once it has been opened, so this comes before fileName() is
    // used as the folder. The object lives to the end of the test, so both keys meet the same
    // obstacle.
    ASSERT_TRUE(blocker.open());
    window->ctlEditor->setTempFolder(blocker.fileName());
    // Answers the transform dialog with OK, so that a command which asks for values first still
    // goes on to the surface.
    transformtest::ScriptedModal pressOK([](desk::frmVelourEditTransform &form) { form.cmdOK->click(); });
    for (const char *key : {"reverse", "amplify"}) {
        select(0.5, 1.0);
        window->bAudioEdited = false;
        run.answerer().clear();
        command(QString::fromLatin1(key));
        const QStringList shown = prompts();
        ASSERT_EQ(shown.size(), 1) << key;
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("There was a problem running the audio command \"") +
                                             QString::fromLatin1(key) + QLatin1Char('"')))
            << shown.first().toStdString();
        // The mark is set although the transform failed.
        EXPECT_TRUE(window->bAudioEdited) << key;
        EXPECT_FALSE(window->pnlProgress->isVisible()) << key;
        EXPECT_TRUE(window->AudioButton(QString::fromLatin1(key))->isEnabled()) << key;
        EXPECT_TRUE(window->ctlEditor->Transforms().ProcessOption()) << key;
        EXPECT_EQ(texts().last(), kFocus) << key;
    }
}

TEST_F(VelourEditCommandsTest, AnEditThatFailsOnTheSurfacesWorkerIsReportedOnce)
{
    ASSERT_TRUE(recorded(2));
    select(0.5, 1.0);
    run.answerer().clear();
    // The worker runs out of memory half-way: the audio stays as it was.
    ASSERT_EQ(window->ctlEditor->document().process(0, 100, {}, false,
                                                    [](audioedit::FloatAudio &, const auto &) -> QString {
                                                        throw std::bad_alloc();
                                                    }),
              0);
    // process() returned 0 because the work was accepted; the exception comes up on the worker,
    // and its prompt is there to be read once this wait is over.
    waitForSurface(*window);
    QStringList shown = prompts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("There was a problem working on the audio")))
        << shown.first().toStdString();
    EXPECT_FALSE(window->pnlProgress->isVisible());

    // The next edit that goes through is not taken for another failure.
    run.answerer().clear();
    command(QStringLiteral("reverse"));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('\n')).toStdString();
}
