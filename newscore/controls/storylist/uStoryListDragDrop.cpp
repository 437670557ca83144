// The story list's drag and drop: the grid's selected row leaves as a
// news-item text; a cart dropped on a story row joins the story's carts; a
// news item dropped on a category node moves there, or starts a new story or
// bulletin that the host opens. The control opens no window: changes to a
// story ask the host first (CanAlterStory), new items go to it (NewItem,
// OpenItem).

#include "uStoryList.h"

#include "newscore/controls/DragText.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/ItemListFilter.h"

#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "trace/Trace.h"
#include "vb/VbMath.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <QTreeWidget>

#include <limits>

namespace newscore {

namespace {

// Qt's drag-over and drop events answered with a handler's effect, limited
// to what the source offers.
void answer(QDropEvent *event, int32_t effect)
{
    const Qt::DropActions actions = dropActionsOf(effect) & event->possibleActions();
    if (actions == Qt::IgnoreAction) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(actions & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

} // namespace

// The drag events of the grid's and the tree's viewports, handed to the
// control's handlers.
class StoryListDropEvents : public QObject {
public:
    explicit StoryListDropEvents(uStoryList &list)
        : QObject(&list)
        , m_list(list)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only drag events touch the list: other events also come while the
        // list is being destroyed.
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            break;
        default:
            return false;
        }
        const bool grid = watched == m_list.grdItems->viewport();
        if (!grid && watched != m_list.treeCategories->viewport())
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            const int state = event->type() == QEvent::DragEnter ? 0 : 2;
            const QPoint at = drag->position().toPoint();
            const int32_t effect = grid ? m_list.grdItems_OLEDragOver(drag->mimeData(), drag->modifiers(), at, state)
                                        : m_list.treeCategories_OLEDragOver(drag->mimeData(), drag->modifiers(), at,
                                                                            state);
            answer(drag, effect);
            // Taken on entry, so that the moves over other rows or nodes
            // still arrive.
            if (event->type() == QEvent::DragEnter && dragTextOf(drag->mimeData()))
                drag->accept();
            return true;
        }
        case QEvent::DragLeave:
            if (grid)
                m_list.grdItems_OLEDragOver(nullptr, Qt::NoModifier, QPoint(), 1);
            else
                m_list.treeCategories_OLEDragOver(nullptr, Qt::NoModifier, QPoint(), 1);
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QPoint at = drop->position().toPoint();
            answer(drop, grid ? m_list.grdItems_OLEDragDrop(drop->mimeData(), drop->modifiers(), at)
                              : m_list.treeCategories_OLEDragDrop(drop->mimeData(), drop->modifiers(), at));
            return true;
        }
        default:
            return false;
        }
    }

private:
    uStoryList &m_list;
};

void uStoryList::setUpDragAndDrop()
{
    auto *events = new StoryListDropEvents(*this);
    grdItems->viewport()->setAcceptDrops(true);
    grdItems->viewport()->installEventFilter(events);
    treeCategories->viewport()->setAcceptDrops(true);
    treeCategories->viewport()->installEventFilter(events);
}

// --- Drag source ---

void uStoryList::StartItemDrag()
{
    // The mouse handling clears the drag-in-progress flag when this returns,
    // whatever the drop did: a move is carried out by the target.
    auto *data = new QMimeData;
    int32_t allowed = deNone;
    guarded("grdItems_OLEStartDrag", [&] { allowed = grdItems_OLEStartDrag(*data); });
    if (allowed == deNone) {
        delete data;
        return;
    }
    auto *drag = new QDrag(grdItems); // Qt lets it go once the drag is over
    drag->setMimeData(data);
    // The drag runs its own loop, in which the list may be closed.
    const QPointer<uStoryList> alive(this);
    const Qt::DropAction done = drag->exec(dropActionsOf(allowed), Qt::CopyAction);
    if (!alive)
        return;
    grdItems_OLECompleteDrag(dropEffectOf(done));
}

int32_t uStoryList::grdItems_OLEStartDrag(QMimeData &data)
{
    const bool locked =
        mclsDatabase && mclsDatabase->IsNewsItemLocked(m_selectedCategoryType, m_selectedReference);
    NewsItemDragText text;
    text.Reference = m_selectedReference;
    text.ItemType = m_selectedCategoryType;
    text.Locked = locked;
    setDragText(data, text.text());
    return locked ? deCopy : deCopyOrMove;
}

void uStoryList::grdItems_OLECompleteDrag(int32_t)
{
    m_dragInProgress = false;
}

// --- Carts over and onto the grid ---

