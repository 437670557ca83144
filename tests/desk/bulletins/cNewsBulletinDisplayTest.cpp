// The bulletin reader against its widget tree: rows, players and their
// names, the texts shown, the reading line, scrolling to a row and the
// highlight of the row across the line.
#include "ReaderGeometry.h"
#include "ReaderPlayerCell.h"
#include "cNewsBulletinDisplay.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using desk::cNewsBulletinDisplay;

namespace {

std::shared_ptr<audiostore::HDItem> cart(const QString &title, float seconds)
{
    auto item = std::make_shared<audiostore::HDItem>();
    item->setTitle(title);
    item->setLength(seconds);
    return item;
}

std::shared_ptr<newscore::cNewsStory> story(int32_t reference, const QString &title, const QString &body,
                                            const QList<std::shared_ptr<audiostore::HDItem>> &carts = {})
{
    auto s = std::make_shared<newscore::cNewsStory>();
    s->setReference(reference);
    s->setTitle(title);
    s->setBody(body);
    for (const auto &c : carts)
        s->HDItems()->Add(c);
    return s;
}

std::shared_ptr<newscore::cNewsAudio> audioItem(int32_t reference, const QString &title, float seconds)
{
    auto a = std::make_shared<newscore::cNewsAudio>();
    a->setReference(reference);
    a->setTitle(title);
    a->setAudioDuration(seconds);
    return a;
}

std::shared_ptr<newscore::cNewsAdvert> advert(float referenceTime)
{
    auto a = std::make_shared<newscore::cNewsAdvert>();
    a->setReferenceTime(referenceTime);
    return a;
}

std::shared_ptr<newscore::cNewsBulletin> bulletinOf(const QList<std::shared_ptr<newscore::iNewsItem>> &items)
{
    auto b = std::make_shared<newscore::cNewsBulletin>();
    for (const auto &item : items)
        b->AppendItem(item);
    return b;
}

QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return {};
}

// All the story text shown in a row, its segments joined.
QString bodyTextOf(QWidget *row)
{
    QString text;
    for (auto *view : row->findChildren<QTextEdit *>())
        text += view->toPlainText();
    return text;
}

class cNewsBulletinDisplayTest : public ::testing::Test {
protected:
    void show(const std::shared_ptr<newscore::cNewsBulletin> &bulletin, int16_t zoom = 100)
    {
        reader.resize(700, 500);
        reader.show();
        display.Display(bulletin, &reader, zoom);
        QApplication::processEvents();
    }
    QWidget *el(const QString &name) const { return display.Element(name); }
    int rowTop(int n) const
    {
        return el(QStringLiteral("story_%1").arg(n))->mapTo(reader.viewport(), QPoint(0, 0)).y();
    }

    QScrollArea reader;
    cNewsBulletinDisplay display;
};

