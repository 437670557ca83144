// The contact window's commands: the toolbar, saving within the user's
// rights, deleting, a new contact, the directory history of the contact's
// login, the printed card and the closing question.
#include "frmContact.h"

#include "ContactCard.h"
#include "ContactRights.h"
#include "QtPrintSurface.h"
#include "frmDirectoryHistory.h"

#include "dispatch/Desk4_FN.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/HTMLPrinter.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"

#include "directory/Directory.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "directory/uContact.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "widgets/help/HelpManual.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

namespace desk {

namespace {

void warn(const QString &text)
{
    services::msgBox(text, services::vbOKOnly | services::vbExclamation);
}

// The directory's reason after a sentence of ours.
QString because(const QString &what, const QString &reason)
{
    return reason.isEmpty() ? what : what + QStringLiteral("\n\n") + reason;
}

} // namespace

void frmContact::toolbarMain_ButtonClick(QAction *Button)
{
    // The method is public, so a disabled button is refused here too. In this body the parameter
    // hides the member function Button().
    if (!Button || !Button->isEnabled())
        return;
    const QString key = Button->property("key").toString().toLower();
    const auto dir = directory();
    // Read afresh at each click, as the buttons were enabled from the rights found when the window
    // loaded.
    const ContactRights rights = ContactRights::Of(dir ? dir->CurrentUser().get() : nullptr);
    if (key == QLatin1String("new")) {
        if (rights.contacts)
            newContact();
    } else if (key == QLatin1String("save")) {
        SaveDetails();
    } else if (key == QLatin1String("delete")) {
        deleteContact();
    } else if (key == QLatin1String("print")) {
        PrintContact();
    } else if (key == QLatin1String("cutclip")) {
        if (rights.contacts)
            ctlContact->Cut();
    } else if (key == QLatin1String("copyclip")) {
        ctlContact->Copy();
    } else if (key == QLatin1String("pasteclip")) {
        if (rights.contacts)
            ctlContact->Paste();
    } else if (key == QLatin1String("deleteclip")) {
        ctlContact->Delete();
    } else if (key == QLatin1String("history")) {
        if (rights.history)
            showHistory();
    } else if (key == QLatin1String("help")) {
        ql::ShowHelp(ql::HelpPageOf(this));
    }
    // "undo" does nothing.
}

// Stops at the first refusal, and the contact goes to the directory only after the rights checks
// have passed. False therefore leaves the caller to keep the window and its edits.
bool frmContact::SaveDetails()
{
    if (!ctlContact->Validate(true))
        return false;
    const auto dir = directory();
    const auto user = dir ? dir->CurrentUser() : nullptr;
    if (!user) {
        warn(QStringLiteral("You must be logged in to the Quenlow Directory before you can save any Contacts"));
        return false;
    }
    // Comes before the rights checks so that they judge the contact with its edits, such as a
    // login name just typed.
    ctlContact->StoreEdits();
    const auto contact = ctlContact->Contact();
    if (!contact)
        return false;
    const ContactRights rights = ContactRights::Of(user.get());
    // A contact owned by the logged-on user is personal and has a right of its own; others need
    // the general one. With user 42, owner 42 asks for personalContacts, and owner 0 or 7 asks for
    // contacts.
    if (contact->OwnerReference() == user->Reference()) {
        if (!rights.personalContacts) {
            warn(QStringLiteral(
                "You do not have the necessary Security Permissions to save Personal Contacts into the Directory."));
            return false;
        }
    } else if (!rights.contacts) {
        warn(QStringLiteral("You do not have the necessary Security Permissions to save Contacts into the Directory."));
        return false;
    }
    // An extra condition on top of the ownership check: a personal contact that has a login name
    // needs both personalContacts and users.
    if (!contact->LoginName().isEmpty() && !rights.users) {
        warn(QStringLiteral("You do not have the necessary Security Permissions to save Users into the Directory."));
        return false;
    }
    if (!dir->SaveContact(*contact)) {
        warn(because(QStringLiteral("The Contact could not be saved into the Directory."), dir->LastError()));
        return false;
    }
    QString error;
    // Follows the contact's own save. When it fails the contact is already in the directory, yet
    // the result is false, so a closing window stays open and the user can try again.
    if (!ctlContact->StorePassword(&error)) {
        warn(because(QStringLiteral("The Contact was saved, but its password or notes could not be."), error));
        return false;
    }
    // Reached when both parts are saved, so a failed save does not enter the recent contacts.
    Desk4_FN::AddToMRUContacts(contact->Reference());
    if (contact->Reference() == user->Reference())
        services::msgBox(
            QStringLiteral("Any changes made to your details will not take effect until you next start this program."),
            services::vbOKOnly | services::vbInformation);
    return true;
}

// Writes through the pointer without a test, so it must not be null. A failed save returns false
// with *cancelled still false; Cancel returns false with it true.
bool frmContact::askToSave(bool *cancelled)
{
    *cancelled = false;
    if (!ctlContact->Changed())
        return true;
    const auto contact = ctlContact->Contact();
    // Taken from the text box, so the question names the contact as it is typed now, before the
    // edits are stored.
    const QString name = contact ? ctlContact->txtFullName->text().trimmed() : QString();
    const QString question =
        name.isEmpty() ? QStringLiteral("Do you want to save the changes you made to this Contact?")
                       : QStringLiteral("Do you want to save the changes you made to the Contact '") + name +
                             QStringLiteral("'?");
    const int answer = services::msgBox(question, services::vbYesNoCancel | services::vbExclamation |
                                                      services::vbDefaultButton1);
    if (answer == services::vbYes)
        return SaveDetails();
    if (answer == services::vbNo) {
        // Clears the mark without restoring the fields, so that a close that follows does not ask
        // the same question again.
        ctlContact->setChanged(false);
        return true;
    }
    *cancelled = true;
    return false;
}

void frmContact::Form_QueryUnload(bool &Cancel, int)
{
    bool cancelled = false;
    if (askToSave(&cancelled))
        return;
    // Kept open, by Cancel or a failed save: a shut-down of the main window
    // stops here too, so nothing unsaved is lost.
    Cancel = true;
    if (frmMain *main = MainWindow())
        main->bUnloadCancelled = true;
}

void frmContact::newContact()
{
    bool cancelled = false;
    if (!askToSave(&cancelled))
        return;
    const auto dir = directory();
    if (auto contact = dir ? dir->NewEntry(0) : nullptr)
        ctlContact->setContact(std::move(contact));
}

void frmContact::deleteContact()
{
    const auto contact = ctlContact->Contact();
    if (!contact)
        return;
    const auto dir = directory();
    const auto user = dir ? dir->CurrentUser() : nullptr;
    const ContactRights rights = ContactRights::Of(user.get());
    // Zero stands for no owner, so a contact with owner 0 does not count as personal whatever the
    // user's reference is.
    const bool ownPersonal = user && contact->OwnerReference() != 0 && contact->OwnerReference() == user->Reference();
    if (!user || (!rights.contacts && !ownPersonal)) {
        warn(QStringLiteral("You do not have the correct permissions to delete Contacts"));
        return;
    }
    // A contact with a login name is a user account: only who may edit users
    // may remove one.
    if (contact->IsUser() && !rights.users) {
        warn(QStringLiteral("You do not have the correct permissions to delete Users"));
        return;
    }
    // No is the default button, so a stray Enter deletes nothing.
    if (services::msgBox(QStringLiteral("Are you sure you want to delete the Contact '") + contact->FullName() +
                             QStringLiteral("'?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
        return;
    // A contact without a positive reference has no directory entry to delete, and the window just
    // closes. dir is set here because user, tested above, came from it.
    if (contact->Reference() > 0 && !dir->DeleteContact(contact->Reference())) {
        warn(because(QStringLiteral("The Contact could not be deleted from the Directory."), dir->LastError()));
        return;
    }
    // Without this, Form_QueryUnload could offer to save the contact just deleted.
    ctlContact->setChanged(false);
    Unload(vbFormCode);
}

void frmContact::showHistory()
{
    const auto dir = directory();
    if (!dir || !dir->FindUser(mstrLoginName)) {
        warn(QStringLiteral("The Login Name '") + mstrLoginName + QStringLiteral("' cannot be found in the Directory"));
        return;
    }
    Form *form = windowCatalogue().Create(QString::fromLatin1(WindowKinds::frmDirectoryHistory), MainWindow());
    auto *history = dynamic_cast<frmDirectoryHistory *>(form);
    if (!history)
        return;
    // The login is held in the item data, while the item text also carries the full name, so the
    // data is compared, ignoring case.
    for (int i = 0; i < history->comboLoginName->count(); ++i)
        if (history->comboLoginName->itemData(i).toString().toUpper() == mstrLoginName.toUpper()) {
            history->comboLoginName->setCurrentIndex(i);
            break;
        }
    // The history window loads with today as its end date. On 31 March this sets the start to 1
    // March, which covers 31 days with both ends included.
    history->dtStart->setDate(services::nowLocal().date().addDays(-30));
    history->show();
    const QPointer<frmDirectoryHistory> alive(history);
    // Lets the new window paint before the search holds up the event loop. The user may close it
    // meanwhile, so the guarded pointer is tested before the window is used again.
    QApplication::processEvents();
    if (alive)
        history->SearchHistory();
}

void frmContact::PrintContact()
{
    const auto contact = ctlContact->Contact();
    if (!contact)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printerSeams().preparePrinter(printer);
    {
        // The window may be closed while the dialog waits, taking it along.
        const QPointer<frmContact> alive(this);
        auto *dialog = new QPrintDialog(&printer, this);
        dialog->setWindowTitle(QStringLiteral("Print Contact Details"));
        dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
        if (RunPrintDialog(dialog) != QDialog::Accepted || !alive)
            return;
    }
    QString category;
    // Each lookup may find nothing; the card is then printed with an empty category instead of not
    // at all.
    if (contact->Category() > 0)
        if (const auto dir = directory())
            if (const auto root = dir->ContactCategories())
                if (const auto item = root->FindItem(contact->Category()))
                    category = item->Description();
    const std::unique_ptr<PrintSurface> surface = printSurfaceMaker()(printer);
    if (!surface)
        return;
    // The document is aborted before the message box waits for the user. Exceptions other than
    // PrintError pass on to the caller.
    try {
        PrintContactCard(*surface, *contact, category);
    } catch (const PrintError &error) {
        surface->AbortDoc();
        warn(QStringLiteral("The Contact could not be printed on ") + surface->DeviceName() +
             QStringLiteral(":\n\n") + error.text());
    }
}

} // namespace desk
