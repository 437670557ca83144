// Windows of the directory's entries: contacts, found again by the entry's
// reference, and web sites, found again by their normalised address; and any
// link followed, in a web-site window of its own.
#include "Desk4_FN.h"
#include "DispatcherState.h"
#include "ItemWindows.h"

#include "interfaces/IfrmContact.h"
#include "interfaces/IfrmWebBrowser.h"
#include "interfaces/WindowKinds.h"

#include "run/ProgramObjects.h"

#include "widgets/help/HelpManual.h"
#include "trace/Trace.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/Website.h"

namespace desk::Desk4_FN {

namespace {
const QString kContactWindow = QStringLiteral("The contact window");
const QString kWebsiteWindow = QStringLiteral("The web-site window");

void placeAndShow(Form &window)
{
    ItemWindows::SetNormal(window);
    PositionNewWindow(&window);
    ItemWindows::Show(window);
}

// A new web-site window within the limits, shown; null when refused.
Form *newWebsiteWindow()
{
    if (ItemWindows::CountVisible<IfrmWebBrowser>() >= ItemWindows::kKindLimit) {
        ItemWindows::Warn(QStringLiteral("You cannot have more than 10 Website windows open simultaneously"));
        return nullptr;
    }
    if (ItemWindows::RefuseAtFormLimit())
        return nullptr;
    Form *window = ItemWindows::Create(WindowKinds::frmWebBrowser, kWebsiteWindow);
    if (window)
        placeAndShow(*window);
    return window;
}

// The first web window whose address `shows` accepts, shown and brought
// forward; null when there is none.
template <class Test> Form *bringForwardWebWindow(Test shows)
{
    for (Form *form : ItemWindows::OfKind<IfrmWebBrowser>()) {
        if (shows(dynamic_cast<IfrmWebBrowser *>(form)->CurrentURL())) {
            ItemWindows::Show(*form);
            ItemWindows::BringForward(*form);
            return form;
        }
    }
    return nullptr;
}
} // namespace

Form *NewContact(int16_t category)
{
    const auto user = loggedOnUser();
    // Nobody logged on may create nothing that rights govern.
    if (!user || !user->Rights().CreateContacts()) {
        ItemWindows::Warn(
            QStringLiteral("You have not been given the correct security permissions to create new Contacts"));
        return nullptr;
    }
    if (ItemWindows::CountVisible<IfrmContact>() >= ItemWindows::kKindLimit) {
        ItemWindows::Warn(QStringLiteral("You cannot have more than 10 Contact windows open simultaneously"));
        return nullptr;
    }
    if (ItemWindows::RefuseAtFormLimit())
        return nullptr;
    const auto &directory = programObjects().Directory;
    const auto contact = directory ? directory->NewEntry(0) : nullptr;
    if (!contact)
        return nullptr;
    if (category > 0)
        contact->setCategory(category);
    Form *window = ItemWindows::Create(WindowKinds::frmContact, kContactWindow);
    if (!window)
        return nullptr;
    dynamic_cast<IfrmContact &>(*window).setContact(contact);
    placeAndShow(*window);
    return window;
}

Form *OpenContact(const std::shared_ptr<directory::DirectoryUser> &contact)
{
    qlGeneral::TraceScope trace("Desk4_FN", "OpenContact");
    if (!contact) {
        trace.exit(QStringLiteral("No Contact Object Supplied"));
        return nullptr;
    }
    qlGeneral::WriteTrace(QStringLiteral("Contact Reference ") + QString::number(contact->Reference()),
                          qlGeneral::kTraceEntryLevel);
    AddToMRUContacts(contact->Reference());
    int loaded = 0;
    for (Form *form : ItemWindows::OfKind<IfrmContact>()) {
        ++loaded; // hidden ones count too
        const auto shown = dynamic_cast<IfrmContact *>(form)->Contact();
        if (shown && shown->Reference() == contact->Reference()) {
            ItemWindows::Show(*form);
            ItemWindows::BringForward(*form);
            return form;
        }
    }
    if (loaded >= ItemWindows::kKindLimit) {
        ItemWindows::Warn(QStringLiteral("You cannot have more than 10 Contact windows open simultaneously"));
        return nullptr;
    }
    if (ItemWindows::RefuseAtFormLimit() || !programObjects().Directory)
        return nullptr;
    Form *window = ItemWindows::Create(WindowKinds::frmContact, kContactWindow);
    if (!window)
        return nullptr;
    ItemWindows::SetNormal(*window);
    PositionNewWindow(window);
    dynamic_cast<IfrmContact &>(*window).setContact(contact);
    ItemWindows::Show(*window);
    return window;
}

Form *NewWebsite()
{
    return newWebsiteWindow();
}

Form *OpenWebsite(const directory::Website *site)
{
    qlGeneral::TraceScope trace("Desk4_FN", "OpenWebsite");
    if (!site) {
        trace.exit(QStringLiteral("No Web Object supplied"));
        return nullptr;
    }
    qlGeneral::WriteTrace(QStringLiteral("Website Reference ") + QString::number(site->Reference()),
                          qlGeneral::kTraceEntryLevel);
    AddToMRUWebsites(site->Reference());
    const QString address = directory::Website::NormalisedAddress(site->Address());
    if (Form *open = bringForwardWebWindow(
            [&](const QString &url) { return directory::Website::NormalisedAddress(url) == address; })) {
        trace.exit(QStringLiteral("Website already open"));
        return open;
    }
    // Hidden ones count too.
    if (ItemWindows::OfKind<IfrmWebBrowser>().size() >= ItemWindows::kKindLimit) {
        ItemWindows::Warn(QStringLiteral("You cannot have more than 10 website windows open simultaneously"));
        trace.exit(QStringLiteral("Too manyy websites open"));
        return nullptr;
    }
    if (ItemWindows::RefuseAtFormLimit()) {
        trace.exit(QStringLiteral("Too many windows open"));
        return nullptr;
    }
    if (!programObjects().Directory) {
        trace.exit(QStringLiteral("No Directory Object"));
        return nullptr;
    }
    Form *window = ItemWindows::Create(WindowKinds::frmWebBrowser, kWebsiteWindow);
    if (!window)
        return nullptr;
    placeAndShow(*window);
    dynamic_cast<IfrmWebBrowser &>(*window).ShowWebsite(*site);
    return window;
}

void OpenURL(const QString &address, bool &Cancel)
{
    qlGeneral::TraceScope trace(QStringLiteral("Desk4_FN:OpenURL"),
                                QStringLiteral("Start Desk4_FN:OpenURL ") + address);
    // The caller's own browser never follows the link, whether or not a
    // window of ours opens.
    Cancel = true;
    if (Form *window = newWebsiteWindow())
        dynamic_cast<IfrmWebBrowser &>(*window).Navigate(address);
}

Form *OpenHelpAddress(const QString &address)
{
    qlGeneral::TraceScope trace(QStringLiteral("Desk4_FN:OpenHelpAddress"),
                                QStringLiteral("Start Desk4_FN:OpenHelpAddress ") + address);
    const QString manual = ql::HelpAddress(QStringLiteral("index.html")).adjusted(QUrl::RemoveFilename).toString();
    Form *window = bringForwardWebWindow([&](const QString &url) { return url.startsWith(manual); });
    if (!window)
        window = newWebsiteWindow();
    if (window)
        dynamic_cast<IfrmWebBrowser &>(*window).Navigate(address);
    return window;
}

} // namespace desk::Desk4_FN