int32_t uStoryList::grdItems_OLEDragOver(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position,
                                         int state)
{
    int32_t effect = deNone;
    guarded("grdItems_OLEDragOver", [&] {
        // Only story rows take carts: another kind's row may share a story's
        // reference.
        if (state == 1 || m_selectedCategoryType != nitStory)
            return;
        const std::optional<QString> text = dragTextOf(data);
        const std::optional<CartDragText> cart = text ? CartDragText::read(*text) : std::nullopt;
        if (!cart)
            return;
        ql::userInterfaceUtility().SelectGridRowAtY(grdItems, position.y(), true);
        if (cart->number() <= 0)
            return;
        if (cart->StoryHDItemPosition > 0)
            effect = shift & Qt::ControlModifier ? deCopy : deMove;
        else
            effect = deCopy;
    });
    return effect;
}

int32_t uStoryList::grdItems_OLEDragDrop(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position)
{
    int32_t effect = deNone;
    guarded("grdItems_OLEDragDrop", [&] { effect = dropCartOnGrid(data, shift, position); });
    return effect;
}

int32_t uStoryList::dropCartOnGrid(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position)
{
    if (m_selectedCategoryType != nitStory || !mclsDatabase)
        return deNone;
    const std::optional<QString> text = dragTextOf(data);
    const std::optional<CartDragText> cart = text ? CartDragText::read(*text) : std::nullopt;
    if (!cart)
        return deNone;
    ql::userInterfaceUtility().SelectGridRowAtY(grdItems, position.y(), true);
    const int32_t storyReference = m_selectedReference;
    bool allowed = true;
    emit CanAlterStory(storyReference, allowed);
    if (!allowed || cart->number() <= 0)
        return deNone;
    const std::shared_ptr<cNewsStory> story = mclsDatabase->GetStory(storyReference);
    if (!story)
        return deNone;
    // A cart the store does not know adds nothing; the story is saved all
    // the same.
    if (const auto item = audiostore::GetStoredCart(mclsDatabase->PlayoutSysAudio().get(), cart->Reference))
        story->HDItems()->Add(item);
    mclsDatabase->SaveStory(story); // reports its own failures
    const int32_t effect =
        cart->StoryHDItemPosition > 0 ? (shift & Qt::ControlModifier ? deCopy : deMove) : deCopy;
    UpdateDisplay();
    return effect;
}

// --- News items over and onto the tree ---

QTreeWidgetItem *uStoryList::TreeDropHighlight() const
{
    return m_treeDropKey.isEmpty() ? nullptr : m_nodes.value(m_treeDropKey);
}

void uStoryList::setTreeDropHighlight(QTreeWidgetItem *node)
{
    if (QTreeWidgetItem *old = TreeDropHighlight(); old && old != node) {
        old->setData(0, Qt::BackgroundRole, m_treeDropBackground);
        old->setData(0, Qt::ForegroundRole, m_treeDropForeground);
    }
    if (!node) {
        m_treeDropKey.clear();
        return;
    }
    const QString key = node->data(0, kNodeKeyRole).toString();
    if (key == m_treeDropKey && TreeDropHighlight() == node)
        return;
    m_treeDropKey = key;
    m_treeDropBackground = node->data(0, Qt::BackgroundRole);
    m_treeDropForeground = node->data(0, Qt::ForegroundRole);
    node->setBackground(0, treeCategories->palette().brush(QPalette::Highlight));
    node->setForeground(0, treeCategories->palette().brush(QPalette::HighlightedText));
}

namespace {

// The category number of a node's key ("s12" -> 12); 0 for none or one out
// of range.
int16_t categoryOfKey(const QString &key)
{
    const int32_t number = ql::vbRoundToInt(ql::vbVal(key.mid(1)));
    return number > 0 && number <= std::numeric_limits<int16_t>::max() ? static_cast<int16_t>(number) : 0;
}

} // namespace

int32_t uStoryList::treeCategories_OLEDragOver(const QMimeData *data, Qt::KeyboardModifiers, const QPoint &position,
                                               int state)
{
    int32_t effect = deNone;
    guarded("treeCategories_OLEDragOver", [&] {
        if (state == 1) {
            setTreeDropHighlight(nullptr);
            return;
        }
        const std::optional<QString> text = dragTextOf(data);
        if (!text)
            return;
        QTreeWidgetItem *node = treeCategories->itemAt(position);
        if (!node)
            return;
        const std::optional<NewsItemDragText> item = NewsItemDragText::read(*text);
        if (!item || categoryOfKey(node->data(0, kNodeKeyRole).toString()) <= 0)
            return;
        setTreeDropHighlight(node);
        effect = item->Locked.value_or(false) ? deCopy : deMove;
    });
    return effect;
}

