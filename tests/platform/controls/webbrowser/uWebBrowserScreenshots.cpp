// Shows the HTML editor as the story window's body editor shows it, with a
// story of formatted text, a link and a bulleted list, on a real X server,
// and saves it as <folder>/uWebBrowser.png for a person to look at.
//   xvfb-run -a platform_webbrowser_screenshots <folder>
#include "webbrowser/uWebBrowser.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    controls::uWebBrowser body;
    body.setWindowTitle(QStringLiteral("Story body"));
    body.setEditMode(true);
    body.setDocumentHTML(QStringLiteral(
        "<h2>Flood warning for the river valley</h2>"
        "<p><b>Rain is expected to continue overnight</b>, and the river authority has issued a flood warning "
        "for the <i>whole valley</i> from Marlow to the coast.</p>"
        "<p>Roads that are <u>closed</u> this evening:</p>"
        "<ul><li>the old bridge at Ferris Mill</li><li>High Street between the station and the church</li>"
        "<li>the <s>ring road</s> bypass slip road</li></ul>"
        "<p><font size=\"5\" color=\"#c00000\">Listeners should not drive through flood water.</font> "
        "Updates on <a href=\"https://example.com/flood\">the station's flood page</a>.</p>"
        "<p>&lt;AUDIO&gt; Reporter at the bridge</p>"));
    body.resize(640, 420);
    body.show();
    // The caret on the bold words, as a journalist reading the toolbar.
    QTextCursor cursor(body.Document());
    cursor.setPosition(45);
    body.editor()->setTextCursor(cursor);
    return testsupport::saveWindowPicture(&body, folder, QStringLiteral("uWebBrowser")) ? 0 : 1;
}