TEST_F(cNewsBulletinDisplayTest, RowsPlayersAndTheirNames)
{
    show(bulletinOf({story(7, "Floods", "<p>The river rose. &lt;AUDIO&gt; Residents left.</p>",
                           {cart("Mayor", 12), cart("Crowd", 65)}),
                     audioItem(8, "Sport wrap", 30), advert(36000)}));

    EXPECT_EQ(display.PlayersHTMLTags(),
              QStringList({"", "playerImage_1_a", "playerImage_1_b", "playerImage_2_a"}));
    for (const char *name : {"story_1", "storyTD_1", "storycontainer_1", "story_2", "story_3", "pbProgress1_a",
                             "lblTime1_a", "lblLength1_a", "pbProgress1_b", "pbProgress2_a"})
        EXPECT_NE(el(name), nullptr) << name;
    EXPECT_EQ(el("story_4"), nullptr);

    // Cart a at the marker, between the two sentences; cart b after the text.
    QWidget *container = el("storycontainer_1");
    const auto children = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList order;
    for (QWidget *child : children)
        if (child->objectName() == "storyText" || child->objectName().startsWith("player_"))
            order << (child->objectName() == "storyText" ? qobject_cast<QTextEdit *>(child)->toPlainText().trimmed()
                                                         : child->objectName());
    EXPECT_EQ(order, QStringList({"The river rose.", "player_1_a", "Residents left.", "player_1_b"}));
    EXPECT_FALSE(bodyTextOf(el("story_1")).contains("AUDIO"));

    // Only the page's first player is the next one.
    auto picture = [&](const char *name) { return static_cast<desk::ReaderPlayerCell *>(el(name))->Picture(); };
    EXPECT_EQ(picture("playerImage_1_a"), "PlayerNext.gif");
    EXPECT_EQ(picture("playerImage_1_b"), "Player.gif");
    EXPECT_EQ(picture("playerImage_2_a"), "Player.gif");

    EXPECT_EQ(textOf(el("lblTime1_a")), "0:12");
    EXPECT_EQ(textOf(el("lblLength1_b")), "1:05");
    EXPECT_TRUE(el("lblLength1_b")->isHidden());
    EXPECT_EQ(el("pbProgress1_a")->width(), 0);
    EXPECT_EQ(textOf(el("lblTime2_a")), "0:30"); // no audio store: the item's own length
    EXPECT_EQ(textOf(el("playerTitle_2_a")), "Untitled Cart");
    EXPECT_TRUE(textOf(el("storycontainer_3")->findChild<QLabel *>("heading")).startsWith("Advert Break 10:00:00"));

    QSignalSpy links(&display, &cNewsBulletinDisplay::NavigationRequested);
    QTest::mouseClick(el("playerImage_1_b"), Qt::LeftButton);
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links[0][0].toString(), "audioclick:ItemReference=1&AudioIndex=b");
}

TEST_F(cNewsBulletinDisplayTest, TextsShownAsTheyAre)
{
    struct Case {
        const char *what;
        std::shared_ptr<newscore::iNewsItem> item;
        const char *name;   // element looked at
        QString expected;   // its text, or the row's body text
    };
    const QList<Case> cases = {
        {"three markers, one cart",
         story(1, "T", "<p>A &lt;AUDIO&gt; B &lt;AUDIO&gt; C &lt;AUDIO&gt; D</p>", {cart("One", 5)}), "body",
         "A  B  C  D"},
        {"lower-case marker is text", story(1, "T", "<p>x &lt;audio&gt; y</p>", {cart("One", 5)}), "body",
         "x <audio> y"},
        {"empty cart title", story(1, "T", "<p>x</p>", {cart("", 5)}), "playerTitle_1_a", "Untitled Cart"},
        {"cart title kept literally", story(1, "T", "<p>x</p>", {cart("Say \"<b>hi</b>\"", 5)}),
         "playerTitle_1_a", "Say \"<b>hi</b>\""},
        {"story title kept literally", story(1, "<i>Fire</i> & 'smoke'", "<p>x</p>"), "heading",
         "<i>Fire</i> & 'smoke'"},
        {"advert without a time", advert(-1), "heading", "Advert Break "},
        {"script in a body never shows nor runs", story(1, "T", "<p>ok</p><script>alert(1)</script>"), "body",
         "ok"},
    };
    for (const Case &c : cases) {
        show(bulletinOf({c.item}));
        QWidget *row = el("story_1");
        ASSERT_NE(row, nullptr) << c.what;
        QString actual;
        if (QString(c.name) == "body")
            actual = bodyTextOf(row).simplified();
        else if (QString(c.name) == "heading")
            actual = textOf(row->findChild<QLabel *>("heading"));
        else
            actual = textOf(el(c.name));
        EXPECT_EQ(actual, QString(c.name) == "body" ? c.expected.simplified() : c.expected) << c.what;
    }
}

