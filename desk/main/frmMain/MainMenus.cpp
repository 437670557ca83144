#include "MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace desk {

namespace {

enum Flags { Visible = 0, Hidden = 1, Disabled = 2 };

struct MenuRow {
    int depth; // 0: on the menu bar
    const char *name;
    const char *caption; // "-" makes a separator
    const char *shortcut;
    int flags;
};

// The menu bar, in order. The pop-up menus named after themselves, and the
// story edit menu, live on the bar hidden.
const MenuRow kMenuBar[] = {
    {0, "mnuFile", "&File", "", Visible},
    {1, "mnuFileNew", "&New", "", Visible},
    {2, "mnuNewStory", "New Story", "", Visible},
    {2, "mnuNewAudio", "New &Audio", "", Visible},
    {2, "mnuNewBulletin", "New &Bulletin", "", Visible},
    {2, "mnuNewContact", "New &Contact", "", Visible},
    {2, "mnuNewWebsite", "New &Website", "", Visible},
    {2, "mnuNewItemSep", "-", "", Visible},
    {2, "mnuNewItem", "&New Item", "Ctrl+N", Visible},
    {1, "mnuFileSave", "&Save", "Ctrl+S", Hidden | Disabled},
    {1, "mnuFileClose", "&Close", "Ctrl+F4", Hidden | Disabled},
    {1, "mnuPrintSep", "-", "", Visible},
    {1, "mnuFilePrint", "&Print", "", Hidden | Disabled},
    {1, "mnuPrintSetup", "P&rint Setup", "", Visible},
    {1, "mnuChangeDbSep", "-", "", Visible},
    {1, "mnuChangeDB", "Change News &Database", "", Visible},
    {1, "mnuMRUSep", "-", "", Visible},
    {1, "mnuRecentStories", "Recent S&tories", "", Visible},
    {2, "mnuMRUStory", "Story 1", "", Visible},
    {1, "mnuRecentAudio", "Recent &Audio", "", Visible},
    {2, "mnuMRUAudio", "Audio 1", "", Visible},
    {1, "mnuRecentContacts", "Recent &Contacts", "", Visible},
    {2, "mnuMRUContact", "Contact 1", "", Visible},
    {1, "mnuRecentWebsites", "Recent &Websites", "", Visible},
    {2, "mnuMRUWebsite", "Website 1", "", Visible},
    {1, "mnuRecentBulletins", "Recent &Bulletins", "", Hidden},
    {2, "mnuMRUBulletin", "Bulletin 1", "", Visible},
    {1, "mnuLoginSep", "-", "", Visible},
    {1, "mnuLogin", "&Login as a different user", "", Visible},
    {1, "mnuExitSep", "-", "", Visible},
    {1, "mnuFileExit", "E&xit", "", Visible},
    {0, "mnuStoryEdit", "&Edit", "", Hidden},
    {1, "mnuStoryUndo", "&Undo", "", Visible},
    {1, "mnuStoryUndoSep", "-", "", Visible},
    {1, "mnuStoryCut", "Cut", "", Visible},
    {1, "mnuStoryCopy", "&Copy", "", Visible},
    {1, "mnuStoryPaste", "&Paste", "", Visible},
    {1, "mnuStoryDelete", "De&lete", "Del", Visible},
    {1, "mnuEditDeleteSep", "-", "", Visible},
    {1, "mnuStorySelectAll", "Select &All", "", Visible},
    {1, "mnuStoryInsAudioSep", "-", "", Visible},
    {1, "mnuStoryInsAudioTag", "Insert Audio Tag", "", Visible},
    {0, "mnuView", "&View", "", Visible},
    {1, "mnuBulletin", "Display &Bulletin", "Ctrl+F3", Visible},
    {1, "mnuBulletinManager", "Display B&ulletin Manager", "Shift+Ctrl+F3", Visible},
    {1, "mnuCartBrowserSep", "-", "", Visible},
    {1, "mnuCartBrowser", "&Audio Browser", "Ctrl+F1", Visible},
    {1, "mnuPad", "Display &Pad", "Ctrl+F2", Visible},
    {1, "mnuCartReportSep", "-", "", Visible},
    {1, "mnuAudioReport", "&Run an Audio Report", "Ctrl+R", Visible},
    {1, "mnuStatisticsSep", "-", "", Visible},
    {1, "mnuStatistics", "&System Statistics", "", Visible},
    {1, "mnuRefreshSep", "-", "", Visible},
    {1, "mnuViewRefresh", "&Refresh", "", Visible},
    {0, "mnuTools", "&Tools", "", Visible},
    {1, "mnuCustomise", "&Customise Orvella News", "", Visible},
    {1, "mnuChangePassword", "Change &Password", "", Visible},
    {1, "mnuDBToolsSep", "-", "", Visible},
    {1, "mnuAudioTools", "&Audio Tools", "", Visible},
    {2, "mnuUpdateAllAudioFromCarts", "Update all 'Audio' items from Carts", "", Visible},
    {1, "mnuDatabaseTools", "&Database Tools", "", Visible},
    {2, "mnuValidate", "Check the database structure is &Valid", "", Visible},
    {2, "mnuRedateSep", "-", "", Visible},
    {2, "mnuRedateStories", "Quenlow: Re-date all stories to be 'recent'", "", Visible},
    {1, "mnuImportAudioSep", "-", "", Visible},
    {1, "mnuImportAudio", "Import Audio", "Ctrl+I", Visible},
    {1, "mnuRecordingSep", "-", "", Visible},
    {1, "mnuQuickRecord", "&Quick Record Cart", "Ctrl+Ins", Visible},
    {1, "mnuStopRecording", "Stop &Recording", "Shift+Ctrl+F12", Disabled},
    {1, "mnuEditHistorySep", "-", "", Visible},
    {1, "mnuEditHistory", "Display News Item &Edit History", "", Visible},
    {1, "mnuDirectoryHistorySep", "-", "", Visible},
    {1, "mnuDirectoryLog", "Display Directory &History Log", "", Visible},
    {0, "mnuSettings", "Settin&gs", "", Visible},
    {1, "mnuDatabaseSettings", "&News Database Settings", "", Visible},
    {1, "mnuAudioSep", "-", "", Visible},
    {1, "mnuAudioSettings", "&Audio Settings", "", Visible},
    {1, "mnuDarirArerSettingsSep", "-", "", Visible},
    {1, "mnuGlobalDarirarerSettings", "Vedovidav &Settings (Global)", "", Visible},
    {1, "mnuFileLocationsSep", "-", "", Visible},
    {1, "mnuOrvellaLocations", "Orvella &File Locations", "", Visible},
    {1, "mnuNewsSettings", "Orvella News &Program Settings", "", Visible},
    {1, "mnuDirectorySettingsSep", "-", "", Visible},
    {1, "mnuDirectorySettings", "Quenlow D&irectory Settings", "", Visible},
    {0, "mnuWindow", "&Window", "", Visible},
    {1, "mnuWindowCascade", "&Cascade", "", Visible},
    {1, "mnuWindowSideBySide", "Tile &Side By Side", "", Visible},
    {1, "mnuWindowFullWidth", "Tile &Full Width", "", Visible},
    {1, "mnuWindowArrange", "&Arrange Icons", "", Visible},
    {1, "mnuWindowCloseAll", "Cl&ose all stories", "", Visible},
    {0, "mnuHelp", "&Help", "", Visible},
    {1, "mnuHelpContents", "&Contents", "", Visible},
    {1, "mnuHelpSearch", "&Search For Help On...", "", Visible},
    {1, "mnuHelpBarSearchSep", "-", "", Visible},
    {1, "mnuCreateSupportFile", "Create &Quenlow Support File", "", Visible},
    {1, "mnuCreateSupportFileSep", "-", "", Visible},
    {1, "mnuUpdateInfo", "&Update Information", "", Visible},
    {1, "mnuHelpBar1", "-", "", Visible},
    {1, "mnuQuenlow", "Quenlow On the Web", "", Visible},
    {2, "mnuForum", "Quenlow &Forum", "", Visible},
    {2, "mnuQuenlowSupportWebsite", "Online Technical &Support ", "", Visible},
    {2, "mnuQuenlowWebsiteSep", "-", "", Visible},
    {2, "mnuQuenlowWebsite", "Quenlow &Home Page", "", Visible},
    {1, "mnuAboutSep", "-", "", Visible},
    {1, "mnuHelpAbout", "&About Orvella News...", "", Visible},
    {0, "mnuPopupOptions", "mnuPopupOptions", "", Hidden},
    {1, "mnuPopupOptionsOption", "", "", Visible},
    {0, "mnuInstantCartsPopup", "mnuInstantCartsPopup", "", Hidden},
    {1, "mnuICAddSet", "&Add Set", "", Visible},
    {1, "mnuICRenameSet", "&Rename Set", "", Visible},
    {1, "mnuICDeleteSet", "&Delete Set", "", Visible},
    {0, "mnuPopupWindows", "mnuPopupWindows", "", Hidden},
    {1, "mnuPopupWindowsCenter", "Center &Full Size", "", Visible},
    {1, "mnuPopupWindowsSep1", "-", "", Visible},
    {1, "mnuPopupWindowsRestore", "&Restore", "", Visible},
    {1, "mnuPopupWindowsMinimise", "Mi&nimise", "", Visible},
    {1, "mnuPopupWindowsMaximise", "Ma&ximise", "", Visible},
    {1, "mnuPopupWindowsSep2", "-", "", Visible},
    {1, "mnuPopupWindowsClose", "Close Window", "", Visible},
    {0, "mnuPopupCart", "mnuPopupCart", "", Hidden},
    {1, "mnuCartPlay", "Play Cart", "", Visible},
    {1, "mnuCartEditSep", "-", "", Visible},
    {1, "mnuCartEdit", "Edit Cart", "", Visible},
    {1, "mnuCartEditExternal", "Edit Cart (External Editor)", "", Hidden},
    {1, "mnuCartEditInfoSep", "-", "", Visible},
    {1, "mnuCartEditInfo", "Edit Database Information", "", Visible},
    {1, "mnuCartUpdateDBInfo", "Update Database Information from Cart", "", Visible},
    {1, "mnuCartFindSep", "-", "", Visible},
    {1, "mnuCartFindStories", "Find Stories using this Cart", "", Visible},
    {1, "mnuCartFindAudio", "Find Audio using this Cart", "", Visible},
    {1, "mnuCartJumpSep", "-", "", Visible},
    {1, "mnuCartJumpNextEmptyPersonal", "Jump to next Empty Personal Cart", "", Visible},
    {1, "mnuCartJumpNextEmpty", "Jump to next Empty Cart", "", Visible},
    {1, "mnuCartExportSep", "-", "", Visible},
    {1, "mnuCartExport", "Export Audio to a File", "", Visible},
    {1, "mnuCartSendToMenuSep", "-", "", Hidden},
    {1, "mnuCartSendToMenu", "&Send-To", "", Hidden},
    {2, "mnuCartSendTo", "", "", Hidden},
    {1, "mnuCartImportSep", "-", "", Visible},
    {1, "mnuCartImport", "Import into this Cart", "", Visible},
    {1, "mnuCartRecordSep", "-", "", Visible},
    {1, "mnuCartRecord", "Record into this Cart", "", Visible},
    {1, "mnuCartDeleteSep", "-", "", Visible},
    {1, "mnuCartDelete", "Delete Cart", "", Visible},
};

// Submenus: the rows whose next row is one level deeper.
bool opensSubmenu(size_t row)
{
    const size_t count = sizeof(kMenuBar) / sizeof(kMenuBar[0]);
    return row + 1 < count && kMenuBar[row + 1].depth > kMenuBar[row].depth;
}

// The toolbar's image list: the system's standard pictures standing in for
// the design's, by image key.
struct ImageRow {
    const char *key;
    QStyle::StandardPixmap picture;
};

const ImageRow kToolbarImages[] = {
    {"new", QStyle::SP_FileIcon},
    {"tabs", QStyle::SP_FileDialogListView},
    {"ClipboardClock", QStyle::SP_FileDialogDetailedView},
    {"bulletin", QStyle::SP_FileDialogDetailedView},
    {"speaker2", QStyle::SP_MediaVolume},
    {"audio", QStyle::SP_MediaVolume},
    {"notepad", QStyle::SP_FileDialogContentsView},
    {"twitter", QStyle::SP_ArrowUp},
    {"flash", QStyle::SP_MessageBoxWarning},
    {"Help", QStyle::SP_DialogHelpButton},
    {"contact", QStyle::SP_DirHomeIcon},
    {"internet", QStyle::SP_DriveNetIcon},
};

struct ToolRow {
    const char *key;
    bool separator;
    const char *tooltip;
    const char *picture;
};

const ToolRow kToolbar[] = {
    {"new", false, "Create a new item", "new"},
    {"newsep", true, "", ""},
    {"print", false, "Print", "Print"},
    {"tabssep", true, "", ""},
    {"tabs", false, "Display the Main Tab pane", "tabs"},
    {"bulletinsep", true, "", ""},
    {"bulletin", false, "Open the Bulletin Window", "ClipboardClock"},
    {"cartbrowsersep", true, "", ""},
    {"cartbrowser", false, "Displays Cart Browser", "speaker2"},
    {"pad", false, "Displays the Pad", "notepad"},
    {"twittersep", true, "", ""},
    {"twitter", false, "Post a Tweet", "twitter"},
    {"flashsep", true, "", ""},
    {"flash", false, "Send a Newsflash", "flash"},
    {"", true, "", ""},
    {"help", false, "Help!", "Help"},
    {"tickersep", true, "", ""},
};

struct DropRow {
    const char *button;
    const char *caption;
    const char *key;
};

const DropRow kDropDowns[] = {
    {"new", "New Story", "newstory"},     {"new", "New Audio", "newaudio"},
    {"new", "New Bulletin", "newbulletin"}, {"new", "New Contact", "newcontact"},
    {"new", "New Website", "newwebsite"}, {"tabs", "Toggle 'Wide' Panes", "widetabs"},
};

// The Record button's pictures, drawn: a dim red dot at rest
// ("recordingoff"), a bright one while armed ("recording") and two bars while
// recording ("recordingpause").
QIcon recorderPicture(const QString &key)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 20, 20), 1.5));
    if (key == QLatin1String("recordingpause")) {
        painter.setBrush(QColor(200, 30, 30));
        painter.drawRoundedRect(QRectF(7, 6, 7, 20), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(18, 6, 7, 20), 1.5, 1.5);
    } else {
        painter.setBrush(key == QLatin1String("recording") ? QColor(240, 30, 30) : QColor(150, 95, 95));
        painter.drawEllipse(QRectF(5, 5, 22, 22));
    }
    return QIcon(picture);
}

