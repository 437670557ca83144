#include "DirectoryList.h"

#include "directory/Directory.h"
#include "directory/DirectoryTree.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace controls {

namespace {

constexpr int kCategoryRole = Qt::UserRole;

QTreeWidgetItem *findCategory(QTreeWidgetItem *item, int16_t category)
{
    if (item->data(0, kCategoryRole).toInt() == category)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem *found = findCategory(item->child(i), category))
            return found;
    return nullptr;
}

} // namespace

DirectoryList::DirectoryList(const QString &topCaption, const QStringList &columns, QWidget *parent)
    : QWidget(parent)
    , m_topCaption(topCaption)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(m_splitter);

    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("tvwCategories"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);

    m_entries = new QTreeWidget(m_splitter);
    m_entries->setObjectName(QStringLiteral("lvwEntries"));
    m_entries->setColumnCount(columns.size());
    m_entries->setHeaderLabels(columns);
    m_entries->setRootIsDecorated(false);
    m_entries->setUniformRowHeights(true);
    m_entries->setAllColumnsShowFocus(true);
    m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_entries->setContextMenuPolicy(Qt::CustomContextMenu);
    m_entries->header()->setStretchLastSection(true);
    m_entries->installEventFilter(this);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);

    m_autoUpdate = new QTimer(this);
    m_autoUpdate->setInterval(kAutoUpdateMs);
    connect(m_autoUpdate, &QTimer::timeout, this, &DirectoryList::Refresh);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling) {
            m_lastError.clear();
            fillEntries();
        }
    });
    connect(m_entries, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            entryDoubleClicked(item->data(0, kReferenceRole).toInt());
    });
    connect(m_entries, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QTreeWidgetItem *item = m_entries->itemAt(pos);
        if (!item)
            return;
        m_entries->setCurrentItem(item);
        entryMenu(item->data(0, kReferenceRole).toInt(), m_entries->viewport()->mapToGlobal(pos));
    });
}

DirectoryList::~DirectoryList() = default;

void DirectoryList::setDirectory(std::shared_ptr<directory::Directory> directory)
{
    const std::shared_ptr<directory::Directory> previous = std::move(m_directory);
    m_directory = std::move(directory);
    if (previous != m_directory)
        followDirectory(previous.get(), m_directory.get());
    Refresh();
}

void DirectoryList::followDirectory(directory::Directory *, directory::Directory *) {}

bool DirectoryList::AutoUpdate() const
{
    return m_autoUpdate->isActive();
}

void DirectoryList::setAutoUpdate(bool on)
{
    if (on == AutoUpdate())
        return;
    if (on)
        m_autoUpdate->start();
    else
        m_autoUpdate->stop();
}

int16_t DirectoryList::SelectedCategory() const
{
    QTreeWidgetItem *item = m_tree->currentItem();
    return item ? static_cast<int16_t>(item->data(0, kCategoryRole).toInt()) : 0;
}

void DirectoryList::setSelectedCategory(int16_t category)
{
    if (m_tree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *top = m_tree->topLevelItem(0);
    QTreeWidgetItem *item = findCategory(top, category);
    m_tree->setCurrentItem(item ? item : top);
}

int32_t DirectoryList::SelectedReference() const
{
    QTreeWidgetItem *item = m_entries->currentItem();
    return item && item->isSelected() ? item->data(0, kReferenceRole).toInt() : 0;
}

bool DirectoryList::setSelectedReference(int32_t reference)
{
    for (int i = 0; i < m_entries->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_entries->topLevelItem(i);
        if (item->data(0, kReferenceRole).toInt() == reference) {
            m_entries->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

void DirectoryList::Refresh()
{
    m_lastError.clear();
    fillCategories();
    fillEntries();
}

void DirectoryList::fillCategories()
{
    const int16_t selected = SelectedCategory();
    // Keep the branches a person opened open after the refill.
    QList<int> expanded;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->isExpanded())
            expanded << (*it)->data(0, kCategoryRole).toInt();
    const bool firstFill = m_tree->topLevelItemCount() == 0;

    m_filling = true;
    m_tree->clear();
    auto *top = new QTreeWidgetItem(m_tree, {m_topCaption});
    top->setData(0, kCategoryRole, 0);
    if (m_directory)
        if (const auto categories = readCategories(&m_lastError))
            addCategories(top, *categories);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (firstFill ? *it == top : expanded.contains((*it)->data(0, kCategoryRole).toInt()))
            (*it)->setExpanded(true);
    QTreeWidgetItem *item = findCategory(top, selected);
    m_tree->setCurrentItem(item ? item : top);
    // A tree of the top item alone offers no choice: the entries take its room.
    m_tree->setVisible(top->childCount() > 0);
    m_filling = false;
}

void DirectoryList::addCategories(QTreeWidgetItem *parent, const directory::DirectoryTree &tree)
{
    for (int16_t i = 1; i <= tree.ChildCount(); ++i) {
        const auto child = tree.SortedItem(i);
        auto *item = new QTreeWidgetItem(parent, {child->Description()});
        item->setData(0, kCategoryRole, int(child->ItemNumber()));
        addCategories(item, *child);
    }
}

void DirectoryList::fillEntries()
{
    const int32_t selected = SelectedReference();
    m_entries->clear();
    if (!m_directory)
        return;
    QString error;
    if (!readEntries(SelectedCategory(), &error)) {
        m_lastError = error;
        return;
    }
    if (selected != 0)
        setSelectedReference(selected);
    // Every column but the last as wide as its texts, with room between them.
    for (int c = 0; c + 1 < m_entries->columnCount(); ++c) {
        m_entries->resizeColumnToContents(c);
        m_entries->setColumnWidth(c, m_entries->columnWidth(c) + 12);
    }
}

bool DirectoryList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entries && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedReference() != 0) {
            entryReturnPressed(SelectedReference());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
