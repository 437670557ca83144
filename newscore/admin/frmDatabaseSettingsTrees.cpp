// The four category and destination trees of the database settings dialog:
// filling them from their working copies, the buttons' states, and adding,
// editing and deleting entries.

#include "frmDatabaseSettings.h"

#include "frmCategoryDetails.h"

#include "newscore/EngineError.h"
#include "newscore/categories/DefaultCategories.h"
#include "newscore/categories/DirectoryFNShared.h"
#include "newscore/newsdb/cNewsDB.h"

#include "errors/ErrorReporting.h"
#include "icons/CategoryIcons.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"

#include <QToolButton>
#include <QTreeWidget>

namespace newscore::admin {

namespace {

using directory::DirectoryTree;

// The system colours a new entry starts with.
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005);

// Holds what differs between the four trees, so that the update, add, details and delete methods
// can be written once and take a TreeKind.
struct TreeTraits {
    const char *routine;    // the Update method, for the trace
    const char *boxesTrace; // the swatch step, for the trace
    QString prefix;         // of the swatches' image keys
    int32_t shape;
    QString newName;
    // NodeClick also reads this to keep Add disabled on the root, since no further top categories
    // may be made.
    bool fixedTopCategories; // the root's children stay (story and audio trees)
    bool destinationMode;
};

// The kind is used directly as the index, so the rows must stay in the order of the TreeKind
// values, and a new kind needs a row here. The table is built on the first call and lives on, so
// the returned reference stays valid.
const TreeTraits &traitsOf(frmDatabaseSettings::TreeKind kind)
{
    static const std::array<TreeTraits, 4> traits{{
        {"UpdateStoryCategories", "Preparing SCAT Boxes", QStringLiteral("scat"), ql::isSquare,
         QStringLiteral("New Category"), true, false},
        {"UpdateAudioCategories", "Preparing acat boxes", QStringLiteral("acat"), ql::isCircle,
         QStringLiteral("New Category"), true, false},
        {"UpdateBulletinCategories", "Preparing bcat boxes", QStringLiteral("bcat"), ql::isSquare,
         QStringLiteral("New Category"), false, false},
        {"UpdateDestinations", "Preparing dcat boxes", QStringLiteral("dcat"), ql::isSquare,
         QStringLiteral("New Destination"), false, true},
    }};
    return traits[kind];
}

// Writes the key that numberOf reads back: item 12 becomes "c12".
QString nodeKey(int16_t itemNumber)
{
    return QLatin1Char('c') + QString::number(itemNumber);
}

// The item number a node's key names ("c" and the number).
int16_t numberOf(const QTreeWidgetItem *node)
{
    // 0 stands for "no item"; a key without a readable number gives it too, because toInt returns
    // 0 on failure. DeleteClick stops on it.
    if (!node)
        return 0;
    return int16_t(node->data(0, frmDatabaseSettings::kNodeKeyRole).toString().mid(1).toInt());
}

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation, ql::globalUtility().ApplicationTitle());
}

} // namespace

void frmDatabaseSettings::UpdateStoryCategories()
{
    updateTree(StoryCategories);
}

void frmDatabaseSettings::UpdateAudioCategories()
{
    updateTree(AudioCategories);
}

void frmDatabaseSettings::UpdateBulletinCategories()
{
    updateTree(BulletinCategories);
}

void frmDatabaseSettings::UpdateDestinations()
{
    updateTree(Destinations);
}

