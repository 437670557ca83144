// The commands beside the detail fields: the loop's check boxes, the copy
// and swap buttons and the web look-ups.
#include "VelourEditFieldsRun.h"

#include "carts/AudioManipulation_FN.h"

#include "audiostore/DarirarerSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

using namespace velouredittest;

namespace {

// Presses the buttons and check boxes beside the detail fields and checks the details item they
// write to. The base fixture supplies an emptied window. This one also swaps the function that
// shows web pages for one that notes them in a list, so no browser opens and the look-ups can be
// compared as text. The look-up addresses are written to the wall settings first, because the
// commands fill their placeholders from there. The last test instead loads a real tone, so that
// the markers on the audio surface can be counted.
class VelourEditFieldCommandsTest : public VelourEditFieldsRun {
protected:
    void SetUp() override
    {
        VelourEditFieldsRun::SetUp();
        // Setting a shower returns the one it replaces, which is kept so that TearDown can put it
        // back; the lambda captures this fixture and must not outlive it.
        m_previous =
            AudioManipulation_FN::setWebPageShower([this](const QString &caption, const QString &url, bool newWindow) {
                // A page becomes "caption address", with " (new)" added if a new window was asked
                // for, so an unexpected new window fails the comparison too.
                pages << caption + QLatin1Char(' ') + url + (newWindow ? QStringLiteral(" (new)") : QString());
            });
    }
    void TearDown() override
    {
        AudioManipulation_FN::setWebPageShower(m_previous);
        VelourEditFieldsRun::TearDown();
    }
    std::shared_ptr<audiostore::DarirarerSettings> wall() const { return store()->DarirarerSettings(); }
    QStringList pages; // caption and address of each page shown

private:
    AudioManipulation_FN::WebPageShower m_previous;
};

} // namespace

TEST_F(VelourEditFieldCommandsTest, TheLoopBoxesStoreTheCountAndTheJump)
{
    struct Case {
        const char *typed;
        int32_t count;
    };
    editor->chkLoop->setChecked(true);
    editor->chkMaxLoop->setChecked(true);
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Text that is no number counts
    // as 0.
    for (const Case &c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"abc", 0}, Case{"12", 12}}) {
        editor->txtMaxLoop->setText(QString::fromLatin1(c.typed));
        // The handler is called directly because click() would also untick the box on every round.
        editor->chkMaxLoop_Click();
        EXPECT_EQ(item().LoopCount(), c.count) << c.typed;
        EXPECT_TRUE(editor->txtMaxLoop->isEnabled());
    }

    // Clearing the loop switches its controls off and stores no loop.
    item().setLength(20);
    item().setLoopStart(5);
    item().setLoopEnd(8);
    // The box was ticked at the start, so this click unticks it.
    editor->chkLoop->click();
    EXPECT_FALSE(editor->chkMaxLoop->isEnabled());
    EXPECT_FALSE(editor->txtMaxLoop->isEnabled());
    EXPECT_FALSE(editor->mtxtLoopStart->isEnabled());
    EXPECT_FALSE(editor->findChild<QLabel *>(QStringLiteral("lblLoopStartDesc"))->isEnabled());
    EXPECT_EQ(item().LoopCount(), 0);
    EXPECT_FLOAT_EQ(item().LoopStart(), 0);
    EXPECT_FLOAT_EQ(item().LoopEnd(), 0);
    EXPECT_TRUE(editor->bEdited);
    // Ticking again takes the 12 from the count field, which was only disabled and kept its text.
    // The loop's start and end were set to 0 and are not checked here.
    editor->chkLoop->click();
    EXPECT_TRUE(editor->txtMaxLoop->isEnabled());
    EXPECT_EQ(item().LoopCount(), 12);

    // The jump box is the opposite of waiting for the loop's end.
    editor->chkLoopJump->setChecked(false);
    // setChecked sends no clicked signal, so it only fixes the starting state. This click ticks
    // the box and stores not waiting; the next one unticks it and stores waiting.
    editor->chkLoopJump->click();
    EXPECT_FALSE(item().LoopWaitForEnd());
    editor->chkLoopJump->click();
    EXPECT_TRUE(item().LoopWaitForEnd());
    // While the window is loading details, a click changes the box but must not write back. The
    // box is now ticked, which would store false, and the details still say true.
    editor->bLoadingInfo = true;
    editor->chkLoopJump->click();
    editor->bLoadingInfo = false;
    EXPECT_TRUE(item().LoopWaitForEnd());
}

TEST_F(VelourEditFieldCommandsTest, CopyAndSwapButtonsFillTheFields)
{
    struct Case {
        const char *artists, *description;
        const char *performer;
    };
    // Two filled lines are joined with " / ", a blank one is left out and spaces at the ends are
    // trimmed. With both empty the button changes nothing, so "kept" stays.
    for (const Case &c : {Case{"Band", "Singer", "Band / Singer"}, Case{" ", " Singer ", "Singer"},
                          Case{"Band", "", "Band"}, Case{"", "", "kept"}}) {
        editor->txtPerformer->setText(QStringLiteral("kept"));
        editor->txtDescription[2]->setText(QString::fromLatin1(c.artists));
        editor->txtDescription[3]->setText(QString::fromLatin1(c.description));
        editor->cmdCopyPerformer->click();
        EXPECT_EQ(editor->txtPerformer->text(), QString::fromLatin1(c.performer)) << c.artists << c.description;
        EXPECT_EQ(item().Performer(), QString::fromLatin1(c.performer));
    }
    editor->txtDescription[1]->setText(QStringLiteral(" Title "));
    editor->cmdCopyMusicTitle->click();
    EXPECT_EQ(item().MusicTitle(), QStringLiteral("Title"));

    editor->txtDescription[2]->setText(QStringLiteral("Artists"));
    editor->txtDescription[3]->setText(QStringLiteral("About"));
    editor->cmdSwapDescriptions[1]->click();
    editor->cmdSwapDescriptions[2]->click();
    EXPECT_EQ(item().Title(), QStringLiteral("Artists"));
    EXPECT_EQ(item().Artist(1), QStringLiteral("About"));
    EXPECT_EQ(item().Description(1), QStringLiteral(" Title ").trimmed());
}

