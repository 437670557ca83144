#pragma once
// The main window's menu bar, its pop-up menus and its toolbar, made once
// from one table each: names, captions, shortcut keys and first states as the
// main window's commands know them. Every menu item is a QAction whose
// objectName is its name ("mnuFileExit"); a submenu's action is the menu's
// own menuAction().
#include <QHash>
#include <QString>

class QAction;
class QIcon;
class QMainWindow;
class QMenu;
class QStyle;
class QToolBar;
class QToolButton;

namespace desk {

struct MainMenus {
    // Every item by name, separators included.
    QHash<QString, QAction *> items;
    // Every menu (bar menus, submenus, the five pop-ups) by name.
    QHash<QString, QMenu *> menus;
    // Commands of the toolbar's drop-down items by key ("newstory").
    QHash<QString, QAction *> toolbarItems;
    // Toolbar buttons by key ("new", "tickersep").
    QHash<QString, QAction *> toolbarButtons;
    QToolBar *toolbar = nullptr;

    QAction *item(const QString &name) const { return items.value(name); }
    QMenu *menu(const QString &name) const { return menus.value(name); }
};

// Builds the menu bar and the toolbar of `window`.
MainMenus BuildMainMenus(QMainWindow &window);

// The toolbar image list's picture of an image key ("new", "audio",
// "contact", "internet", "bulletin" ...); none for an unknown key.
QIcon ToolbarPicture(const QStyle &style, const QString &key);

// The caption without its access-key marks ("E&xit" -> "Exit").
QString PlainCaption(const QString &caption);

} // namespace desk
