// The HTML scroller: the line moves from the right edge to the left by its
// amount at each step and comes in again once it has left; a click on a link
// is handed to the host and followed by nothing; pictures named in the text
// are never loaded; the line stands still while hidden or under the pointer.

#include "scroller/uHTMLScroller.h"

#include <QEnterEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using controls::uHTMLScroller;

namespace {

const QString kTwoLinks =
    QStringLiteral("<a href=\"http://ticker.invalid/story.htm?StoryRef=12\">Flood warning</a>&nbsp;&nbsp;&nbsp;"
                   "<a href=\"https://example.org/\">Council vote</a>");

struct Shown {
    Shown()
    {
        scroller.resize(400, 24);
        scroller.show();
    }
    uHTMLScroller scroller;
};

} // namespace

TEST(uHTMLScrollerTest, TheLineStartsAtTheRightEdgeAndComesInAgainOnceItHasLeft)
{
    Shown shown;
    uHTMLScroller &s = shown.scroller;
    s.setScrollamount(7);
    s.setHTML(QStringLiteral("<b>Breaking:</b> road closed"));
    EXPECT_EQ(s.PlainText(), QStringLiteral("Breaking: road closed"));
    ASSERT_GT(s.TextWidth(), 50);
    EXPECT_EQ(s.TextLeft(), 400);
    s.Step();
    s.Step();
    EXPECT_EQ(s.TextLeft(), 386);
    // Until the last pixel has left on the left it keeps moving ...
    int steps = 2;
    while (s.TextLeft() + s.TextWidth() > 7) {
        s.Step();
        ++steps;
    }
    EXPECT_EQ(steps, (400 + s.TextWidth() - 7) / 7 + ((400 + s.TextWidth() - 7) % 7 ? 1 : 0));
    // ... then starts again at the right edge.
    s.Step();
    EXPECT_EQ(s.TextLeft(), 400);

    // The same text again keeps its place; a new one starts afresh.
    s.Step();
    s.setHTML(s.HTML());
    EXPECT_EQ(s.TextLeft(), 393);
    s.setHTML(kTwoLinks);
    EXPECT_EQ(s.TextLeft(), 400);
}

TEST(uHTMLScrollerTest, AClickOnALinkIsHandedToTheHostAndNothingElseIs)
{
    Shown shown;
    uHTMLScroller &s = shown.scroller;
    s.setHTML(kTwoLinks);
    // Bring the line into view.
    for (int i = 0; i < 400; ++i)
        s.Step();
    const QString story = QStringLiteral("http://ticker.invalid/story.htm?StoryRef=12");
    const QString site = QStringLiteral("https://example.org/");
    const QRect storyRect = s.LinkRect(story);
    const QRect siteRect = s.LinkRect(site);
    ASSERT_FALSE(storyRect.isEmpty());
    ASSERT_FALSE(siteRect.isEmpty());
    EXPECT_EQ(s.LinkAt(storyRect.center()), story);
    EXPECT_LT(storyRect.right(), siteRect.left());

    QList<QString> addresses;
    QObject::connect(&s, &uHTMLScroller::BeforeNavigate, [&](const QString &url, bool &cancel) {
        EXPECT_FALSE(cancel);
        addresses << url;
        cancel = true;
    });
    QTest::mouseClick(&s, Qt::LeftButton, {}, storyRect.center());
    QTest::mouseClick(&s, Qt::LeftButton, {}, siteRect.center());
    // Between the links, with the right button, or pressed on one link and
    // let go on the other: no click.
    QTest::mouseClick(&s, Qt::LeftButton, {},
                      QPoint((storyRect.right() + siteRect.left()) / 2, storyRect.center().y()));
    QTest::mouseClick(&s, Qt::RightButton, {}, storyRect.center());
    QTest::mousePress(&s, Qt::LeftButton, {}, storyRect.center());
    QTest::mouseRelease(&s, Qt::LeftButton, {}, siteRect.center());
    EXPECT_EQ(addresses, (QList<QString>{story, site}));
    // The control went nowhere: its text is as it was.
    EXPECT_EQ(s.HTML(), kTwoLinks);
}

TEST(uHTMLScrollerTest, PicturesNamedInTheTextAreNeverLoaded)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("wide.png"));
    QImage wide(600, 20, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(picture));
    Shown shown;
    shown.scroller.setHTML(QStringLiteral("<img src=\"%1\">A").arg(QUrl::fromLocalFile(picture).toString()));
    EXPECT_LT(shown.scroller.TextWidth(), 100);
}

TEST(uHTMLScrollerTest, TheLineStandsStillWhileHiddenUnderThePointerOrEmpty)
{
    uHTMLScroller s;
    s.resize(300, 24);
    s.setHTML(QStringLiteral("Ticker"));
    EXPECT_FALSE(s.Scrolling());
    s.show();
    EXPECT_TRUE(s.Scrolling());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&s, &enter);
    EXPECT_FALSE(s.Scrolling());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&s, &leave);
    EXPECT_TRUE(s.Scrolling());
    s.setHTML(QString());
    EXPECT_FALSE(s.Scrolling());
    s.setHTML(QStringLiteral("Again"));
    s.hide();
    EXPECT_FALSE(s.Scrolling());

    // The timer moves the line by its amount every delay.
    s.setScrolldelay(15);
    s.setScrollamount(3);
    s.show();
    const int start = s.TextLeft();
    QTRY_VERIFY_WITH_TIMEOUT(s.TextLeft() <= start - 9, 2000);
    EXPECT_EQ((start - s.TextLeft()) % 3, 0);
}