// Rebuilds a whole tree from its working copy and selects the root. All items are replaced, so
// callers note the item number beforehand and go back to it with selectNode.
void frmDatabaseSettings::updateTree(TreeKind kind)
{
    const TreeTraits &traits = traitsOf(kind);
    qlGeneral::TraceScope scope("frmDatabaseSettings", traits.routine);
    qlGeneral::WriteTrace(QLatin1String(traits.boxesTrace), qlGeneral::kTraceEntryLevel);
    CategoryTree &entry = m_trees[kind];
    // A missing copy is replaced by an empty directory, so there is a root to show and to add to.
    if (!entry.copy)
        entry.copy = DirectoryTree::create();
    // Has to come before the nodes, which look their swatches up in imgSmall. The four trees share
    // that list, and the prefix tells their keys apart.
    ql::BuildIconImageList(entry.copy, traits.prefix, traits.shape, imgSmall, 0);
    entry.tree->clear();
    QTreeWidgetItem *root = AddDirectoryNodes(entry.tree, nullptr, traits.prefix, entry.copy);
    root->setExpanded(true);
    entry.tree->setCurrentItem(root);
    // Called directly so that the buttons match the root just selected.
    NodeClick(kind);
}

// Adds a node for the entry and then calls itself for its children, depth first. A null parent
// makes a top-level item, which is how updateTree starts it.
QTreeWidgetItem *frmDatabaseSettings::AddDirectoryNodes(QTreeWidget *tree, QTreeWidgetItem *parent,
                                                        const QString &prefix, const DirectoryTree::Ptr &entry)
{
    const QString imageKey = ql::GetItemImageKey(entry, prefix, imgSmall);
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setData(0, kNodeKeyRole, nodeKey(entry->ItemNumber()));
    node->setText(0, entry->Description());
    const QImage picture = imgSmall.Item(imageKey);
    if (!picture.isNull())
        node->setIcon(0, QIcon(QPixmap::fromImage(picture)));
    // The root keeps the normal text colour whatever its entry says, as does an entry with no
    // colour of its own.
    if (parent && entry->ForeColour() != DirectoryTree::kNoForeColour)
        node->setForeground(0, ql::oleColourToQColor(entry->ForeColour()));
    // Child positions count from 1 up to and including ChildCount().
    for (int16_t position = 1; position <= entry->ChildCount(); ++position)
        AddDirectoryNodes(tree, node, prefix, entry->Child(position));
    node->setExpanded(true);
    return node;
}

// Walks the tree from the top and compares keys, not texts, as descriptions may repeat. Returns
// null when the number is not there.
QTreeWidgetItem *frmDatabaseSettings::NodeOf(TreeKind kind, int16_t itemNumber) const
{
    const QString key = nodeKey(itemNumber);
    for (QTreeWidgetItemIterator it(m_trees[kind].tree); *it; ++it)
        if ((*it)->data(0, kNodeKeyRole).toString() == key)
            return *it;
    return nullptr;
}

void frmDatabaseSettings::selectNode(TreeKind kind, int16_t itemNumber)
{
    QTreeWidgetItem *node = NodeOf(kind, itemNumber);
    if (!node)
        return; // the root stays selected
    m_trees[kind].tree->setCurrentItem(node);
    m_trees[kind].tree->scrollToItem(node);
    NodeClick(kind);
}

// Sets the buttons by the depth of the current node. In the story tree the root allows neither Add
// nor Delete, its children allow Add, and deeper nodes allow both. In the bulletin tree the root
// allows Add, and everything below it both.
void frmDatabaseSettings::NodeClick(TreeKind kind)
{
    const CategoryTree &entry = m_trees[kind];
    const bool fixedTops = traitsOf(kind).fixedTopCategories;
    QTreeWidgetItem *node = entry.tree->currentItem();
    if (!node) {
        entry.details->setEnabled(false);
        entry.remove->setEnabled(false);
        return;
    }
    const bool root = !node->parent();
    const bool childOfRoot = !root && !node->parent()->parent();
    entry.details->setEnabled(true);
    if (root) {
        entry.remove->setEnabled(false);
        entry.add->setEnabled(!fixedTops);
    } else if (childOfRoot) {
        entry.remove->setEnabled(!fixedTops);
        entry.add->setEnabled(true);
    } else {
        entry.remove->setEnabled(true);
        entry.add->setEnabled(true);
    }
}

