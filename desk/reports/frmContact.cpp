// The contact window: its toolbar, the contact control, the layout, the keys
// and the control's events.
#include "frmContact.h"

#include "ContactRights.h"

#include "dispatch/Desk4_FN.h"
#include "run/ProgramObjects.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/uContact.h"
#include "vb/VirtualKeys.h"
#include "widgets/localisation/ControlCharset.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/WindowPlacement.h"
#include "widgets/windows/MainWindowServices.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace desk {

namespace {

// Stands in for the contact's name in the main window, from Form_Load until a display name
// arrives, and again whenever that name becomes empty.
const QString kUntitled = QStringLiteral("(Contact)");
constexpr int kEscape = 0x1B; // its virtual-key code

// The toolbar's buttons: key, texts (caption shown as the tip, then a
// longer tip when there is one), a theme icon and the style's picture in its
// place; no texts for a separator.
struct ToolbarButton {
    const char *key;
    const char *text;
    const char *theme;
    // Used when the icon theme has no icon of the given name. The separators' SP_CustomBase is not
    // looked up, since createControls tests the text first.
    QStyle::StandardPixmap picture;
};
constexpr ToolbarButton kToolbar[] = {
    {"new", "Create a new Contact", "contact-new", QStyle::SP_FileIcon},
    {"save", "Save", "document-save", QStyle::SP_DialogSaveButton},
    {"delete", "Delete Contact", "edit-delete", QStyle::SP_TrashIcon},
    {"printsep", nullptr, nullptr, QStyle::SP_CustomBase},
    {"print", "Print", "document-print", QStyle::SP_FileDialogDetailedView},
    {"undosep", nullptr, nullptr, QStyle::SP_CustomBase},
    {"undo", "Undo last edit", "edit-undo", QStyle::SP_ArrowBack},
    {"cutclip", "Cut", "edit-cut", QStyle::SP_DialogDiscardButton},
    {"copyclip", "Copy", "edit-copy", QStyle::SP_FileDialogNewFolder},
    {"pasteclip", "Paste", "edit-paste", QStyle::SP_DialogApplyButton},
    {"deleteclip", "Delete", "edit-clear", QStyle::SP_DialogCancelButton},
    {"historysep", nullptr, nullptr, QStyle::SP_CustomBase},
    {"history", "Display this users recent activity history", "document-open-recent",
     QStyle::SP_FileDialogInfoView},
    {"helpsep", nullptr, nullptr, QStyle::SP_CustomBase},
    {"help", "Help!", "help-contents", QStyle::SP_DialogHelpButton},
};

int px(const QWidget *widget, double twips)
{
    return ql::twips(widget, twips);
}

} // namespace

// createControls must come before Form_Load, which looks up buttons and hands the directory to
// ctlContact. The resize before them does not reach Form_Resize yet, because Qt holds back a
// hidden widget's resize event until it is shown.
frmContact::frmContact(QWidget *parent) : QWidget(parent, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmContact"));
    setWindowTitle(QStringLiteral("Contact"));
    resize(px(this, 6765), px(this, 6600));
    createControls();
    Form_Load();
}

// Form_Unload clears the flag after reporting the close, so the report here is made for a window
// destroyed without having been unloaded.
frmContact::~frmContact()
{
    if (m_openItemsBar)
        if (ql::MainWindowServices *services = ql::mainWindowServices())
            services->WindowClosed(this);
}

