#include "uWebSitesList.h"

#include "directory/Directory.h"
#include "directory/DirectoryTree.h"

#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

namespace controls {

uWebSitesList::uWebSitesList(QWidget *parent)
    : DirectoryList(tr("All Web Sites"), {tr("Title"), tr("Address")}, parent)
{
    setObjectName(QStringLiteral("uWebSitesList"));
    connect(entryList(), &QTreeWidget::itemSelectionChanged, this, [this] {
        directory::Website site;
        if (Website(SelectedReference(), &site))
            emit WebsiteSelected(site);
    });
}

uWebSitesList::~uWebSitesList() = default;

bool uWebSitesList::Website(int32_t reference, directory::Website *site) const
{
    if (reference == 0)
        return false;
    for (const auto &candidate : m_sites)
        if (candidate.Reference() == reference) {
            *site = candidate;
            return true;
        }
    return false;
}

std::shared_ptr<directory::DirectoryTree> uWebSitesList::readCategories(QString *)
{
    return nullptr;
}

bool uWebSitesList::readEntries(int16_t, QString *error)
{
    m_sites = Directory()->Websites();
    if (!Directory()->LastError().isEmpty()) {
        *error = Directory()->LastError();
        return false;
    }
    for (const auto &site : std::as_const(m_sites)) {
        auto *row = new QTreeWidgetItem(entryList(), {site.Title(), site.Address()});
        row->setData(0, kReferenceRole, site.Reference());
    }
    return true;
}

void uWebSitesList::open(int32_t reference)
{
    directory::Website site;
    if (Website(reference, &site))
        emit WebsiteOpen(site);
}

void uWebSitesList::entryDoubleClicked(int32_t reference)
{
    open(reference);
}

void uWebSitesList::entryReturnPressed(int32_t reference)
{
    open(reference);
}

void uWebSitesList::entryMenu(int32_t reference, const QPoint &globalPos)
{
    // Held by a guard: the list may go in the menu's own loop, taking it along.
    const QPointer<QMenu> menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuWebsite"));
    connect(menu->addAction(tr("&Open")), &QAction::triggered, this, [this, reference] { open(reference); });
    menu->exec(globalPos);
    delete menu.data();
}

} // namespace controls
