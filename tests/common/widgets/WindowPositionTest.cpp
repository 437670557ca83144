// A window's position stored under a key of the user scope and restored:
// back where it was, onto the screen when it was left on one that is gone,
// maximised again, and untouched when nothing was stored.

#include "widgets/ui/UserInterfaceUtility.h"

#include "config/RegistryUtility.h"

#include "ScopedConfigFolders.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("Software\\Quenlow\\Orvella News v4");

} // namespace

TEST(WindowPosition, SavedUnderTheUserScopeAndRestored)
{
    testsupport::ScopedConfigFolders folders;
    ql::UserInterfaceUtility utility;
    QWidget window;
    window.setObjectName("frmMain");
    window.setGeometry(40, 30, 420, 310);
    EXPECT_FALSE(utility.RestoreWindowPosition(&window, kKey)); // nothing stored yet
    EXPECT_EQ(window.geometry(), QRect(40, 30, 420, 310));

    ASSERT_TRUE(utility.SaveWindowPosition(&window, kKey));
    config::RegistryUtility registry;
    EXPECT_EQ(registry.ReadNumber(config::RegistryRoot::CurrentUser, kKey, "frmMain.Width"), 420);
    EXPECT_FALSE(registry.ValueExists(config::RegistryRoot::LocalMachine, kKey, "frmMain.Width"));

    QWidget other;
    other.setObjectName("frmMain");
    other.setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(utility.RestoreWindowPosition(&other, kKey));
    EXPECT_EQ(other.geometry(), QRect(40, 30, 420, 310));

    // Another window's values are its own.
    QWidget unnamed;
    unnamed.setObjectName("frmOther");
    EXPECT_FALSE(utility.RestoreWindowPosition(&unnamed, kKey));
}

TEST(WindowPosition, APositionOffEveryScreenComesBackOntoOne)
{
    testsupport::ScopedConfigFolders folders;
    ql::UserInterfaceUtility utility;
    config::RegistryUtility registry;
    const auto root = config::RegistryRoot::CurrentUser;
    for (const auto &[name, value] : {std::pair{"Left", 20000}, {"Top", 15000}, {"Width", 300}, {"Height", 200}})
        ASSERT_TRUE(registry.WriteNumber(root, kKey, QStringLiteral("frmMain.") + name, value));
    QWidget window;
    window.setObjectName("frmMain");
    ASSERT_TRUE(utility.RestoreWindowPosition(&window, kKey));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.intersects(window.geometry())) << window.geometry().x() << "," << window.geometry().y();
    EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST(WindowPosition, AMaximisedWindowKeepsItsNormalSizeAndComesBackMaximised)
{
    testsupport::ScopedConfigFolders folders;
    ql::UserInterfaceUtility utility;
    QWidget window;
    window.setObjectName("frmMain");
    window.setGeometry(10, 20, 300, 200);
    window.show();
    window.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(utility.SaveWindowPosition(&window, kKey));
    config::RegistryUtility registry;
    EXPECT_EQ(registry.ReadNumber(config::RegistryRoot::CurrentUser, kKey, "frmMain.State"), 2);

    QWidget other;
    other.setObjectName("frmMain");
    ASSERT_TRUE(utility.RestoreWindowPosition(&other, kKey));
    EXPECT_TRUE(other.windowState() & Qt::WindowMaximized);
}

TEST(WindowPosition, ThePositionAsTextPlacesTheWindowAgainAndBadTextChangesNothing)
{
    ql::UserInterfaceUtility utility;
    QWidget window;
    window.setGeometry(40, 30, 420, 310);
    const QString text = utility.WindowPositionText(&window);
    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(utility.PlaceWindowFromText(&other, text)) << text.toStdString();
    EXPECT_EQ(other.geometry(), QRect(40, 30, 420, 310));
    for (const QString &bad : {QString(), QStringLiteral("40,30,420"), QStringLiteral("40,30,wide,310,0"),
                               QStringLiteral("40,30,0,310,0")}) {
        EXPECT_FALSE(utility.PlaceWindowFromText(&other, bad)) << bad.toStdString();
        EXPECT_EQ(other.geometry(), QRect(40, 30, 420, 310)) << bad.toStdString();
    }
}