void frmContact::createControls()
{
    toolbarMain = new QToolBar(this);
    toolbarMain->setObjectName(QStringLiteral("toolbarMain"));
    toolbarMain->setIconSize(QSize(16, 16));
    toolbarMain->setMovable(false);
    for (const ToolbarButton &spec : kToolbar) {
        const QString key = QString::fromLatin1(spec.key);
        QAction *action = nullptr;
        if (!spec.text) {
            action = toolbarMain->addSeparator();
        } else {
            const QString text = QString::fromLatin1(spec.text);
            action = toolbarMain->addAction(
                QIcon::fromTheme(QString::fromLatin1(spec.theme), style()->standardIcon(spec.picture)), text);
            action->setToolTip(text);
            connect(action, &QAction::triggered, this, [this, action] { toolbarMain_ButtonClick(action); });
        }
        action->setObjectName(key);
        action->setProperty("key", key);
        // Separators are entered too, so each row of kToolbar can be found by its key. Keys in the
        // table must be lower case, because Button() lowers the key it is asked for.
        m_buttons.insert(key, action);
    }
    lineDark = new QFrame(this);
    lineDark->setObjectName(QStringLiteral("lineDark"));
    lineDark->setFrameShape(QFrame::HLine);
    lineDark->setStyleSheet(QStringLiteral("color: palette(dark);"));
    lineLight = new QFrame(this);
    lineLight->setObjectName(QStringLiteral("lineLight"));
    lineLight->setFrameShape(QFrame::HLine);
    lineLight->setStyleSheet(QStringLiteral("color: palette(light);"));
    ctlContact = new controls::uContact(this);
    ctlContact->setObjectName(QStringLiteral("ctlContact"));
    ctlContact->move(px(this, 60), px(this, 420));

    connect(ctlContact, &controls::uContact::DisplayNameChanged, this, &frmContact::ctlContact_DisplayNameChanged);
    connect(ctlContact, &controls::uContact::LoginNameChanged, this, &frmContact::ctlContact_LoginNameChanged);
    connect(ctlContact, &controls::uContact::EditStateChanged, this, &frmContact::ctlContact_EditStateChanged);
    connect(ctlContact, &controls::uContact::LinkClicked, this, &frmContact::ctlContact_LinkClicked);
    // The window sees its fields' keys first.
    installEventFilter(this);
    // An event filter on a widget does not cover its children, so it goes on each descendant of
    // the contact control. findChildren searches recursively and returns those that exist at this
    // moment.
    for (QWidget *child : ctlContact->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void frmContact::Form_Load()
{
    if (ql::MainWindowServices *services = ql::mainWindowServices()) {
        services->WindowOpened(kUntitled, this);
        // Set only after WindowOpened was called, so a window opened without a main window reports
        // no close.
        m_openItemsBar = true;
    }
    ql::SetControlsToSysCharSet(this);
    ctlContact->setDirectory(directory());
    const auto dir = directory();
    const ContactRights rights = ContactRights::Of(dir ? dir->CurrentUser().get() : nullptr);
    for (const char *key : {"new", "cutclip", "pasteclip"})
        Button(QString::fromLatin1(key))->setEnabled(rights.contacts);
    // The right alone decides here; once a login name is announced, ctlContact_LoginNameChanged
    // also requires that it is not empty.
    Button(QStringLiteral("history"))->setEnabled(rights.history);
    // Nothing is edited yet; ctlContact_EditStateChanged enables the button when the control
    // reports a change.
    Button(QStringLiteral("save"))->setEnabled(false);
}

std::shared_ptr<directory::Directory> frmContact::directory() const
{
    return programObjects().Directory;
}

QAction *frmContact::Button(const QString &key) const
{
    return m_buttons.value(key.toLower());
}

std::shared_ptr<directory::DirectoryUser> frmContact::Contact() const
{
    return ctlContact->Contact();
}

void frmContact::setContact(std::shared_ptr<directory::DirectoryUser> contact)
{
    // An incomplete contact is read again by its reference; one without a reference cannot be
    // looked up. If the read gives nothing, the partial contact is shown as it came.
    if (contact && !contact->Complete() && contact->Reference() > 0)
        if (const auto dir = directory())
            if (auto whole = dir->Entry(contact->Reference(), true, true))
                contact = std::move(whole);
    ctlContact->setContact(std::move(contact));
}

bool frmContact::deleteOnUnload() const
{
    return !qobject_cast<QMdiSubWindow *>(parentWidget());
}

void frmContact::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmContact::Form_Resize()
{
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Inside an MDI area the minimised state belongs to the sub-window frame, not to this widget.
    // A minimised window keeps its old layout.
    if ((frame ? frame : static_cast<const QWidget *>(this))->isMinimized())
        return;
    toolbarMain->setGeometry(0, 0, width(), std::max(toolbarMain->sizeHint().height(), px(this, 360)));
    const int below = toolbarMain->y() + toolbarMain->height();
    lineDark->setGeometry(0, below + px(this, 15) - 1, width(), 2);
    lineLight->setGeometry(0, below + px(this, 30) - 1, width(), 2);
    // A window smaller than the margins leaves the control at no size.
    const int top = std::max(px(this, 420), below + px(this, 45));
    ctlContact->setGeometry(px(this, 60), top, std::max(0, width() - px(this, 120)),
                            std::max(0, height() - top - px(this, 60)));
}

bool frmContact::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        int code = ql::qtKeyToVirtualKey(key->key());
        // The bits add up: 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift gives 3.
        int shift = 0;
        if (key->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (key->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (key->modifiers() & Qt::AltModifier)
            shift |= 4;
        Form_KeyDown(code, shift);
        // Zero means the key was used, so the focused field must not see it; any other key goes on
        // to the field. After Escape the window may already be unloaded, so this path touches none
        // of its members.
        if (code == 0)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmContact::Form_KeyDown(int &KeyCode, int Shift)
{
    KeyCode = Desk4_FN::ProcessGlobalKey(int16_t(KeyCode), int16_t(Shift), QStringLiteral("0"), false, false);
    if (KeyCode == kEscape) {
        // Zeroed before Unload, so the key counts as used even when the closing question keeps the
        // window open.
        KeyCode = 0;
        Unload(vbFormCode);
    }
}

void frmContact::ctlContact_DisplayNameChanged(const QString &name)
{
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->UpdateWindowCaption(name.isEmpty() ? kUntitled : name, this);
}

void frmContact::ctlContact_LoginNameChanged(const QString &loginName)
{
    const auto dir = directory();
    if (ContactRights::Of(dir ? dir->CurrentUser().get() : nullptr).history)
        Button(QStringLiteral("history"))->setEnabled(!loginName.isEmpty());
    // Kept whatever the rights are; showHistory looks the user up by it.
    mstrLoginName = loginName;
}

void frmContact::ctlContact_EditStateChanged(bool changed)
{
    // The two buttons are opposites: a contact with unsaved edits can be saved but not deleted,
    // and one without can be deleted but not saved.
    Button(QStringLiteral("save"))->setEnabled(changed);
    Button(QStringLiteral("delete"))->setEnabled(!changed);
}

void frmContact::ctlContact_LinkClicked(const QString &url, bool &cancel)
{
    Desk4_FN::OpenURL(url, cancel);
}

void frmContact::Form_Unload(bool &)
{
    // Clearing the flag keeps the destructor from reporting the same close again.
    if (m_openItemsBar) {
        if (ql::MainWindowServices *services = ql::mainWindowServices())
            services->WindowClosed(this);
        m_openItemsBar = false;
    }
}

} // namespace desk
