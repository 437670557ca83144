// The preferences dialog's ticker categories: the story category tree with
// check boxes, restored from and collected into the stored list of numbers
// joined by "|", and ticking or clearing a category for its whole subtree.
#include "frmCustomise.h"

#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"

#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "icons/CategoryIcons.h"

#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace setup {

namespace {

const QString kTickerCategories = QStringLiteral("StoryTickerCategories");

QString nodeKey(int number)
{
    return QLatin1Char('s') + QString::number(number);
}

// One node per category, the item first, keyed "s" and its number, with a
// check box and the category's icon.
QTreeWidgetItem *addNodes(QTreeWidget *tree, QTreeWidgetItem *parent, const directory::DirectoryTree::Ptr &item,
                          const ql::ImageList &icons)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, item->Description());
    node->setData(0, frmCustomise::kNodeKeyRole, nodeKey(item->ItemNumber()));
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, Qt::Unchecked);
    const QImage picture = icons.Item(ql::GetItemImageKey(item, QStringLiteral("scat"), icons));
    if (!picture.isNull())
        node->setIcon(0, QIcon(QPixmap::fromImage(picture)));
    for (int16_t position = 1; position <= item->ChildCount(); ++position)
        addNodes(tree, node, item->Child(position), icons);
    return node;
}

} // namespace

QTreeWidgetItem *frmCustomise::TickerNode(int number) const
{
    const QString key = nodeKey(number);
    for (QTreeWidgetItemIterator it(treeStoryCats); *it; ++it)
        if ((*it)->data(0, kNodeKeyRole).toString() == key)
            return *it;
    return nullptr;
}

void frmCustomise::fillTicker(const directory::DirectoryUser &user)
{
    treeStoryCats->clear();
    const std::shared_ptr<newscore::cNewsDB> db = desk::newsProgram().NewsDB;
    const directory::DirectoryTree::Ptr categories = db ? db->StoryCategories() : nullptr;
    if (!categories)
        return;
    QTreeWidgetItem *root = addNodes(treeStoryCats, nullptr, categories, imgCats);
    root->setExpanded(true);

    const QString stored = user.Preferences().GetPreference(kTickerCategories, QString()).toString();
    if (stored.isEmpty()) {
        // No list yet: the ticker shows every category.
        root->setCheckState(0, Qt::Checked);
        CheckChildNodes(root);
    } else {
        for (const QString &part : stored.split(QLatin1Char('|'))) {
            bool number = false;
            const int category = part.trimmed().toInt(&number);
            // A category deleted since is passed over.
            if (QTreeWidgetItem *node = number ? TickerNode(category) : nullptr)
                node->setCheckState(0, Qt::Checked);
        }
    }
    treeStoryCats->expandAll();
    treeStoryCats->scrollToItem(root);
}

void frmCustomise::treeStoryCats_NodeCheck(QTreeWidgetItem *node)
{
    // Only the person's ticks spread: the restored list ticks single nodes.
    if (m_loading || m_checking)
        return;
    m_checking = true;
    CheckChildNodes(node);
    m_checking = false;
}

void frmCustomise::CheckChildNodes(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        child->setCheckState(0, node->checkState(0));
        CheckChildNodes(child);
    }
}

void frmCustomise::CollectTickedCategories(const QTreeWidgetItem *node, QString &list)
{
    if (node->checkState(0) == Qt::Checked) {
        if (!list.isEmpty())
            list += QLatin1Char('|');
        list += node->data(0, kNodeKeyRole).toString().mid(1);
    }
    for (int i = 0; i < node->childCount(); ++i)
        CollectTickedCategories(node->child(i), list);
}

} // namespace setup
