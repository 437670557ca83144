// The hover button: option buttons of one group release each other and stay
// pressed when clicked again, other groups and styles keep their own state;
// drags over a button ask the host and are refused unless it answers an
// effect; every mouse button released over it is reported.

#include "hoverbutton/uHoverButton.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using controls::uHoverButton;
using Style = controls::uHoverButton::ButtonStyle;

namespace {

struct Strip {
    Strip()
    {
        for (int i = 0; i < 4; ++i) {
            auto *b = new uHoverButton(QStringLiteral("Pane %1").arg(i), &owner);
            b->setStyle(Style::Option);
            b->setGeometry(i * 80, 0, 80, 25);
            buttons.append(b);
        }
        owner.resize(400, 60);
        owner.show();
    }
    QList<bool> pressed() const
    {
        QList<bool> states;
        for (uHoverButton *b : buttons)
            states.append(b->Pressed());
        return states;
    }
    QWidget owner;
    QList<uHoverButton *> buttons;
};

QList<bool> states(std::initializer_list<bool> list) { return QList<bool>(list); }

} // namespace

TEST(uHoverButtonTest, OptionButtonsOfOneGroupReleaseEachOtherAndStayPressedWhenClickedAgain)
{
    Strip strip;
    // Another group and a check button on the same parent keep their state.
    auto *other = new uHoverButton(QStringLiteral("Other group"), &strip.owner);
    other->setStyle(Style::Option);
    other->setOptionGroup(1);
    other->setPressed(true);
    auto *toggle = new uHoverButton(QStringLiteral("Toggle"), &strip.owner);
    toggle->setStyle(Style::Check);
    toggle->setGeometry(0, 30, 80, 25);
    toggle->show();

    QSignalSpy clicks(strip.buttons[2], &QAbstractButton::clicked);
    QTest::mouseClick(strip.buttons[2], Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(strip.pressed(), states({false, false, true, false}));
    QTest::mouseClick(strip.buttons[2], Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(strip.pressed(), states({false, false, true, false}));

    strip.buttons[0]->setPressed(true);
    EXPECT_EQ(strip.pressed(), states({true, false, false, false}));
    strip.buttons[0]->setPressed(false);
    EXPECT_EQ(strip.pressed(), states({false, false, false, false}));
    EXPECT_TRUE(other->Pressed());

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->Pressed());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->Pressed());

    // A push button is never kept pressed.
    uHoverButton push(QStringLiteral("Push"));
    push.show();
    push.setPressed(true);
    QTest::mouseClick(&push, Qt::LeftButton);
    EXPECT_FALSE(push.Pressed());
}

TEST(uHoverButtonTest, EveryMouseButtonReleasedOverTheButtonIsReportedAndOnlyTheLeftClicks)
{
    uHoverButton button(QStringLiteral("Story 1"));
    button.resize(120, 25);
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QSignalSpy ups(&button, &uHoverButton::MouseUp);
    QTest::mouseClick(&button, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 5));
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(ups[0][1].value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    EXPECT_EQ(ups[0][2].toPoint(), QPoint(10, 5));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(uHoverButtonTest, DragsAskTheHostAndAreRefusedUnlessItAnswersAnEffect)
{
    uHoverButton button(QStringLiteral("Carts"));
    button.resize(120, 25);
    button.show();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.wav"))});
    // The application hands moves and drops to the widget that took the
    // drag's enter, as a real drag does.
    const auto enter = [&](const QMimeData &data) {
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
    };
    const auto move = [&](const QMimeData &data) {
        enter(data);
        QDragMoveEvent event(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    const auto drop = [&](const QMimeData &data) {
        enter(data);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };

    // Without the manual drop mode the button takes no part.
    int asked = 0;
    QObject::connect(&button, &uHoverButton::DragOver, [&](const QMimeData *data, Qt::DropAction &effect) {
        ++asked;
        if (!data->hasUrls())
            effect = Qt::CopyAction;
    });
    EXPECT_FALSE(button.acceptDrops());
    EXPECT_EQ(move(files), Qt::IgnoreAction);
    EXPECT_EQ(asked, 0);

    button.setDropMode(uHoverButton::DropMode::Manual);
    EXPECT_TRUE(button.acceptDrops());
    EXPECT_EQ(move(files), Qt::IgnoreAction);
    EXPECT_EQ(asked, 1);
    QMimeData text;
    text.setText(QStringLiteral("!QLNewsItem Reference=12 ItemType=41"));
    EXPECT_EQ(move(text), Qt::CopyAction);
    EXPECT_EQ(asked, 2);

    // A drop nobody answers is refused; the host's answer is taken.
    EXPECT_EQ(drop(text), Qt::IgnoreAction);
    QObject::connect(&button, &uHoverButton::DragDrop, [](const QMimeData *, Qt::DropAction &effect) {
        effect = Qt::MoveAction;
    });
    EXPECT_EQ(drop(text), Qt::MoveAction);
}
