// Shows the main window on a real X server (Xvfb) with a story window the
// dispatcher opened, runs the spelling check of its body with the installed
// British English dictionary and saves the screen under the main window, the
// spelling dialog over the story, as <folder>/WSpell.png.
//   xvfb-run -a desk_story_spelling_screenshots <folder>
#include "KelvaneRun.h"
#include "SpellDecision.h"
#include "StoryWindows.h"
#include "WSpell.h"
#include "WSpellDialog.h"
#include "WindowPicture.h"
#include "frmStory.h"

#include "dispatch/Desk4_FN.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "webbrowser/uWebBrowser.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <cstdio>

// The spelling check is driven from the toolbar button, and the picture is taken inside the
// callback that answers for the user. The exit code is 0 only if that picture was saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    desk::RegisterStoryWindows();
    if (!run.startedShown(1200, 900))
        return 1;
    QTest::qWait(200);
    auto &db = *desk::newsProgram().NewsDB;

    auto story = db.GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire: crews called to the old grain store"));
    story->setAuthor(kelvanetest::kAdmin);
    // "bilding" is misspelled on purpose. The callback below looks for exactly this word, so
    // correcting it here would leave the program without a picture.
    story->setBody(QStringLiteral(
        "<p>Fire crews from three stations were called to the old grain store on Harbour Street just after ten "
        "o'clock this morning.</p>"
        "<p>Thick smoke could be seen across the bay, and people living nearby were asked to keep their windows "
        "closed.</p>"
        "<p>Station manager Ruth Okafor said nobody was inside the bilding when the fire started, and that the cause "
        "is not yet known.</p>"));
    if (!db.SaveStory(story)) {
        std::fprintf(stderr, "the story could not be saved\n");
        return 1;
    }
    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::OpenStory(story));
    if (!window) {
        std::fprintf(stderr, "no story window opened:\n%s\n", qPrintable(run.trace()));
        return 1;
    }
    QTest::qWait(400);

    // Both are set from inside the callback. They tell apart a check that did not reach the word
    // and a picture that could not be saved.
    bool saved = false;
    bool asked = false;
    // Must be set before the button is pressed, as the check puts its questions to this function.
    // Other unknown words are answered with Ignore so that the check goes on.
    desk::SetSpellDecider([&](const desk::SpellQuestion &question) {
        // The first word the dictionary does not know ("Okafor" is a name):
        // skip to the misspelling.
        if (question.word != QLatin1String("bilding"))
            return desk::SpellDecision{desk::SpellDecision::Ignore, {}};
        asked = true;
        desk::WSpellDialog dialog(question, run.window.get());
        dialog.show();
        const QRect story = window->parentWidget() ? window->parentWidget()->frameGeometry() : window->frameGeometry();
        const QPoint origin = window->parentWidget() ? window->parentWidget()->mapToGlobal(QPoint(0, 0))
                                                     : window->mapToGlobal(QPoint(0, 0));
        // Places the dialog 80 pixels right of centre with its top at half the story's height,
        // leaving the upper half in view. With the story at x 100 and 800 wide and a dialog 400
        // wide, x is 100 + 400 - 200 + 80 = 380.
        dialog.move(origin.x() + story.width() / 2 - dialog.width() / 2 + 80, origin.y() + story.height() / 2);
        // Waits up to 5 seconds. A timeout is reported, but the picture is still attempted.
        if (!QTest::qWaitForWindowExposed(&dialog, 5000))
            std::fprintf(stderr, "the spelling dialog was never shown\n");
        QTest::qWait(500);
        const QRect area = run.window->frameGeometry();
        // Window 0 means the whole screen, cut down to the main window's area. Grabbing the main
        // window as a widget would leave out the dialog, which is a window of its own.
        const QPixmap picture =
            run.window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const QString path = folder + QStringLiteral("/WSpell.png");
        saved = !picture.isNull() && picture.save(path);
        std::printf("%s (%dx%d)\n", qPrintable(path), picture.width(), picture.height());
        // The picture is taken, so Cancel ends the check without touching the text.
        return desk::SpellDecision{desk::SpellDecision::Cancel, {}};
    });
    window->wbBody->editor()->setFocus();
    window->toolbarMain_ButtonClick(window->Button(QStringLiteral("spell")));
    // The callback holds references to locals of main, so it is removed once the check is over.
    desk::SetSpellDecider(nullptr);
    if (!asked)
        std::fprintf(stderr, "the spelling check never reached the misspelled word\n");
    window->NewsStory()->setEdited(false);
    return saved ? 0 : 1;
}