void frmDatabaseSettings::AddClick(TreeKind kind)
{
    CategoryTree &entry = m_trees[kind];
    const TreeTraits &traits = traitsOf(kind);
    QTreeWidgetItem *selected = entry.tree->currentItem();
    if (!selected || !entry.copy)
        return;

    // Starts with number 0; the real number is set once the details are accepted.
    DirectoryTree::Ptr added = DirectoryTree::create(0, traits.newName);
    added->setBackColour(kWindowBackground);
    added->setForeColour(DirectoryTree::kNoForeColour);
    added->setIconReference(QString());
    added->setKillHours(0);
    added->setParentItemNumber(numberOf(selected));
    // The new entry starts from its parent's values. Story categories and destinations also take
    // over colours and icon; audio and bulletin categories keep the defaults set above.
    if (const DirectoryTree::Ptr parent = entry.copy->FindItem(added->ParentItemNumber())) {
        added->setUserLong(parent->UserLong());
        added->setKillHours(parent->KillHours());
        if (kind == StoryCategories || kind == Destinations) {
            added->setForeColour(parent->ForeColour());
            added->setBackColour(parent->BackColour());
            added->setIconReference(parent->IconReference());
        }
    }

    // The number is found before the details are asked for, so that a full
    // directory is said at once rather than after the person filled them in.
    int16_t number = 0;
    try {
        number = DirectoryFNShared::NextFreeItemNumber(entry.copy, added->ParentItemNumber());
    } catch (const EngineError &error) {
        qlGeneral::ReportProblem(QStringLiteral("finding a free number for the new entry"), error.Description(), false);
        return;
    }

    frmCategoryDetails details(this);
    // Until this point the working copy is untouched, so cancelling needs no undoing.
    if (!details.DisplayCategory(added, this, traits.destinationMode))
        return;
    added->setItemNumber(number);
    const DirectoryTree::Ptr parent = entry.copy->FindItem(added->ParentItemNumber());
    if (!parent)
        return;
    // The entry must be in the copy before the rebuild, and the rebuild must come before
    // selectNode, which looks for the new node.
    parent->AddChild(added);
    updateTree(kind);
    selectNode(kind, number);
}

// The dialog is given the entry inside the working copy. The number is read first because
// updateTree destroys the selected item.
void frmDatabaseSettings::DetailsClick(TreeKind kind)
{
    CategoryTree &entry = m_trees[kind];
    QTreeWidgetItem *selected = entry.tree->currentItem();
    if (!selected || !entry.copy)
        return;
    const int16_t number = numberOf(selected);
    frmCategoryDetails details(this);
    if (!details.DisplayCategory(entry.copy->FindItem(number), this, traitsOf(kind).destinationMode))
        return;
    updateTree(kind);
    selectNode(kind, number);
}

// Refuses from the cheapest test to the dearest: first the node's place in the tree, then its
// children, and the database last.
void frmDatabaseSettings::DeleteClick(TreeKind kind)
{
    CategoryTree &entry = m_trees[kind];
    QTreeWidgetItem *selected = entry.tree->currentItem();
    if (!selected || !entry.copy)
        return;
    if (!selected->parent()) {
        warn(tr("You cannot remove the top Category"));
        return;
    }
    // The test before has made sure there is a parent; a parent without a parent is the root, so
    // this node is a top category.
    if (traitsOf(kind).fixedTopCategories && !selected->parent()->parent()) {
        warn(tr("You cannot remove the top Categories"));
        return;
    }
    if (selected->childCount() > 0) {
        warn(tr("You cannot remove a Category that has Sub Categories"));
        return;
    }
    const int16_t number = numberOf(selected);
    if (number == 0)
        return;
    if (refusedInUse(kind, number))
        return;

    // The entry leaves the working copy first, then its item leaves the tree. Deleting the item
    // takes it out of the widget, so no rebuild is needed.
    if (const DirectoryTree::Ptr parent = entry.copy->FindItem(numberOf(selected->parent())))
        parent->RemoveChild(number);
    delete selected;
}

