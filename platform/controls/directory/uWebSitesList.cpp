#include "uWebSitesList.h"

#include "directory/Directory.h"
#include "directory/DirectoryTree.h"

#include "services/Interaction.h"

#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

namespace controls {

uWebSitesList::uWebSitesList(QWidget *parent)
    : DirectoryList(tr("All Web Sites"), {tr("Title"), tr("Address"), tr("Category")}, parent)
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

QString uWebSitesList::CategoryName(int16_t category) const
{
    return m_categoryNames.value(category, tr("none"));
}

void uWebSitesList::addCategoryNames(const directory::DirectoryTree &tree, const QString &prefix)
{
    for (int16_t i = 1; i <= tree.ChildCount(); ++i) {
        const auto child = tree.SortedItem(i);
        const QString name = prefix + child->Description();
        m_categoryOrder.append({child->ItemNumber(), name});
        m_categoryNames.insert(child->ItemNumber(), name);
        addCategoryNames(*child, name + QStringLiteral(" / "));
    }
}

std::shared_ptr<directory::DirectoryTree> uWebSitesList::readCategories(QString *error)
{
    m_categoryOrder.clear();
    m_categoryNames.clear();
    auto categories = Directory()->WebsiteCategories();
    if (!Directory()->LastError().isEmpty())
        *error = Directory()->LastError();
    if (categories)
        addCategoryNames(*categories, QString());
    return categories;
}

bool uWebSitesList::readEntries(int16_t category, QString *error)
{
    m_sites = Directory()->Websites(category);
    if (!Directory()->LastError().isEmpty()) {
        *error = Directory()->LastError();
        return false;
    }
    for (const auto &site : std::as_const(m_sites)) {
        auto *row = new QTreeWidgetItem(entryList(), {site.Title(), site.Address(), CategoryName(site.Category())});
        row->setData(0, kReferenceRole, site.Reference());
    }
    return true;
}

bool uWebSitesList::MoveToCategory(int32_t reference, int16_t category)
{
    directory::Website site;
    if (!Directory() || !Website(reference, &site))
        return false;
    site.setCategory(category);
    if (!Directory()->SaveWebsite(site)) {
        services::msgBox(tr("The web site could not be moved into another category: %1").arg(Directory()->LastError()),
                         services::vbOKOnly | services::vbExclamation);
        return false;
    }
    Refresh();
    return true;
}

int16_t uWebSitesList::MoveToNewCategory(int32_t reference, const QString &name)
{
    if (!Directory())
        return 0;
    const int16_t category = Directory()->AddWebsiteCategory(name);
    if (category <= 0) {
        services::msgBox(tr("The category could not be added: %1").arg(Directory()->LastError()),
                         services::vbOKOnly | services::vbExclamation);
        return 0;
    }
    return MoveToCategory(reference, category) ? category : 0;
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
    directory::Website site;
    Website(reference, &site);
    QMenu *categories = menu->addMenu(tr("&Category"));
    categories->setObjectName(QStringLiteral("mnuWebsiteCategory"));
    const auto offer = [&](int16_t category, const QString &name) {
        QAction *entry = categories->addAction(name);
        entry->setCheckable(true);
        entry->setChecked(site.Category() == category ||
                          (category == 0 && !m_categoryNames.contains(site.Category())));
        connect(entry, &QAction::triggered, this, [this, reference, category] { MoveToCategory(reference, category); });
    };
    offer(0, tr("none"));
    for (const auto &[category, name] : std::as_const(m_categoryOrder))
        offer(category, name);
    categories->addSeparator();
    connect(categories->addAction(tr("&New Category...")), &QAction::triggered, this, [this, reference] {
        const std::optional<QString> name = services::inputBox(tr("Name of the new web-site category:"),
                                                                tr("New Category"));
        if (name && !name->trimmed().isEmpty())
            MoveToNewCategory(reference, *name);
    });
    menu->exec(globalPos);
    delete menu.data();
}

} // namespace controls
