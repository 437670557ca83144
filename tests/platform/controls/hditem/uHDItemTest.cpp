// The item display: the lines it draws from the item and its options, the
// item's colours with the room kept for a number panel, and the events its
// hosts act on.

#include "hditem/uHDItem.h"

#include "audiostore/HDItem.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using controls::uHDItem;

namespace {

// Makes an item with fixed length and colours, so the tests vary just the four texts. The red
// background is what the drawing test looks for in its pixels.
std::shared_ptr<audiostore::HDItem> item(const QString &cart, const QString &title, const QString &artist,
                                         const QString &description)
{
    auto made = std::make_shared<audiostore::HDItem>();
    made->setReference(cart);
    made->setTitle(title);
    made->setArtist(artist);
    made->setDescription(description);
    made->setLength(12.5f);
    made->setBackColour(0x0000FF); // red, as &HBBGGRR
    made->setForeColour(0xFFFFFF);
    return made;
}

} // namespace

TEST(uHDItem, LinesFollowTheItemAndTheDisplayOptions)
{
    struct Case {
        // Null stands for a display without an item, which shows the text given with setText().
        std::shared_ptr<audiostore::HDItem> shown;
        int options;
        const char *title;
        const char *second;
    };
    const auto full = item("01001", " Flood warning ", "River authority", "Clip");
    const auto noArtist = item("01002", "Bridge", "", "Council leader");
    const auto untitled = item("01003", "", "", "");
    // " Flood warning " loses its outer spaces and gets "01001: " in front; with doLength alone
    // the number and the second line go. An empty artist gives way to the description. Without a
    // title the number stands alone, with no colon.
    for (const Case &c : {Case{full, uHDItem::kDefaultOptions, "01001: Flood warning", "River authority"},
                          Case{full, uHDItem::doLength, "Flood warning", ""},
                          Case{noArtist, uHDItem::kDefaultOptions, "01002: Bridge", "Council leader"},
                          Case{untitled, uHDItem::kDefaultOptions, "01003", ""},
                          Case{nullptr, uHDItem::kDefaultOptions, "Empty", ""}}) {
        // A new display for each case, so no option or item carries over from the one before.
        uHDItem display;
        display.setText(QStringLiteral("Empty"));
        display.setDisplayOptions(c.options);
        display.setHDItem(c.shown);
        EXPECT_EQ(display.TitleLine(), QString::fromLatin1(c.title));
        EXPECT_EQ(display.SecondLine(), QString::fromLatin1(c.second));
        EXPECT_EQ(display.CartReference(), c.shown ? c.shown->Reference() : QString());
    }

    uHDItem display;
    // 99 is not taken up and 16 reads back, the value set in the step before. The order of the
    // pairs matters here.
    for (const auto &[given, kept] : {std::pair{32, 32}, std::pair{16, 16}, std::pair{99, 16}}) {
        display.setDisplayStyle(given);
        EXPECT_EQ(display.DisplayStyle(), kept) << given;
    }
    // Progress is kept within 0 to 100: -5 becomes 0, 150 becomes 100 and 40 passes unchanged.
    for (const auto &[given, kept] : {std::pair{-5, 0}, std::pair{40, 40}, std::pair{150, 100}}) {
        display.setProgress(given);
        EXPECT_EQ(display.Progress(), kept) << given;
    }
}

TEST(uHDItem, DrawsInTheItemsColoursAndKeepsTheNumberSpaceFree)
{
    uHDItem display;
    display.resize(200, 40);
    display.setBackgroundColour(Qt::green);
    // Without a border the item's colour reaches the edge, so the pixel at height 2 shows it.
    display.setBorderWidth(0);
    display.setHDItem(item("01001", "", "", ""));
    display.setLeaveNumberSpace(true);
    display.setNumberSpaceWidth(30);
    // In a display 200 wide, 30 at the right covers x from 170 to 199. Pixel 185 lies inside and
    // must show the background; pixel 150 lies outside and must show the item's red.
    display.setNumberSpaceAtRight(true);
    const QImage drawn = display.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(185, 20), QColor(Qt::green)); // the number panel's room
    EXPECT_EQ(drawn.pixelColor(150, 2), QColor(Qt::red));    // the item's own colour

    // Without the redraw switch changes wait; the item is still drawn when asked.
    display.setRedraw(false);
    display.setHDItem(nullptr);
    // The item changes at once although redraw is off; the switch holds back the drawing and not
    // the data.
    EXPECT_FALSE(display.HDItem());
    display.setRedraw(true);
    // With redraw on again and no item set, the red of the former item must be gone from the
    // picture.
    EXPECT_NE(display.grab().toImage().pixelColor(150, 2), QColor(Qt::red));
}

TEST(uHDItem, RaisesItsHostsEvents)
{
    uHDItem display;
    display.resize(200, 40);
    display.setHDItem(item("01001", "Flood", "", ""));
    QSignalSpy removes(&display, &uHDItem::RemoveRequest);
    QSignalSpy activations(&display, &uHDItem::Activated);
    QSignalSpy downs(&display, &uHDItem::MouseDown);
    QSignalSpy ups(&display, &uHDItem::MouseUp);

    QTest::keyClick(&display, Qt::Key_Delete);
    EXPECT_EQ(removes.count(), 1);
    QTest::mouseClick(&display, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    ASSERT_EQ(downs.count(), 1);
    // The first argument is the button, 1 for left and 2 for right as the right click below shows;
    // the second is 2 while Ctrl is held.
    EXPECT_EQ(downs[0][0].toInt(), 1);
    EXPECT_EQ(downs[0][1].toInt(), 2);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_EQ(activations.count(), 1);
    // A right click is no activation (it cues instant carts).
    QTest::mouseClick(&display, Qt::RightButton, {}, QPoint(20, 20));
    // The second entry in the spy is the right click's release: it is still reported as MouseUp,
    // while the activation count stays at 1.
    EXPECT_EQ(ups[1][0].toInt(), 2);
    EXPECT_EQ(activations.count(), 1);

    // No drag without a drag text maker.
    int starts = 0;
    // Counts the DragStart events. StartDrag() must answer 0 and also leave this event out, so a
    // host is not asked about a drag that cannot happen.
    QObject::connect(&display, &uHDItem::DragStart, [&starts](QString &) { ++starts; });
    EXPECT_EQ(display.StartDrag(), 0);
    EXPECT_EQ(starts, 0);

    // Drags over and drops are the host's: the effect it answers is the drop's.
    QList<int> overStates;
    QObject::connect(&display, &uHDItem::DragOver,
                     [&overStates](const QMimeData *, int &effect, int, int, float, float, int state) {
                         overStates << state;
                         effect = 1;
                     });
    QString dropped;
    QObject::connect(&display, &uHDItem::DragDrop,
                     [&dropped](const QMimeData *data, int &effect, int, int, float, float) {
                         dropped = data->text();
                         effect = 1;
                     });
    QMimeData data;
    data.setText(QStringLiteral("!QLHardDiskItem Reference=01002"));
    // The events are built by hand and sent with sendEvent(), which delivers them before it
    // returns, so the results can be checked at once. They hold just a pointer to data, which must
    // outlive them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&display, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(overStates, QList<int>{0});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&display, &drop);
    EXPECT_EQ(dropped, data.text());
    EXPECT_TRUE(drop.isAccepted());
    // Copy and move were both offered; the effect 1 set by the DragDrop handler comes back as the
    // copy action.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}
