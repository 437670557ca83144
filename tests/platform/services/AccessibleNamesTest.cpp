// The names every button and menu gets for the accessibility tools: the
// tooltip's words where a button shows only a picture, following the
// tooltip and giving way to a text; a window's own name stays; and the check
// that lists what is still unnamed.
#include "services/AccessibleNames.h"

#include <QAccessible>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString accessibleName(QWidget *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

TEST(AccessibleNames, ButtonsWithoutWordsAreNamedByTheirTooltipAndMenusByTheirTitle)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Story"));
    auto *play = new QToolButton(&window);
    play->setObjectName(QStringLiteral("cmdPlayCart"));
    play->setToolTip(QStringLiteral("<b>Play</b> the cart (Ctrl+P)\nfrom its start"));
    auto *own = new QToolButton(&window);
    own->setToolTip(QStringLiteral("Record"));
    own->setAccessibleName(QStringLiteral("Record into this Cart"));
    auto *worded = new QPushButton(QStringLiteral("&Browse..."), &window);
    worded->setToolTip(QStringLiteral("Browse for a Cart"));
    auto *bare = new QToolButton(&window);
    bare->setObjectName(QStringLiteral("cmdPreviewOut"));
    auto *menu = new QMenu(QStringLiteral("&Story"), &window);
    auto *popup = new QMenu(&window);
    popup->setObjectName(QStringLiteral("mnuPopupStory"));
    window.show();

    EXPECT_EQ(accessibleName(play), QStringLiteral("Play the cart"));
    EXPECT_EQ(accessibleName(own), QStringLiteral("Record into this Cart"));
    EXPECT_EQ(accessibleName(worded), QStringLiteral("Browse..."));
    EXPECT_EQ(accessibleName(menu), QStringLiteral("Story"));
    EXPECT_EQ(services::UnnamedControls(window),
              (QStringList{QStringLiteral("QToolButton cmdPreviewOut in 'Story'"),
                           QStringLiteral("QMenu mnuPopupStory in 'Story'")}));

    // The given name follows the tooltip, and gives way to words.
    play->setToolTip(QStringLiteral("Stop"));
    EXPECT_EQ(accessibleName(play), QStringLiteral("Stop"));
    play->setText(QStringLiteral("Stop now"));
    play->hide();
    play->show();
    EXPECT_EQ(accessibleName(play), QStringLiteral("Stop now"));
    // A window's own name outlives a tooltip change.
    own->setToolTip(QStringLiteral("Recording"));
    EXPECT_EQ(accessibleName(own), QStringLiteral("Record into this Cart"));

    bare->setToolTip(QStringLiteral("Play the end of the Cart"));
    popup->setTitle(QStringLiteral("Story"));
    popup->show(); // named as it opens
    popup->hide();
    EXPECT_TRUE(services::UnnamedControls(window).isEmpty()) << services::UnnamedControls(window).join(", ").toStdString();
}

} // namespace