TEST_F(cNewsBulletinDisplayTest, EmptyBulletinsPlaceholdersAndManyCarts)
{
    show(bulletinOf({}));
    EXPECT_EQ(display.PlayersHTMLTags(), QStringList({""}));
    ASSERT_NE(el("noItems"), nullptr);
    EXPECT_EQ(textOf(el("noItems")), "This bulletin has no items.");
    EXPECT_EQ(el("story_1"), nullptr);

    // A placeholder takes no row and no number.
    show(bulletinOf({story(0, "", ""), audioItem(0, "", 0), story(5, "Real", "<p>x</p>")}));
    EXPECT_NE(el("story_1"), nullptr);
    EXPECT_EQ(el("story_2"), nullptr);
    EXPECT_EQ(textOf(el("story_1")->findChild<QLabel *>("heading")), "Real");

    QList<std::shared_ptr<audiostore::HDItem>> carts;
    for (int k = 1; k <= 27; ++k)
        carts << cart(QStringLiteral("Cart %1").arg(k), k);
    show(bulletinOf({story(9, "Many", "<p>x</p>", carts)}));
    const QStringList tags = display.PlayersHTMLTags();
    EXPECT_EQ(tags.size(), 28);
    EXPECT_EQ(QSet<QString>(tags.begin(), tags.end()).size(), 28);
    // The display reads a cart's index back as the letter's code less "a", plus 1.
    EXPECT_EQ(tags[27], "playerImage_1_" + desk::PlayerLetter(27));
    EXPECT_EQ(desk::PlayerLetter(27).at(0).unicode() - u'a' + 1, 27);
    EXPECT_EQ(textOf(el("playerTitle_1_" + desk::PlayerLetter(27))), "Cart 27");
}

TEST(cNewsBulletinDisplayGeometry, ReadingLineAndMargins)
{
    const QList<QPair<int16_t, int>> lines = {{50, 67}, {75, 101}, {100, 134}, {125, 167},
                                              {150, 201}, {200, 268}, {400, 536}};
    for (const auto &[zoom, pixels] : lines)
        EXPECT_EQ(desk::ReadingLinePixels(zoom, 15), pixels) << zoom;
    const QList<QPair<int16_t, int>> margins = {{50, 50}, {75, 80}, {100, 75}, {125, 78},
                                                {150, 82}, {200, 85}, {400, 90}, {90, 0}};
    for (const auto &[zoom, pixels] : margins)
        EXPECT_EQ(desk::ScrollToStoryMargin(zoom), pixels) << zoom;
}

TEST_F(cNewsBulletinDisplayTest, ScrollingToARowAndTheRowAcrossTheLine)
{
    QList<std::shared_ptr<newscore::iNewsItem>> items;
    for (int i = 1; i <= 5; ++i)
        items << story(i, QStringLiteral("Story %1").arg(i), "<p>Words of the story.</p>");
    struct Case {
        int16_t zoom;
        int expectedTop;
    };
    for (const Case &c : {Case{100, 75}, Case{90, 0}}) {
        show(bulletinOf(items), c.zoom);
        display.ScrollToStory(3);
        QApplication::processEvents();
        EXPECT_EQ(rowTop(3), c.expectedTop) << c.zoom;
    }

    show(bulletinOf(items), 100);
    QSignalSpy active(&display, &cNewsBulletinDisplay::StoryActive);
    const int line = display.ReadingLine();
    QScrollBar *bar = reader.verticalScrollBar();

    // Row 2's top exactly on the line: row 1 ends there and row 2 does not
    // start above it, so no row is strictly across the line.
    const int row2 = el("story_2")->mapTo(reader.widget(), QPoint(0, 0)).y();
    bar->setValue(row2 - line);
    ASSERT_EQ(rowTop(2), line);
    ASSERT_FALSE(active.isEmpty());
    EXPECT_EQ(active.last()[0].toInt(), 0);

    bar->setValue(row2 - line + 1);
    EXPECT_EQ(active.last()[0].toInt(), 2);
    EXPECT_EQ(el("storycontainer_2")->palette().color(QPalette::Window), QColor(198, 215, 246));

    // Still row 2 a pixel further: raised again with the same number.
    const qsizetype before = active.count();
    bar->setValue(bar->value() + 1);
    EXPECT_EQ(active.count(), before + 1);
    EXPECT_EQ(active.last()[0].toInt(), 2);

    display.ScrollToStory(4);
    EXPECT_EQ(active.last()[0].toInt(), 4);
    EXPECT_EQ(display.ActiveStory(), 4);
    EXPECT_EQ(el("storycontainer_2")->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(el("storycontainer_4")->palette().color(QPalette::Window), QColor(198, 215, 246));

    // A resize of the view reports the row again.
    const qsizetype beforeResize = active.count();
    reader.resize(650, 450);
    QApplication::processEvents();
    EXPECT_GT(active.count(), beforeResize);
}

} // namespace