// An empty result means the count could not be made, which callers must keep apart from a count of
// 0. The problem has been reported by then.
std::optional<int32_t> frmDatabaseSettings::countUse(CategoryUse use, int16_t number)
{
    const UseCount counted = CountCategoryUse(m_newsDB ? m_newsDB->ADOConnection().get() : nullptr, use, number);
    if (!counted.ok) {
        qlGeneral::ReportProblem(QStringLiteral("checking whether the entry is in use"), counted.error, false);
        return std::nullopt;
    }
    return counted.count;
}

// Returns true when the entry must stay. A failed count also gives true, so an entry is not
// deleted while its use is unknown.
bool frmDatabaseSettings::refusedInUse(TreeKind kind, int16_t number)
{
    // Returns true after the warning, so a caller can warn and refuse in one expression.
    const auto refuse = [](const QString &start, int32_t count, const QString &end) {
        warn(start + QString::number(count) + end);
        return true;
    };
    const QString cannot = tr(" in that Category, so it cannot be deleted.");
    switch (kind) {
    case StoryCategories: {
        const std::optional<int32_t> stories = countUse(CategoryUse::StoriesInCategory, number);
        if (!stories)
            return true;
        if (*stories != 0)
            return refuse(tr("There are "), *stories, tr(" stories") + cannot);
        const std::optional<int32_t> rss = countUse(CategoryUse::RSSFeedsInCategory, number);
        if (!rss)
            return true;
        const std::optional<int32_t> twitter = countUse(CategoryUse::TwitterFeedsInCategory, number);
        if (!twitter)
            return true;
        // Tested before the single cases so that both numbers appear in one message: 2 and 3 give
        // "There are 2 RSS feeds, and 3 Twitter feeds in that Category, so it cannot be deleted."
        if (*rss != 0 && *twitter != 0) {
            warn(tr("There are ") + QString::number(*rss) + tr(" RSS feeds, and ") + QString::number(*twitter) +
                 tr(" Twitter feeds") + cannot);
            return true;
        }
        if (*rss != 0)
            return refuse(tr("There are "), *rss, tr(" RSS feeds") + cannot);
        if (*twitter != 0)
            return refuse(tr("There are "), *twitter, tr(" Twitter feeds") + cannot);
        return false;
    }
    case AudioCategories: {
        const std::optional<int32_t> items = countUse(CategoryUse::AudioInCategory, number);
        if (!items)
            return true;
        // With a count of 0 the && stops before refuse, so no message appears and the result is
        // false.
        return *items != 0 && refuse(tr("There are "), *items, tr(" audio items") + cannot);
    }
    case BulletinCategories: {
        const std::optional<int32_t> bulletins = countUse(CategoryUse::BulletinsInCategory, number);
        if (!bulletins)
            return true;
        return *bulletins != 0 && refuse(tr("There are "), *bulletins, tr(" Bulletin items") + cannot);
    }
    case Destinations: {
        const std::optional<int32_t> marked = countUse(CategoryUse::StoriesMarkedForDestination, number);
        if (!marked)
            return true;
        if (*marked == 0)
            return false;
        const QString question = tr("Warning: There are ") + QString::number(*marked) +
                                 tr(" stories marked for that Destination!") + QStringLiteral("\n\n") +
                                 tr("Are you sure you want to delete this Destinatino?");
        // Unlike the categories, a destination in use may be deleted after a Yes. Other answers
        // return true and keep it, and No is the default.
        return services::msgBox(question, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2,
                                ql::globalUtility().ApplicationTitle()) != services::vbYes;
    }
    }
    // Reached just for a kind outside the four cases, which is refused.
    return true;
}

} // namespace newscore::admin