// The print button's picture, drawn: the style offers no printer, and a
// disk would say "save".
QIcon printerPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    // The sheet going in, the printer's body, and the sheet coming out.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 3, 14, 10));
    painter.setBrush(QColor(150, 150, 160));
    painter.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(8, 19, 16, 10));
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.drawLine(QPointF(11, 23), QPointF(21, 23));
    painter.drawLine(QPointF(11, 26), QPointF(19, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 200, 60));
    painter.drawEllipse(QRectF(24, 15, 3, 3));
    return QIcon(picture);
}

} // namespace

QIcon ToolbarPicture(const QStyle &style, const QString &key)
{
    if (key.startsWith(QLatin1String("recording")))
        return recorderPicture(key);
    if (key == QLatin1String("Print"))
        return printerPicture();
    for (const ImageRow &image : kToolbarImages)
        if (key == QLatin1String(image.key))
            return style.standardIcon(image.picture);
    return {};
}

QString PlainCaption(const QString &caption)
{
    QString plain = caption;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return plain.trimmed();
}

MainMenus BuildMainMenus(QMainWindow &window)
{
    MainMenus built;
    QMenuBar *bar = window.menuBar();
    QList<QMenu *> open; // open[depth] is the menu rows of depth+1 go into
    const size_t count = sizeof(kMenuBar) / sizeof(kMenuBar[0]);
    for (size_t i = 0; i < count; ++i) {
        const MenuRow &row = kMenuBar[i];
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        while (open.size() > row.depth)
            open.removeLast();
        QAction *action = nullptr;
        if (opensSubmenu(i) || row.depth == 0) {
            QMenu *menu = row.depth == 0 ? bar->addMenu(caption) : open.last()->addMenu(caption);
            menu->setObjectName(name);
            built.menus.insert(name, menu);
            action = menu->menuAction();
            open.append(menu);
        } else if (caption == QLatin1String("-")) {
            action = open.last()->addSeparator();
        } else {
            action = open.last()->addAction(caption);
            if (*row.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        }
        action->setObjectName(name);
        action->setVisible(!(row.flags & Hidden));
        action->setEnabled(!(row.flags & Disabled));
        built.items.insert(name, action);
    }

    auto *toolbar = new QToolBar(QStringLiteral("toolbarMain"), &window);
    toolbar->setObjectName(QStringLiteral("toolbarMain"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    window.addToolBar(Qt::TopToolBarArea, toolbar);
    built.toolbar = toolbar;
    QStyle *style = QApplication::style();
    for (const ToolRow &row : kToolbar) {
        const QString key = QString::fromLatin1(row.key);
        QAction *action = nullptr;
        if (row.separator) {
            action = toolbar->addSeparator();
        } else {
            action = toolbar->addAction(ToolbarPicture(*style, QString::fromLatin1(row.picture)), QString::fromUtf8(row.tooltip));
            action->setToolTip(QString::fromUtf8(row.tooltip));
            action->setData(QString::fromLatin1(row.picture));
        }
        action->setObjectName(key.isEmpty() ? QStringLiteral("toolbarSep") : key);
        if (!key.isEmpty())
            built.toolbarButtons.insert(key, action);
    }
    for (const DropRow &row : kDropDowns) {
        QAction *button = built.toolbarButtons.value(QString::fromLatin1(row.button));
        if (!button->menu()) {
            auto *menu = new QMenu(toolbar);
            button->setMenu(menu);
            if (auto *toolButton = qobject_cast<QToolButton *>(toolbar->widgetForAction(button)))
                toolButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        QAction *item = button->menu()->addAction(QString::fromUtf8(row.caption));
        item->setObjectName(QString::fromLatin1(row.key));
        item->setData(QString::fromLatin1(row.key));
        built.toolbarItems.insert(QString::fromLatin1(row.key), item);
    }
    return built;
}

} // namespace desk
