// The commands of the menus and the toolbar. Commands whose work has not
// landed follow the program's not-available rule.
#include "frmMain.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/ItemWindows.h"
#include "interfaces/IfrmAudioBrowser.h"
#include "frmMain/AboutBox.h"

#include "controls/directory/uContactsList.h"
#include "errors/NotAvailable.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "services/Interaction.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace desk {

namespace {
// Menu items that open a submenu or separate, or whose command is built here.
bool isBuiltOrStructural(const QAction *action)
{
    // Matched by object name and built once, on the first call. An entry that isn't listed gets
    // the not-available message from connectCommands, so a newly built command must be added here
    // or its click would run both. A name listed without a connection elsewhere simply does
    // nothing when clicked.
    static const QStringList built = {QStringLiteral("mnuFileExit"), QStringLiteral("mnuLogin"),
                                      QStringLiteral("mnuChangePassword"), QStringLiteral("mnuChangeDB"),
                                      QStringLiteral("mnuNewStory"), QStringLiteral("mnuNewAudio"),
                                      QStringLiteral("mnuNewBulletin"), QStringLiteral("mnuNewContact"),
                                      QStringLiteral("mnuNewWebsite"), QStringLiteral("mnuNewItem"),
                                      QStringLiteral("mnuCartSendTo"), QStringLiteral("mnuPopupOptionsOption"),
                                      QStringLiteral("mnuMRUStory"), QStringLiteral("mnuMRUAudio"),
                                      QStringLiteral("mnuMRUContact"), QStringLiteral("mnuMRUWebsite"),
                                      QStringLiteral("mnuValidate"), QStringLiteral("mnuDatabaseSettings"),
                                      QStringLiteral("mnuRedateStories"), QStringLiteral("mnuQuickRecord"),
                                      QStringLiteral("mnuStopRecording"), QStringLiteral("mnuImportAudio"),
                                      QStringLiteral("mnuStoryInsAudioTag"),
                                      QStringLiteral("mnuUpdateAllAudioFromCarts"),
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
                                      QStringLiteral("mnuCartDelete"), QStringLiteral("mnuFilePrint"),
                                      QStringLiteral("mnuPrintSetup"), QStringLiteral("mnuBulletin"),
                                      QStringLiteral("mnuCartBrowser"), QStringLiteral("mnuPad"),
                                      QStringLiteral("mnuAudioSettings"), QStringLiteral("mnuGlobalDarirarerSettings"),
                                      QStringLiteral("mnuOrvellaLocations"), QStringLiteral("mnuNewsSettings"),
                                      QStringLiteral("mnuDirectorySettings"), QStringLiteral("mnuHelpContents"),
                                      QStringLiteral("mnuHelpSearch"), QStringLiteral("mnuUpdateInfo"),
                                      QStringLiteral("mnuHelpAbout"), QStringLiteral("mnuStoryUndo"),
                                      QStringLiteral("mnuStoryCut"), QStringLiteral("mnuStoryCopy"),
                                      QStringLiteral("mnuStoryPaste"), QStringLiteral("mnuStoryDelete"),
                                      QStringLiteral("mnuStorySelectAll"), QStringLiteral("mnuFileSave"),
                                      QStringLiteral("mnuFileClose"), QStringLiteral("mnuICAddSet"),
                                      QStringLiteral("mnuICRenameSet"), QStringLiteral("mnuICDeleteSet"),
                                      QStringLiteral("mnuBulletinManager"), QStringLiteral("mnuAudioReport"),
                                      QStringLiteral("mnuStatistics"), QStringLiteral("mnuEditHistory"),
                                      QStringLiteral("mnuDirectoryLog"), QStringLiteral("mnuCreateSupportFile"),
                                      QStringLiteral("mnuCustomise"), QStringLiteral("mnuForum"),
                                      QStringLiteral("mnuQuenlowSupportWebsite"), QStringLiteral("mnuQuenlowWebsite")};
    // Entries that open a submenu are recognised by having a menu, so they need no place in the
    // list.
    return action->isSeparator() || action->menu() || built.contains(action->objectName());
}

// Pairs a menu entry with the key that ProcessButton understands, so the entry and the toolbar
// button of the same key run the same code. Each entry here must also stand in the list above, or
// its click would show the not-available message as well.
const QList<QPair<const char *, const char *>> kMenuCommands = {
    {"mnuNewStory", "newstory"}, {"mnuNewAudio", "newaudio"},     {"mnuNewBulletin", "newbulletin"},
    {"mnuNewContact", "newcontact"}, {"mnuNewWebsite", "newwebsite"}, {"mnuNewItem", "new"},
    {"mnuFilePrint", "print"},       {"mnuBulletin", "bulletin"},      {"mnuCartBrowser", "cartbrowser"},
};
} // namespace

