// Shows the HTML scroller as the main window's story ticker shows it, with
// two stories part-way through the strip, on a real X server, and saves it as
// <folder>/uHTMLScroller-ticker.png for a person to look at.
//   xvfb-run -a platform_scroller_screenshots <folder>
#include "scroller/uHTMLScroller.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    QWidget strip;
    strip.setWindowTitle(QStringLiteral("Story ticker"));
    auto *layout = new QHBoxLayout(&strip);
    layout->setContentsMargins(6, 2, 6, 2);
    auto *caption = new QLabel(QStringLiteral("Latest Stories:"), &strip);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *ticker = new controls::uHTMLScroller(&strip);
    layout->addWidget(caption);
    layout->addWidget(ticker, 1);
    ticker->setHTML(
        QStringLiteral("<a HREF=\"http://ticker.invalid/story.htm?StoryRef=4102\"><i><font color=\"#FF0000\">"
                       "Flood warning for the river valley as rain continues</font></i></a>&nbsp;&nbsp;&nbsp;"
                       "<a HREF=\"http://ticker.invalid/story.htm?StoryRef=4099\"><i><font color=\"#FF0000\">"
                       "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; back at the town theatre</font></i></a>&nbsp;&nbsp;&nbsp;"));
    strip.resize(900, 30);
    strip.show();
    // Part-way in, so both stories are on the strip.
    for (int i = 0; i < 700; ++i)
        ticker->Step();
    return testsupport::saveWindowPicture(&strip, folder, QStringLiteral("uHTMLScroller-ticker")) ? 0 : 1;
}
