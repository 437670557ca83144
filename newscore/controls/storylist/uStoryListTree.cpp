// The story list's category tree: the story, audio and bulletin branches
// rebuilt from the news database's category directories, and the choice of
// the category whose items the list shows.

#include "uStoryList.h"

#include "StoryListImages.h"

#include "newscore/newsdb/CopyCategoryIcons.h"
#include "newscore/newsdb/cNewsDB.h"

#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"

#include "icons/CategoryIcons.h"
#include "trace/Trace.h"
#include "vb/OleColour.h"
#include "vb/VbMath.h"
#include "widgets/lists/ListControls.h"

#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

namespace newscore {

namespace {

// One top-level branch of the tree. The letter begins the key of each node in the branch, so no
// two rows may share one. iconSuffix is used for the icon keys of the whole branch, while
// rootImage names a picture for the root node alone.
struct Branch {
    enNewsItemType type;
    char letter;
    const char *iconSuffix;
    const char *rootImage;
};
// The letters are spelled out again in treeCategories_NodeClick, which turns a key back into a
// type, so a new or changed letter must be entered there too.
const Branch kBranches[] = {
    {nitStory, 's', "scat", "Page"},
    {nitAudio, 'a', "acat", "Waveform"},
    {nitBulletin, 'b', "bcat", "ClipboardClock"},
};

// Gives null for a type that has no branch, such as nitUnknown; callers test for that before they
// read the letter.
const Branch *branchOf(enNewsItemType type)
{
    for (const Branch &branch : kBranches)
        if (branch.type == type)
            return &branch;
    return nullptr;
}

// Letter 's' and number 12 give "s12". The letter keeps story category 12 apart from audio
// category 12 ("a12"), since the branches share the one map m_nodes.
QString nodeKey(QChar letter, int32_t number)
{
    return letter + QString::number(number);
}

// A null result means there is no such directory: AddCategoryNode then adds no branch and
// SetCategory refuses the choice.
directory::DirectoryTree::Ptr categoriesOf(const cNewsDB &database, enNewsItemType type)
{
    switch (type) {
    case nitStory:
        return database.StoryCategories();
    case nitAudio:
        return database.AudioCategories();
    case nitBulletin:
        return database.BulletinCategories();
    default:
        return nullptr;
    }
}

// The item's children as the tree shows them: in the directory's order, or
// by caption without regard to letter case, equal captions keeping the
// directory's order.
QList<directory::DirectoryTree::Ptr> childrenInOrder(const directory::DirectoryTree &item, bool sorted)
{
    QList<directory::DirectoryTree::Ptr> children;
    // Item counts from 1, not 0. Null children are skipped, so the sort below can dereference each
    // entry.
    for (int16_t i = 1; i <= item.Count(); ++i)
        if (directory::DirectoryTree::Ptr child = item.Item(i))
            children << child;
    if (sorted)
        std::stable_sort(children.begin(), children.end(), [](const auto &a, const auto &b) {
            return QString::compare(a->Description(), b->Description(), Qt::CaseInsensitive) < 0;
        });
    return children;
}

// A null image becomes an empty icon, which leaves the node without a picture.
QIcon iconOf(const QImage &image)
{
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

void uStoryList::UpdateCategories()
{
    // Without an open connection the tree keeps its present nodes, and the Send To menu is not
    // refreshed either.
    if (!bInitialised || !mclsDatabase || !mclsDatabase->ADOConnection())
        return;
    qlGeneral::TraceScope trace("uStoryList", "UpdateCategories");

    // Clearing the tree deletes its items, so the pointers in m_nodes are dead from here and the
    // map must be emptied with it. The icons have to be copied before any node is added, because
    // AddCategoryNode looks them up in imgCatIcons.
    treeCategories->clear();
    m_nodes.clear();
    m_images->ClearCategoryIcons();
    CopyCategoryIcons(mclsDatabase, &m_images->imgCatIcons);

    // Read with the same index as kBranches, so both must keep the order story, audio, bulletin,
    // and the loop's count of 3 must match their length.
    const bool shown[] = {m_displayStories, m_displayAudio, m_displayBulletins};
    for (int i = 0; i < 3; ++i) {
        if (!shown[i])
            continue;
        const Branch &branch = kBranches[i];
        QTreeWidgetItem *root = AddCategoryNode(nullptr, QLatin1String(branch.iconSuffix), QLatin1Char(branch.letter),
                                                categoriesOf(*mclsDatabase, branch.type));
        if (!root)
            continue;
        // Gives the tree a current item in case the earlier choice is gone; the step after the
        // loop overrides it when that category is found.
        if (branch.type == nitStory)
            treeCategories->setCurrentItem(root);
        // Replaces the category icon that AddCategoryNode has just given the root, so it has to
        // come after that call.
        root->setIcon(0, iconOf(m_images->namedPicture(QLatin1String(branch.rootImage))));
    }

    // The category chosen before the rebuild is chosen again, when it is
    // still there.
    try {
        if (const Branch *branch = branchOf(m_selectedCategoryType)) {
            // The nodes are new, so the old choice is found by its key and not by a pointer. An
            // exception in this step is swallowed, and the Send To menu is still updated.
            if (QTreeWidgetItem *node = m_nodes.value(nodeKey(QLatin1Char(branch->letter), m_selectedCategory))) {
                treeCategories->setCurrentItem(node);
                node->setExpanded(true);
                treeCategories->scrollToItem(node);
            }
        }
    } catch (...) {
    }
    UpdateSendToMenu();
}

// Adds the item and, by calling itself, everything below it; a null parent makes a top-level node.
// The tree or the parent node owns what is created here, and m_nodes merely points to it.
QTreeWidgetItem *uStoryList::AddCategoryNode(QTreeWidgetItem *parent, const QString &iconSuffix, QChar keyLetter,
                                             const directory::DirectoryTree::Ptr &item)
{
    if (!item)
        return nullptr;
    const QString imageKey = ql::GetItemImageKey(item, iconSuffix, m_images->imgCatIcons);
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeCategories);
    const QString key = nodeKey(keyLetter, item->ItemNumber());
    // The key stored in the node is what treeCategories_NodeClick later decodes into type and
    // number.
    node->setData(0, kNodeKeyRole, key);
    node->setText(0, item->Description());
    node->setIcon(0, iconOf(m_images->imgCatIcons.Item(imageKey)));
    m_nodes.insert(key, node);
    // Root nodes have no parent and so keep the default text colour, as do items marked
    // kNoForeColour and all nodes when nobody is logged on.
    if (parent && mclsCurrentUser && mclsCurrentUser->Preferences().StoriesListCategoryColours() &&
        item->ForeColour() != directory::DirectoryTree::kNoForeColour)
        node->setForeground(0, ql::oleColourToQColor(item->ForeColour()));

    for (const directory::DirectoryTree::Ptr &child : childrenInOrder(*item, m_sortCategories))
        AddCategoryNode(node, iconSuffix, keyLetter, child);
    // Wide mode shows the whole tree open.
    if (m_wideMode)
        node->setExpanded(true);
    return node;
}

// Makes a category the chosen one and adapts the controls to it. The selection fields are assigned
// only once both node and directory item are found, so a refused choice leaves them as they were.
bool uStoryList::SetCategory(enNewsItemType CategoryType, int16_t CategoryRef, bool UpdateDisplay)
{
    const Branch *branch = branchOf(CategoryType);
    if (!branch)
        return false;
    try {
        if (!mclsDatabase)
            return false;
        QTreeWidgetItem *node = m_nodes.value(nodeKey(QLatin1Char(branch->letter), CategoryRef));
        if (node)
            treeCategories->setCurrentItem(node);
        // The node dates from the last rebuild, while the item is looked up in the directory at
        // this moment. Both are needed: the node to scroll to, the item for its UserLong.
        const directory::DirectoryTree::Ptr categories = categoriesOf(*mclsDatabase, CategoryType);
        const directory::DirectoryTree::Ptr item = categories ? categories->FindItem(CategoryRef) : nullptr;
        if (!node || !item)
            return false;

        m_selectedCategoryType = CategoryType;
        m_selectedCategory = CategoryRef;
        // A UserLong of 1 turns on bShowAllItems and disables the date range controls; any other
        // value enables them again.
        bShowAllItems = item->UserLong() == 1;
        lblWhenDesc->setEnabled(!bShowAllItems);
        qlGeneral::EnableComboBox(comboDateRange, !bShowAllItems);
        hovAddExisting->setVisible(CategoryType == nitAudio);
        hovImportNew->setVisible(CategoryType == nitAudio);
        PlaceNewItemButtons();
        treeCategories->scrollToItem(node);
        // The parameter hides the method of the same name, hence the explicit this.
        if (UpdateDisplay)
            this->UpdateDisplay();
        return true;
    } catch (...) {
        // Choosing a category never fails its caller; the list keeps what it shows.
        return false;
    }
}

void uStoryList::treeCategories_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString key = node->data(0, kNodeKeyRole).toString();
    enNewsItemType type = nitUnknown;
    // An empty key yields a null character, which matches no case. The type then stays nitUnknown,
    // and SetCategory turns it down for want of a branch.
    const QChar letter = key.isEmpty() ? QChar() : key.at(0).toLower();
    switch (letter.unicode()) {
    case 'a':
        type = nitAudio;
        break;
    case 'b':
        type = nitBulletin;
        break;
    case 's':
        type = nitStory;
        break;
    default:
        break;
    }
    // For the key "a12" this reads "12" and gives 12.
    const int32_t number = ql::vbRoundToInt(ql::vbVal(key.mid(1)));
    // The key holds a 32-bit number but SetCategory takes 16 bits. Without this test the cast
    // would wrap 70000 to 4464 and choose a different category.
    if (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
        return;
    SetCategory(type, static_cast<int16_t>(number), true);
}

// Follows the keyboard: when the current node differs from the chosen category, it is treated as
// clicked. Keys that do not move the selection therefore do not reload the list.
void uStoryList::treeCategories_KeyUp()
{
    QTreeWidgetItem *node = treeCategories->currentItem();
    if (!node || bUpdatingList)
        return;
    const Branch *branch = branchOf(m_selectedCategoryType);
    // With no valid type chosen this is empty, which equals no node's key, so the current node is
    // then taken as a new choice.
    const QString chosen = branch ? nodeKey(QLatin1Char(branch->letter), m_selectedCategory) : QString();
    if (node->data(0, kNodeKeyRole).toString() != chosen)
        treeCategories_NodeClick(node);
}

} // namespace newscore