// Runs once, after the menus and the toolbar are made. A second call would connect the commands
// again, so that one click ran them twice, and would append the send-to and recent entries a
// second time.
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
    connect(mnu(QStringLiteral("mnuPrintSetup")), &QAction::triggered, this, &frmMain::mnuPrintSetup_Click);
    connect(mnu(QStringLiteral("mnuPad")), &QAction::triggered, this, &frmMain::mnuPad_Click);
    connect(mnu(QStringLiteral("mnuAudioSettings")), &QAction::triggered, this, &frmMain::mnuAudioSettings_Click);
    connect(mnu(QStringLiteral("mnuGlobalDarirarerSettings")), &QAction::triggered, this,
            &frmMain::mnuGlobalDarirarerSettings_Click);
    connect(mnu(QStringLiteral("mnuOrvellaLocations")), &QAction::triggered, this, &frmMain::mnuOrvellaLocations_Click);
    connect(mnu(QStringLiteral("mnuNewsSettings")), &QAction::triggered, this, &frmMain::mnuNewsSettings_Click);
    connect(mnu(QStringLiteral("mnuDirectorySettings")), &QAction::triggered, this,
            &frmMain::mnuDirectorySettings_Click);
    connect(mnu(QStringLiteral("mnuHelpContents")), &QAction::triggered, this, &frmMain::mnuHelpContents_Click);
    connect(mnu(QStringLiteral("mnuHelpSearch")), &QAction::triggered, this, &frmMain::mnuHelpSearch_Click);
    connect(mnu(QStringLiteral("mnuUpdateInfo")), &QAction::triggered, this, &frmMain::mnuUpdateInfo_Click);
    connect(mnu(QStringLiteral("mnuHelpAbout")), &QAction::triggered, this, [this] { ShowAboutBox(this); });
    connectWindowCommands();
    // The lambda keeps its own string of the key, as the loop's variables are gone by the time of
    // a click.
    for (const auto &[name, key] : kMenuCommands)
        connect(mnu(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, key = QString::fromLatin1(key)] { ProcessButton(key); });
    // Goes over the whole menu and catches what no command claims. as_const keeps the loop from
    // detaching the shared Qt container.
    for (QAction *action : std::as_const(m_menus.items))
        if (!isBuiltOrStructural(action))
            connect(action, &QAction::triggered, this, [this, action] { notAvailable(action); });
    // The entry the menu came with takes position 0, the index that the send-to handler in the
    // cart browser code will look up for it.
    mnuCartSendTo.append(mnu(QStringLiteral("mnuCartSendTo")));
    const QList<QPair<const char *, int32_t>> recent = {
        {"mnuMRUStory", kMRUStories}, {"mnuMRUAudio", kMRUAudio}, {"mnuMRUContact", kMRUContacts}, {"mnuMRUWebsite", kMRUWebsites}};
    // Each kind of recent item keeps its own list of entries, chosen by its bit. The existing
    // entry becomes the first of its list.
    for (const auto &[name, bit] : recent) {
        QAction *entry = mnu(QString::fromLatin1(name));
        mruEntries(bit).append(entry);
        // Recent entries are counted from 1, unlike the send-to entries, so the first one reports
        // 1. The bit is captured by an initialiser because it comes from a structured binding.
        connect(entry, &QAction::triggered, this, [this, bit = bit] { mnuMRU_Click(bit, 1); });
    }

    for (QAction *button : std::as_const(m_menus.toolbarButtons)) {
        if (button->isSeparator())
            continue;
        // A button's object name is its command key, so a new button needs a name that
        // ProcessButton knows.
        connect(button, &QAction::triggered, this, [this, button] {
            // A click disables the toolbar while its command runs.
            m_menus.toolbar->setEnabled(false);
            ProcessButton(button->objectName());
            m_menus.toolbar->setEnabled(true);
        });
    }
    // These items carry their key in data() and not in the object name, and they leave the toolbar
    // enabled while the command runs.
    for (QAction *item : std::as_const(m_menus.toolbarItems))
        connect(item, &QAction::triggered, this, [this, item] { ProcessButton(item->data().toString()); });
}

void frmMain::notAvailable(QAction *action) { ql::ShowNotAvailable(QLatin1Char('"') + PlainCaption(action->text()) + QLatin1Char('"')); }