int32_t uStoryList::treeCategories_OLEDragDrop(const QMimeData *data, Qt::KeyboardModifiers, const QPoint &)
{
    if (!dragTextOf(data))
        return deNone;
    int32_t effect = deNone;
    guarded("treeCategories_OLEDragDrop", [&] { effect = dropOnTree(data); });
    setTreeDropHighlight(nullptr);
    return effect;
}

int32_t uStoryList::dropOnTree(const QMimeData *data)
{
    const std::optional<NewsItemDragText> item = NewsItemDragText::read(*dragTextOf(data));
    QTreeWidgetItem *node = TreeDropHighlight();
    if (!item || !node || !mclsDatabase)
        return deNone;
    const QString key = node->data(0, kNodeKeyRole).toString();
    const int16_t category = categoryOfKey(key);
    if (category <= 0)
        return deNone;
    return dropNewsItemOnCategory(item->ItemType, item->Reference, item->Locked.value_or(false), key.at(0).toLower(),
                                  category, node);
}

int32_t uStoryList::dropNewsItemOnCategory(int32_t itemType, int32_t reference, bool locked, QChar tree,
                                           int16_t category, QTreeWidgetItem *node)
{
    // The list switches to the target, or keeps its node and refreshes.
    const auto showCategory = [this, node](bool selectTarget) {
        if (selectTarget)
            treeCategories->setCurrentItem(node);
        treeCategories_NodeClick(treeCategories->currentItem());
    };
    const auto moveHere = [&](enNewsItemType kind, bool archiveRule) {
        if (!mclsDatabase->MoveItemToCategory(kind, reference, category))
            return deNone;
        showCategory(!(archiveRule && category == kArchiveCategory));
        return deMove;
    };
    const auto openNewBulletin = [&](const std::shared_ptr<iNewsItem> &content) {
        std::shared_ptr<iNewsItem> bulletin = [&] {
            const std::shared_ptr<cNewsBulletin> made = mclsDatabase->GetNewBulletin();
            made->setCategory(category);
            made->AppendItem(content);
            return std::static_pointer_cast<iNewsItem>(made);
        }();
        emit OpenItem(bulletin);
        showCategory(true);
        return deCopy;
    };

    switch (itemType) {
    case nitStory:
        if (tree == QLatin1Char('s'))
            return moveHere(nitStory, true);
        if (tree == QLatin1Char('b')) {
            const std::shared_ptr<cNewsStory> story = mclsDatabase->GetStory(reference);
            return story ? openNewBulletin(story) : deNone;
        }
        return deNone;
    case nitAudio: {
        const std::shared_ptr<cNewsAudio> audio = mclsDatabase->GetAudio(reference);
        if (!audio)
            return deNone;
        if (tree == QLatin1Char('a'))
            return moveHere(nitAudio, true);
        if (tree == QLatin1Char('b'))
            return openNewBulletin(audio);
        if (tree != QLatin1Char('s'))
            return deNone;
        const auto cart = audiostore::GetStoredCart(mclsDatabase->PlayoutSysAudio().get(), audio->HDReference());
        if (!cart)
            return deCopy;
        const std::shared_ptr<cNewsStory> story = mclsDatabase->GetNewStory();
        story->setTitle(audio->Title());
        story->setOutCue(audio->OutCue());
        story->setCategory(category);
        // The cart's notes are outside text: shown as text, never as markup.
        story->setBody(QStringLiteral("<p>") + cart->Notes().toHtmlEscaped() + QStringLiteral("</p>"));
        if (story->HDItems()->Add(cart)) {
            std::shared_ptr<iNewsItem> made = story;
            emit NewItem(made);
        }
        return deCopy;
    }
    case nitBulletin: {
        if (tree != QLatin1Char('b'))
            return deNone;
        // The text's word on the lock is checked against the database, so
        // a locked bulletin is never moved away.
        if (locked || mclsDatabase->IsNewsItemLocked(nitBulletin, reference)) {
            const std::shared_ptr<cNewsBulletin> copy = mclsDatabase->GetBulletin(reference);
            if (!copy)
                return deNone;
            copy->setCategory(category);
            copy->setReference(0);
            if (!mclsDatabase->SaveBulletin(copy))
                return deNone;
            showCategory(true);
            return deCopy;
        }
        return moveHere(nitBulletin, false);
    }
    default:
        return deNone;
    }
}

} // namespace newscore
