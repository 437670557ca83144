// The contacts and web-sites panes: their directory lists and the requests
// the lists report, and the graphics objects the main window lends.
#include "frmMain.h"

#include "dispatch/Desk4_FN.h"
#include "frmMain/ContactMail.h"
#include "interfaces/IfrmContact.h"
#include "run/ProgramObjects.h"

#include "directory/DirectoryUser.h"
#include "directory/uContactsList.h"
#include "directory/uWebSitesList.h"
#include "graphics/ColourRenderer.h"
#include "graphics/GraphicsRenderServices.h"

#include <QDesktopServices>
#include <QEvent>
#include <QVBoxLayout>

namespace desk {

namespace {

// The renderer's numeric setting the start-up gives the value 11.
constexpr int32_t kStartupRendererSetting = 0;

// A list reads the directory only while its pane is on screen: shown, it
// takes the run's directory, reads it again and keeps itself current; hidden,
// its automatic update stops.
class PaneWatcher : public QObject {
public:
    // The pane is the watcher's parent, so the watcher is deleted with it and needs no other
    // owner.
    PaneWatcher(QWidget *pane, controls::DirectoryList *list)
        : QObject(pane)
        , m_list(list)
    {
        pane->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Asked for at each showing, because the run's directory may have been set or replaced
            // while the pane was hidden.
            const auto directory = programObjects().Directory;
            // A different directory is handed over; the same one is only read again. With no
            // directory on either side the list is refreshed and its automatic update stays off.
            if (m_list->Directory() != directory)
                m_list->setDirectory(directory);
            else
                m_list->Refresh();
            m_list->setAutoUpdate(directory != nullptr);
        } else if (event->type() == QEvent::Hide) {
            m_list->setAutoUpdate(false);
        }
        // The base filter returns false, so the pane still handles its own show and hide events.
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned: buildDirectoryLists makes the list a child of the same pane that owns this
    // watcher.
    controls::DirectoryList *m_list;
};

void fillPane(QWidget *pane, controls::DirectoryList *list)
{
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    // Not stored anywhere, as the constructor has already given it to the pane.
    new PaneWatcher(pane, list);
}

} // namespace

// Creates both lists inside their panes and connects their requests. The lists have no directory
// yet; they get it from PaneWatcher when their pane is first shown.
void frmMain::buildDirectoryLists()
{
    ctlContactsList = new controls::uContactsList(DirectoryContactsList);
    ctlWebSitesList = new controls::uWebSitesList(DirectoryWebSitesList);
    fillPane(DirectoryContactsList, ctlContactsList);
    fillPane(DirectoryWebSitesList, ctlWebSitesList);
    // Shared by double-click and open, which do the same; a null contact is ignored.
    const auto open = [](const std::shared_ptr<directory::DirectoryUser> &contact) {
        if (contact)
            Desk4_FN::OpenContact(contact);
    };
    connect(ctlContactsList, &controls::uContactsList::ContactDblClick, this, open);
    connect(ctlContactsList, &controls::uContactsList::ContactOpen, this, open);
    connect(ctlContactsList, &controls::uContactsList::ContactPrint, this, &frmMain::DirectoryContactsList_Print);
    connect(ctlContactsList, &controls::uContactsList::ContactEMail, this, &frmMain::DirectoryContactsList_EMail);
    // The pointer is to the signal's own argument and is good only while this handler runs.
    connect(ctlWebSitesList, &controls::uWebSitesList::WebsiteOpen, this,
            [](const directory::Website &site) { Desk4_FN::OpenWebsite(&site); });
}

// Printing goes through the contact's window: it is opened, told to print and unloaded again. If
// the window does not offer IfrmContact nothing is printed, but it is still unloaded.
void frmMain::DirectoryContactsList_Print(const std::shared_ptr<directory::DirectoryUser> &contact)
{
    if (!contact)
        return;
    Form *window = Desk4_FN::OpenContact(contact);
    if (!window)
        return;
    if (auto *contactWindow = dynamic_cast<IfrmContact *>(window))
        contactWindow->PrintContact();
    window->Unload();
}

void frmMain::DirectoryContactsList_EMail(const std::shared_ptr<directory::DirectoryUser> &contact)
{
    if (!contact)
        return;
    // An empty address means there is nothing to write to, and no mail program is started.
    const QUrl address = ContactMailUrl(contact->Details());
    if (!address.isEmpty())
        QDesktopServices::openUrl(address);
}

// The services object comes first because it makes the renderer. Both are shared pointers, so
// another holder can keep them alive after ReleaseGraphics.
void frmMain::CreateGraphics()
{
    m_graphicsRenderServices = std::make_shared<controls::GraphicsRenderServices>();
    m_graphicsRenderer = m_graphicsRenderServices->CreateRenderer();
    m_graphicsRenderer->setNumericSetting(kStartupRendererSetting, 11);
}

void frmMain::ReleaseGraphics()
{
    // Let go in the reverse order of creation: the renderer before the services that made it.
    m_graphicsRenderer.reset();
    m_graphicsRenderServices.reset();
}

} // namespace desk