// The one place where toolbar buttons, their items and several menu entries meet. It returns
// nothing, so a caller can't tell an unknown key from a command that ran.
void frmMain::ProcessButton(const QString &key)
{
    // Keys compare in lower case, so "NewStory" and "newstory" are the same command; the names
    // tested below must therefore be written in lower case.
    const QString command = key.toLower();
    // The main window takes new audio notices once it hears the store;
    // until then the editor it opens has no callback window.
    auto *callback = dynamic_cast<audiostore::IAudioCallback *>(static_cast<QMainWindow *>(this));
    if (command == QLatin1String("new")) {
        // This can come back into ProcessButton with a definite key such as "newaudio", but not
        // with "new", so the two methods can't call each other endlessly.
        NewItemOfActivePane();
    } else if (command == QLatin1String("newstory")) {
        Desk4_FN::NewStory(-1);
    } else if (command == QLatin1String("newaudio")) {
        QString cart;
        Desk4_FN::NewAudio(callback, -1, cart);
    } else if (command == QLatin1String("newbulletin")) {
        // Category 0 is the person's default bulletin category.
        const bool bulletins = m_storyList && m_storyList->SelectedCategoryType() == newscore::nitBulletin;
        // The selected category is used just while the story list shows bulletins. With stories or
        // audio selected, the number would belong to another kind of item, so 0 is passed.
        Desk4_FN::NewBulletin(bulletins ? m_storyList->SelectedCategory() : int16_t(0));
    } else if (command == QLatin1String("bulletin")) {
        Desk4_FN::OpenLatestBulletin();
    } else if (command == QLatin1String("newcontact")) {
        // Without a contacts list the category is 0. The cast gives both sides of the choice the
        // same type.
        Desk4_FN::NewContact(ctlContactsList ? ctlContactsList->SelectedCategory() : int16_t(0));
    } else if (command == QLatin1String("newwebsite")) {
        Desk4_FN::NewWebsite();
    } else if (command == QLatin1String("tabs")) {
        // "tabs" and "widetabs" are toggles: each reads the present state and sets its opposite,
        // so a second click undoes the first.
        setMainTabsVisible(!MainTabsVisible());
    } else if (command == QLatin1String("widetabs")) {
        setWidePanesMode(!WidePanesMode());
    } else if (command == QLatin1String("cartbrowser")) {
        ShowAudioBrowserWindow();
    } else if (command == QLatin1String("pad")) {
        DisplayPad();
    } else if (command == QLatin1String("twitter")) {
        PostTweet(QString());
    } else if (command == QLatin1String("help")) {
        HelpButton_Click();
    } else if (command == QLatin1String("print")) {
        PrintCommand();
    }
    // "flash" (the newsflash button) and unknown keys do nothing.
}

// Turns the general "new" into the item that suits the active pane: 1 is the story list, 2 the
// carts, 4 the contacts and 8 the websites. Any other pane number does nothing.
void frmMain::NewItemOfActivePane()
{
    switch (mlActivePane) {
    case 1: {
        if (!m_storyList)
            return;
        // The story list shows several kinds of item, so here the kind of the selected category
        // decides, not the pane. A category of another kind creates nothing.
        switch (m_storyList->SelectedCategoryType()) {
        case newscore::nitStory:
            Desk4_FN::NewStory(-1);
            break;
        case newscore::nitAudio: {
            // Unlike "newaudio", no callback window for the editor.
            QString cart;
            Desk4_FN::NewAudio(nullptr, -1, cart);
            break;
        }
        case newscore::nitBulletin:
            // The case has already established that this is a bulletin category, so its number can
            // be passed on without the fallback to 0 that "newbulletin" needs.
            Desk4_FN::NewBulletin(m_storyList->SelectedCategory());
            break;
        default:
            break;
        }
        break;
    }
    case 2:
        // Goes through ProcessButton, so the editor gets the same callback as from the toolbar,
        // unlike the audio case of the story list above.
        ProcessButton(QStringLiteral("newaudio"));
        break;
    case 4:
        ProcessButton(QStringLiteral("newcontact"));
        break;
    case 8:
        ProcessButton(QStringLiteral("newwebsite"));
        break;
    default:
        break;
    }
}

void frmMain::DisplayPad() { DisplayDockedPad(true); }

void frmMain::mnuPad_Click()
{
    // The button's pressed state flips; the pad itself is only ever shown.
    QAction *pad = m_menus.toolbarButtons.value(QStringLiteral("pad"));
    // Must come before the flip, since an action that isn't checkable doesn't show a pressed
    // state.
    pad->setCheckable(true);
    pad->setChecked(!pad->isChecked());
    // setChecked() emits toggled() and not triggered(), so the button's own handler doesn't run
    // and the command has to be started here. It runs once for each choice of the menu entry.
    ProcessButton(QStringLiteral("pad"));
}

void frmMain::ShowAudioBrowserWindow()
{
    // The one cart browser window the start-up loaded hidden.
    const QList<Form *> browsers = ItemWindows::OfKind<IfrmAudioBrowser>();
    // The window is looked up among the open forms and not created here, so with none loaded all
    // that is left is to say so.
    if (browsers.isEmpty()) {
        ql::ShowNotAvailable(QStringLiteral("The cart browser window"));
        return;
    }
    // Lasts until the method returns, so the busy pointer also covers the restoring of a minimised
    // window.
    services::BusyPointer busy;
    dynamic_cast<IfrmAudioBrowser &>(*browsers.first()).Show();
    QWidget &window = browsers.first()->window();
    // Showing a minimised window leaves it minimised, so it is restored separately. A window in
    // any other state keeps its size, and a maximised one stays maximised.
    if (window.isMinimized())
        window.showNormal();
}

} // namespace desk
