// The commands of the main window that open the windows of other areas
// (bulletin manager, audio report, statistics, customisation, histories,
// support file), the story edit commands forwarded to the story window in
// front, the instant-cart set commands and the maker's web pages.
#include "frmMain.h"
#include "config/MakerWebsite.h"

#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmAudioReport.h"
#include "interfaces/IfrmInstantCarts.h"
#include "interfaces/IfrmStory.h"
#include "interfaces/WindowKinds.h"

#include "errors/NotAvailable.h"
#include "utility/UtilityObjects.h"

#include "directory/DirectoryUser.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace desk {

namespace {

enum class Show { Modeless, Modal, ModalNoOwner };

// The window of the kind: the one already loaded for single windows, else a
// new one from the catalogue; null after the not-available notice.
Form *windowOfKind(const char *kind, const QString &what, bool single, QWidget *owner)
{
    const QString name = QString::fromLatin1(kind);
    Form *form = single ? Forms::Find(name) : nullptr;
    if (!form)
        form = windowCatalogue().Create(name, owner);
    if (!form)
        ql::ShowNotAvailable(what);
    return form;
}

void showWindow(Form &form, Show how)
{
    QWidget &window = form.window();
    if (how == Show::Modeless) {
        window.show();
        window.raise();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(&window)) {
        ShowModal(*dialog);
        return;
    }
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
}

} // namespace

void frmMain::connectWindowCommands()
{
    struct Entry {
        const char *name;
        const char *kind;
        const char *what;
        bool single;
        bool owned; // owned by the main window
        Show how;
    };
    static const Entry entries[] = {
        {"mnuBulletinManager", WindowKinds::frmBulletinManager, "The bulletin manager", true, false, Show::Modeless},
        {"mnuAudioReport", WindowKinds::frmAudioReport, "The audio report", false, false, Show::Modeless},
        {"mnuStatistics", WindowKinds::frmStatistics, "The system statistics", true, true, Show::Modal},
        {"mnuEditHistory", WindowKinds::frmEditHistory, "The news item edit history", false, false, Show::Modeless},
        {"mnuDirectoryLog", WindowKinds::frmDirectoryHistory, "The directory history log", false, false,
         Show::Modeless},
        {"mnuCreateSupportFile", WindowKinds::frmSupportFile, "The support file", true, true, Show::Modeless},
    };
    for (const Entry &entry : entries)
        connect(mnu(QString::fromLatin1(entry.name)), &QAction::triggered, this, [this, &entry] {
            QWidget *owner = entry.owned ? this : nullptr;
            if (Form *form = windowOfKind(entry.kind, QString::fromLatin1(entry.what), entry.single, owner)) {
                showWindow(*form, entry.how);
                // A report window asks which report to run once it shows.
                if (auto *report = dynamic_cast<IfrmAudioReport *>(form)) {
                    const QPointer<QWidget> alive(&form->window());
                    QCoreApplication::processEvents();
                    if (alive && report->BrowserReady())
                        report->BrowserRun();
                }
            }
        });
    connect(mnu(QStringLiteral("mnuCustomise")), &QAction::triggered, this, &frmMain::mnuCustomise_Click);

    const QList<QPair<const char *, int>> edits = {{"mnuStoryCut", 0},   {"mnuStoryCopy", 1}, {"mnuStoryDelete", 2},
                                                   {"mnuStoryPaste", 3}, {"mnuStoryUndo", 4}, {"mnuStorySelectAll", 6}};
    for (const auto &[name, code] : edits)
        connect(mnu(QString::fromLatin1(name)), &QAction::triggered, this, [this, code = code] { StoryEdit(code); });
    // The Edit menu is hidden on the bar: its Delete key acts only while
    // the menu is popped up, so it never takes the key from a text box.
    mnu(QStringLiteral("mnuStoryDelete"))->setShortcutContext(Qt::WidgetShortcut);
    connect(mnu(QStringLiteral("mnuFileSave")), &QAction::triggered, this, [this] {
        if (auto *story = dynamic_cast<IfrmStory *>(ActiveChild()))
            story->SaveDetails();
    });
    connect(mnu(QStringLiteral("mnuFileClose")), &QAction::triggered, this, [this] {
        if (Form *child = ActiveChild(); child && dynamic_cast<IfrmStory *>(child))
            child->Unload();
    });

    const QList<QPair<const char *, int32_t>> sets = {{"mnuICAddSet", 5}, {"mnuICRenameSet", 7}, {"mnuICDeleteSet", 6}};
    for (const auto &[name, action] : sets)
        connect(mnu(QString::fromLatin1(name)), &QAction::triggered, this, [this, action = action] {
            if (auto *carts = dynamic_cast<IfrmInstantCarts *>(ActiveChild()))
                carts->ProcessAction(action, 0, false);
        });

    // The options pop-up: the showing window reads the Tag once it closed.
    QMenu *options = m_menus.menu(QStringLiteral("mnuPopupOptions"));
    connect(options, &QMenu::aboutToShow, this, [options] { options->setProperty("Tag", QStringLiteral("0")); });
    connect(mnu(QStringLiteral("mnuPopupOptionsOption")), &QAction::triggered, this,
            [options] { options->setProperty("Tag", QStringLiteral("1")); });

    // The maker's web pages are offered only while the site is named.
    const bool maker = !config::MakerWebsite().isEmpty();
    mnu(QStringLiteral("mnuQuenlow"))->setVisible(maker);
    mnu(QStringLiteral("mnuHelpBar1"))->setVisible(maker);
    const QList<QPair<const char *, const char *>> pages = {
        {"mnuForum", "/forum/"}, {"mnuQuenlowSupportWebsite", "/support/"}, {"mnuQuenlowWebsite", "/"}};
    for (const auto &[name, path] : pages)
        connect(mnu(QString::fromLatin1(name)), &QAction::triggered, this, [path = path] {
            const QUrl address = config::MakerWebPage(QString::fromLatin1(path));
            if (address.isValid())
                QDesktopServices::openUrl(address);
        });
}

Form *frmMain::ActiveChild() const
{
    QMdiSubWindow *sub = mdiArea ? mdiArea->currentSubWindow() : nullptr;
    return sub ? dynamic_cast<Form *>(sub->widget()) : nullptr;
}

void frmMain::StoryEdit(int code)
{
    // While the main window is in front its active child, else the window in front.
    QWidget *front = QApplication::activeWindow();
    Form *active = !front || front == this ? ActiveChild() : dynamic_cast<Form *>(front);
    if (auto *story = dynamic_cast<IfrmStory *>(active))
        story->ProcessAction(code);
}

void frmMain::mnuCustomise_Click()
{
    Form *form = windowOfKind(WindowKinds::frmCustomise, QStringLiteral("Customising Orvella News"), true, nullptr);
    if (!form)
        return;
    showWindow(*form, Show::ModalNoOwner);
    if (mclsCurrentUser &&
        !mclsCurrentUser->Preferences().GetValue(QStringLiteral("AudioFlashOnCapture4"), false).toBool())
        tmrFlashLatestAudio->stop();
    UpdateStoryTicker();
}

} // namespace desk