TEST_F(VelourEditFieldCommandsTest, LookUpsShowTheFilledAddressInTheSharedBrowser)
{
    // The placeholders are written in different cases on purpose, as they are matched without
    // regard to it.
    ASSERT_TRUE(wall()->setTitleSearchURL(QStringLiteral("https://t.example/?q=<title>")));
    ASSERT_TRUE(wall()->setArtistSearchURL(QStringLiteral("https://a.example/<ARTIST>")));
    // The spaces and the ampersand must be percent-encoded, or the ampersand would end the q
    // parameter. The expected caption is the encoded text as well.
    editor->txtDescription[1]->setText(QStringLiteral("Rock & Roll"));
    editor->txtDescription[3]->setText(QStringLiteral("Me"));
    editor->cmdGoogleDesc_Click(1);
    editor->cmdGoogleDesc_Click(3);
    editor->cmdGoogleDesc_Click(2); // an empty line shows nothing
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Rock%20%26%20Roll https://t.example/?q=Rock%20%26%20Roll"),
                                  QStringLiteral("Me https://a.example/Me")}));

    // The slash becomes %2F and the space in the artist %20, while the plus sign that belongs to
    // the address itself stays as it is.
    item().setTitle(QStringLiteral("A/B"));
    item().setArtist(QStringLiteral("C D"), 1);
    item().setMusicTitle(QString());
    struct Case {
        const char *name;
        const char *imageTemplate;
        bool warn;
        int answer;
        QString shown; // empty: nothing opens
    };
    const Case images[] = {
        {"no placeholder", "https://i.example/x", false, 0, QStringLiteral("Image Search https://i.example/x")},
        {"lower case", "https://i.example/?q=<itemtitle>+<Artist>", false, 0,
         QStringLiteral("Image Search https://i.example/?q=A%2FB+C%20D")},
        {"warned, Yes", "https://i.example/y", true, services::vbYes,
         QStringLiteral("Image Search https://i.example/y")},
        {"warned, No", "https://i.example/z", true, services::vbNo, {}},
        {"no template", "", false, 0, {}},
    };
    for (const Case &c : images) {
        SCOPED_TRACE(c.name);
        pages.clear();
        // Each row starts without old prompts or answers, so the count below belongs to that row
        // alone.
        run.answerer().clear();
        ASSERT_TRUE(wall()->setImageSearchURL(QString::fromLatin1(c.imageTemplate)));
        ASSERT_TRUE(wall()->setImageSearchWarning(c.warn));
        // An answer is queued only where a question is due.
        if (c.warn)
            run.answerer().answer(c.answer);
        editor->cmdImageSearch_Click();
        EXPECT_EQ(pages, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
        EXPECT_EQ(prompts().size(), c.warn ? 1 : 0);
    }

    ASSERT_TRUE(wall()->setISRCSearchURL(QStringLiteral("https://isrc.example/?p=<Performer>")));
    pages.clear();
    run.answerer().clear();
    editor->cmdISRCLookup_Click();
    EXPECT_TRUE(pages.isEmpty());
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().at(0).startsWith(QStringLiteral("You must enter the Music Title and the Performer")));
    // With the performer filled in the look-up goes ahead, though the music title is still empty.
    item().setPerformer(QStringLiteral("Z"));
    editor->cmdISRCLookup_Click();
    EXPECT_EQ(pages, QStringList{QStringLiteral("ISRC Search https://isrc.example/?p=Z")});
}

TEST_F(VelourEditFieldCommandsTest, UntickingTheLoopTakesItsMarkerOffTheSurface)
{
    // An item with a real 10 second file, since the surface needs audio to show before it can hold
    // markers.
    auto loaded = std::make_shared<audiostore::HDItem>();
    loaded->setFileName(toneFile(QStringLiteral("loop.wav"), 10));
    loaded->setLength(10);
    loaded->setAudioEnd(10);
    loaded->setExtro(9);
    loaded->setLoopStart(5);
    loaded->setLoopEnd(8);
    editor->mclsAudioInformation = loaded;
    // The box is ticked before the surface is set up, so the item's loop from 5 to 8 counts as in
    // use.
    editor->chkLoop->setChecked(true);
    ASSERT_TRUE(editor->SetupEditor(0));
    waitForSurface(*editor);
    auto &markers = editor->ctlEditor->Markers();
    // Markers are numbered from 1 and read through a selection: Select makes one current and Key
    // then answers for it. Counting therefore changes which marker is selected.
    const auto loopMarkers = [&markers] {
        int found = 0;
        for (int32_t i = 1; i <= markers.Count(); ++i) {
            markers.Select(i);
            found += markers.Key().toInt() == 5;
        }
        return found;
    };
    // Makes sure the marker was there, as otherwise finding none after the click would prove
    // nothing.
    ASSERT_EQ(loopMarkers(), 1);
    editor->chkLoop->click();
    EXPECT_EQ(loopMarkers(), 0);
    EXPECT_EQ(loaded->LoopCount(), 0);
}
