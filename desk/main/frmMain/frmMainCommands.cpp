// The commands of the menus and the toolbar. Commands whose work has not
// landed follow the program's not-available rule.
#include "frmMain.h"

#include "errors/NotAvailable.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace desk {

namespace {
// Menu items that open a submenu or separate, or whose command is built here.
bool isBuiltOrStructural(const QAction *action)
{
    static const QStringList built = {QStringLiteral("mnuFileExit"), QStringLiteral("mnuLogin"),
                                      QStringLiteral("mnuChangePassword"), QStringLiteral("mnuChangeDB"),
                                      QStringLiteral("mnuNewStory"), QStringLiteral("mnuNewAudio"),
                                      QStringLiteral("mnuNewBulletin"), QStringLiteral("mnuNewContact"),
                                      QStringLiteral("mnuNewWebsite"), QStringLiteral("mnuNewItem"),
                                      QStringLiteral("mnuCartSendTo"), QStringLiteral("mnuPopupOptionsOption"),
                                      QStringLiteral("mnuMRUStory"), QStringLiteral("mnuMRUAudio"),
                                      QStringLiteral("mnuMRUContact"), QStringLiteral("mnuMRUWebsite"),
                                      QStringLiteral("mnuValidate"), QStringLiteral("mnuDatabaseSettings"),
                                      QStringLiteral("mnuRedateStories"),
                                      QStringLiteral("mnuWindowCascade"), QStringLiteral("mnuWindowSideBySide"),
                                      QStringLiteral("mnuWindowFullWidth"), QStringLiteral("mnuWindowArrange"),
                                      QStringLiteral("mnuWindowCloseAll"), QStringLiteral("mnuPopupWindowsCenter"),
                                      QStringLiteral("mnuPopupWindowsRestore"), QStringLiteral("mnuPopupWindowsMinimise"),
                                      QStringLiteral("mnuPopupWindowsMaximise"), QStringLiteral("mnuPopupWindowsClose"),
                                      QStringLiteral("mnuViewRefresh"), QStringLiteral("mnuCartPlay"),
                                      QStringLiteral("mnuCartEdit"), QStringLiteral("mnuCartEditExternal"),
                                      QStringLiteral("mnuCartEditInfo"), QStringLiteral("mnuCartUpdateDBInfo"),
                                      QStringLiteral("mnuCartFindStories"), QStringLiteral("mnuCartFindAudio"),
                                      QStringLiteral("mnuCartJumpNextEmptyPersonal"),
                                      QStringLiteral("mnuCartJumpNextEmpty"), QStringLiteral("mnuCartExport"),
                                      QStringLiteral("mnuCartImport"), QStringLiteral("mnuCartRecord"),
                                      QStringLiteral("mnuCartDelete")};
    return action->isSeparator() || action->menu() || built.contains(action->objectName());
}

const QList<QPair<const char *, const char *>> kMenuCommands = {
    {"mnuNewStory", "newstory"}, {"mnuNewAudio", "newaudio"},     {"mnuNewBulletin", "newbulletin"},
    {"mnuNewContact", "newcontact"}, {"mnuNewWebsite", "newwebsite"}, {"mnuNewItem", "new"},
};
} // namespace

void frmMain::connectCommands()
{
    connect(mnu(QStringLiteral("mnuFileExit")), &QAction::triggered, this, &frmMain::mnuFileExit_Click);
    connect(mnu(QStringLiteral("mnuLogin")), &QAction::triggered, this, &frmMain::mnuLogin_Click);
    connect(mnu(QStringLiteral("mnuChangePassword")), &QAction::triggered, this, &frmMain::mnuChangePassword_Click);
    connect(mnu(QStringLiteral("mnuChangeDB")), &QAction::triggered, this, &frmMain::mnuChangeDB_Click);
    connect(mnu(QStringLiteral("mnuValidate")), &QAction::triggered, this, &frmMain::mnuValidate_Click);
    connect(mnu(QStringLiteral("mnuDatabaseSettings")), &QAction::triggered, this, &frmMain::mnuDatabaseSettings_Click);
    connect(mnu(QStringLiteral("mnuRedateStories")), &QAction::triggered, this, &frmMain::mnuRedateStories_Click);
    connect(mnu(QStringLiteral("mnuViewRefresh")), &QAction::triggered, this, &frmMain::mnuViewRefresh_Click);
    for (const auto &[name, key] : kMenuCommands)
        connect(mnu(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, key = QString::fromLatin1(key)] { ProcessButton(key); });
    for (QAction *action : std::as_const(m_menus.items))
        if (!isBuiltOrStructural(action))
            connect(action, &QAction::triggered, this, [this, action] { notAvailable(action); });
    mnuCartSendTo.append(mnu(QStringLiteral("mnuCartSendTo")));
    const QList<QPair<const char *, int32_t>> recent = {
        {"mnuMRUStory", kMRUStories}, {"mnuMRUAudio", kMRUAudio}, {"mnuMRUContact", kMRUContacts}, {"mnuMRUWebsite", kMRUWebsites}};
    for (const auto &[name, bit] : recent) {
        QAction *entry = mnu(QString::fromLatin1(name));
        mruEntries(bit).append(entry);
        connect(entry, &QAction::triggered, this, [this, bit = bit] { mnuMRU_Click(bit, 1); });
    }

    for (QAction *button : std::as_const(m_menus.toolbarButtons)) {
        if (button->isSeparator())
            continue;
        connect(button, &QAction::triggered, this, [this, button] {
            // A click disables the toolbar while its command runs.
            m_menus.toolbar->setEnabled(false);
            ProcessButton(button->objectName());
            m_menus.toolbar->setEnabled(true);
        });
    }
    for (QAction *item : std::as_const(m_menus.toolbarItems))
        connect(item, &QAction::triggered, this, [this, item] { ProcessButton(item->data().toString()); });
}

void frmMain::notAvailable(QAction *action) { ql::ShowNotAvailable(QLatin1Char('"') + PlainCaption(action->text()) + QLatin1Char('"')); }

void frmMain::ProcessButton(const QString &key)
{
    const QString command = key.toLower();
    if (command == QLatin1String("tabs")) {
        setMainTabsVisible(!MainTabsVisible());
    } else if (command == QLatin1String("widetabs")) {
        setWidePanesMode(!WidePanesMode());
    } else if (command == QLatin1String("flash")) {
        // The newsflash button has no command.
    } else if (command == QLatin1String("twitter")) {
        PostTweet(QString());
    } else if (command == QLatin1String("pad")) {
        DisplayDockedPad(true);
    } else {
        static const QHash<QString, QString> what = {
            {QStringLiteral("new"), QStringLiteral("A new item")},
            {QStringLiteral("newstory"), QStringLiteral("The story window")},
            {QStringLiteral("newaudio"), QStringLiteral("The audio item window")},
            {QStringLiteral("newbulletin"), QStringLiteral("The bulletin editor")},
            {QStringLiteral("bulletin"), QStringLiteral("The bulletin display")},
            {QStringLiteral("newcontact"), QStringLiteral("The contact window")},
            {QStringLiteral("newwebsite"), QStringLiteral("The web-site window")},
            {QStringLiteral("cartbrowser"), QStringLiteral("The cart browser window")},
            {QStringLiteral("help"), QStringLiteral("The help")},
            {QStringLiteral("print"), QStringLiteral("Printing")},
        };
        if (what.contains(command))
            ql::ShowNotAvailable(what.value(command));
    }
}

} // namespace desk
