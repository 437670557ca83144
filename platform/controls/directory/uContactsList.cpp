#include "uContactsList.h"

#include "directory/Directory.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"

#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

namespace controls {

namespace {

// The first e-mail address a contact has, for the list's column.
QString firstAddress(const directory::ContactDetails &details)
{
    for (const QString &address : {details.EMail1, details.EMail2, details.EMail3})
        if (!address.trimmed().isEmpty())
            return address.trimmed();
    return {};
}

QString firstTelephone(const directory::ContactDetails &details)
{
    for (const QString &number : {details.Telephone1, details.Mobile, details.Telephone2})
        if (!number.trimmed().isEmpty())
            return number.trimmed();
    return {};
}

} // namespace

uContactsList::uContactsList(QWidget *parent)
    : DirectoryList(tr("All Contacts"), {tr("Name"), tr("Company"), tr("Telephone"), tr("E-Mail")}, parent)
{
    setObjectName(QStringLiteral("uContactsList"));
    connect(entryList(), &QTreeWidget::itemSelectionChanged, this, [this] {
        if (const auto contact = Contact(SelectedContact()))
            emit ContactSelected(contact);
    });
}

uContactsList::~uContactsList() = default;

std::shared_ptr<directory::DirectoryUser> uContactsList::Contact(int32_t reference) const
{
    if (reference == 0)
        return nullptr;
    for (const auto &contact : m_contacts)
        if (contact->Reference() == reference)
            return contact;
    return nullptr;
}

void uContactsList::followDirectory(directory::Directory *previous, directory::Directory *current)
{
    if (previous)
        disconnect(previous, &directory::Directory::ContactsChanged, this, nullptr);
    if (current)
        connect(current, &directory::Directory::ContactsChanged, this, [this] {
            // A hidden list reads the directory again when it is shown.
            if (isVisible())
                Refresh();
        });
}

std::shared_ptr<directory::DirectoryTree> uContactsList::readCategories(QString *error)
{
    auto categories = Directory()->ContactCategories();
    if (!Directory()->LastError().isEmpty())
        *error = Directory()->LastError();
    return categories;
}

bool uContactsList::readEntries(int16_t category, QString *error)
{
    m_contacts = Directory()->Contacts(category);
    if (!Directory()->LastError().isEmpty()) {
        *error = Directory()->LastError();
        return false;
    }
    for (const auto &contact : std::as_const(m_contacts)) {
        const auto &d = contact->Details();
        const QString name = contact->FullName().isEmpty() ? contact->LoginName() : contact->FullName();
        auto *row = new QTreeWidgetItem(entryList(), {name, d.Company, firstTelephone(d), firstAddress(d)});
        row->setData(0, kReferenceRole, contact->Reference());
    }
    return true;
}

void uContactsList::entryDoubleClicked(int32_t reference)
{
    if (const auto contact = Contact(reference))
        emit ContactDblClick(contact);
}

void uContactsList::entryReturnPressed(int32_t reference)
{
    if (const auto contact = Contact(reference))
        emit ContactOpen(contact);
}

void uContactsList::entryMenu(int32_t reference, const QPoint &globalPos)
{
    const auto contact = Contact(reference);
    if (!contact)
        return;
    // The menu runs a loop of its own, in which the list may go, taking its
    // menu along: it is held by a guard, never on the stack.
    const QPointer<QMenu> menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuContact"));
    connect(menu->addAction(tr("&Open")), &QAction::triggered, this, [this, contact] { emit ContactOpen(contact); });
    connect(menu->addAction(tr("&Print")), &QAction::triggered, this, [this, contact] { emit ContactPrint(contact); });
    QAction *email = menu->addAction(tr("&E-Mail"));
    email->setEnabled(!firstAddress(contact->Details()).isEmpty());
    connect(email, &QAction::triggered, this, [this, contact] { emit ContactEMail(contact); });
    menu->exec(globalPos);
    delete menu.data();
}

} // namespace controls
