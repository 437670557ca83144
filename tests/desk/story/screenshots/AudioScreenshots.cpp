// Shows the main window on a real X server (Xvfb) with an audio item window
// the dispatcher opened on a stored item whose cart two stories use, and
// saves it as <folder>/frmAudio.png; then minimises the main window and saves
// the floating story ticker scrolling two stories as <folder>/frmStoryTicker.png,
// for a person to look at.
//   xvfb-run -a desk_story_audio_screenshots <folder>
#include "AudioFixtures.h"
#include "KelvaneRun.h"
#include "StoryWindows.h"
#include "WindowPicture.h"
#include "frmAudio.h"
#include "frmStoryTicker.h"

#include "dispatch/Desk4_FN.h"
#include "forms/Forms.h"
#include "run/ProgramObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "directory/DirectoryUser.h"
#include "directory/UserPreferences.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "scroller/uHTMLScroller.h"
#include "services/Clock.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

// Builds its data in order, since each step needs the one before: cart, stories that use it, audio
// item, window. A failed step ends the run with 1. Once the window is open, a wrong story count or
// an unsaved picture is only counted, and the count becomes the exit code, so one bad picture
// doesn't stop the other.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    desk::RegisterStoryWindows();
    if (!run.startedShown(1200, 900))
        return 1;
    // Waits here run the event loop, so windows can be laid out and painted before they are used
    // or pictured.
    QTest::qWait(200);
    auto &db = *desk::newsProgram().NewsDB;
    auto &store = *desk::programObjects().DuzoRazAudio;

    // The station manager's interview, used by two stories.
    const QString wav = run.root() + QStringLiteral("/interview.wav");
    if (!audiotest::writeWav(wav, {22050, 1, 22050 * 8}) || !store.ImportAudioFile(QStringLiteral("9201"), wav, 0)) {
        std::fprintf(stderr, "the cart could not be made\n");
        return 1;
    }
    // Later calls use the store's own form of the cart number, so the stories and the audio item
    // all name the same cart.
    const QString cart = store.NormaliseCart(QStringLiteral("9201"));
    {
        auto item = store.GetHDItem(cart, audiostore::kLoadEverything);
        item->setTitle(QStringLiteral("Harbour fire: station manager"));
        // Saved before the stories are made, because each of them loads its own copy of the item
        // from the store and would otherwise carry the old title.
        store.SaveHDItem(cart, *item, audiostore::cfgDescription);
    }
    QList<int32_t> stories;
    for (const char *title : {"Harbour fire: crews called to the old grain store",
                              "Harbour fire: quay road to stay closed until the evening"}) {
        auto story = db.GetNewStory();
        story->setTitle(QString::fromLatin1(title));
        story->setAuthor(kelvanetest::kAdmin);
        story->setBody(QStringLiteral("<p>Fire crews from three stations were called to Harbour Street.</p>"));
        story->HDItems()->Add(store.GetHDItem(cart, audiostore::kLoadForReading));
        if (!db.SaveStory(story)) {
            std::fprintf(stderr, "the story could not be saved\n");
            return 1;
        }
        // The reference is read after the save and kept for the ticker's links further down.
        stories << story->Reference();
    }
    int32_t reference = db.GetAudioReferenceByHDRef(cart);
    // Takes the item the database already holds for this cart, if there is one, instead of adding
    // a second for the same audio. A reference of 0 or less means there is none.
    auto audio = reference > 0 ? db.GetAudio(reference) : db.GetNewAudio();
    audio->setTitle(QStringLiteral("Harbour fire: station manager"));
    audio->setHDReference(cart);
    audio->setOutCue(QStringLiteral("...nobody was inside."));
    audio->setAuthor(kelvanetest::kAdmin);
    if (!db.SaveAudio(audio, false)) {
        std::fprintf(stderr, "the audio item could not be saved\n");
        return 1;
    }
    // Loads the item again by its reference, so the window shows what was stored. The cast gives
    // null both when nothing opened and when another kind of form did, and the trace printed below
    // helps to tell which.
    auto *window = dynamic_cast<desk::frmAudio *>(desk::Desk4_FN::OpenAudio(db.GetAudio(audio->Reference())));
    if (!window) {
        std::fprintf(stderr, "no audio item window opened:\n%s\n", qPrintable(run.trace()));
        return 1;
    }
    QTest::qWait(400);
    int failures = 0;
    // Both stories hold the cart, so the window's list must have two rows.
    if (window->lvwStories->topLevelItemCount() != 2) {
        std::fprintf(stderr, "the window lists %d stories\n", window->lvwStories->topLevelItemCount());
        ++failures;
    }
    // When the window sits inside a parent widget, the parent is pictured so that its surround is
    // included.
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    if (!testsupport::saveWindowPicture(frame, folder, QStringLiteral("frmAudio")))
        ++failures;

    // The ticker the main window floats while it is minimised.
    desk::programObjects().Directory->CurrentUser()->Preferences().setStoryTickerShowMinimised(true);
    // The preference has to be on before this call, as the main window reads it when deciding
    // whether to float the strip.
    run.window->showMinimized();
    QTest::qWait(300);
    desk::frmStoryTicker *ticker = nullptr;
    for (desk::Form *form : desk::Forms::All())
        if (auto *found = dynamic_cast<desk::frmStoryTicker *>(form))
            ticker = found;
    if (!ticker) {
        std::fprintf(stderr, "no floating ticker:\n%s\n", qPrintable(run.trace()));
        return 1;
    }
    // The strip normally takes over the main window's text. Only if that was empty are the two
    // stories put in by hand, with links that carry their references.
    if (ticker->StoryTicker->HTML().isEmpty())
        ticker->setStoryTickerHTML(QStringLiteral("<a href=\"http://ticker.invalid/?StoryRef=%1\">Harbour fire: crews "
                                                  "called to the old grain store</a>&nbsp;&nbsp;&nbsp;"
                                                  "<a href=\"http://ticker.invalid/?StoryRef=%2\">Harbour fire: quay "
                                                  "road to stay closed until the evening</a>")
                                       .arg(stories[0])
                                       .arg(stories[1]));
    // Long enough for the first story to scroll well in.
    QTest::qWait(4000);
    if (!testsupport::saveWindowPicture(ticker, folder, QStringLiteral("frmStoryTicker")))
        ++failures;
    run.window->showNormal();
    QTest::qWait(200);
    // Marks the item as unedited, so the window holds no pending change when the program is taken
    // down.
    window->NewsAudio()->setEdited(false);
    return failures;
}
