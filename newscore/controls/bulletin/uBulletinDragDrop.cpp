// The bulletin control's drag and drop: a row of the running order leaves
// as a news-item text; a row of this control dropped on the list moves
// within the running order; a story, audio item or cart from elsewhere is
// inserted, appended or put in place of a placeholder; a dropped bulletin
// replaces the shown one. A drop always acts on the row highlighted when it
// happens. Only the new audio item of a cart the news database did not know
// is written here; the bulletin itself is saved by the host.

#include "uBulletin.h"

#include "newscore/controls/DragText.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/StoredValues.h"

#include "audiostore/HDItem.h"
#include "audiostore/StoredCart.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"
#include "trace/Trace.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace newscore {

namespace {

const char *const kModule = "uBulletin";

void trace(const QString &line)
{
    qlGeneral::WriteTrace(line, qlGeneral::kTraceEntryLevel);
}

} // namespace

// Every way out of a drop, refusals and errors included: the bulletin's
// edited notifications on again when the drop switched them off, and no
// drop highlight left behind.
class uBulletin::DropScope {
public:
    explicit DropScope(uBulletin &control)
        : m_control(control)
    {
    }
    ~DropScope()
    {
        restoreNotifications();
        m_control.setDropHighlight(0);
    }
    void silence(const std::shared_ptr<cNewsBulletin> &bulletin)
    {
        if (!m_silenced) {
            m_silenced = bulletin;
            bulletin->setRaiseEditedEvents(false);
        }
    }
    void restoreNotifications()
    {
        if (m_silenced)
            m_silenced->setRaiseEditedEvents(true);
        m_silenced.reset();
    }
    qlGeneral::TraceScope *trace = nullptr;

private:
    uBulletin &m_control;
    std::shared_ptr<cNewsBulletin> m_silenced;
};

// --- Highlight ---

void uBulletin::setDropHighlight(int16_t position)
{
    const auto paint = [this](int16_t at, bool on) {
        QTreeWidgetItem *row = at > 0 ? lvwItems->topLevelItem(at - 1) : nullptr;
        if (!row)
            return;
        const QSignalBlocker block(lvwItems);
        for (int column = 0; column < lvwItems->columnCount(); ++column) {
            row->setData(column, Qt::BackgroundRole,
                         on ? QVariant(lvwItems->palette().brush(QPalette::Highlight)) : QVariant());
            row->setData(column, Qt::ForegroundRole,
                         on ? QVariant(lvwItems->palette().brush(QPalette::HighlightedText)) : QVariant());
        }
    };
    if (position < 0 || position > lvwItems->topLevelItemCount())
        position = 0;
    if (m_dropHighlight != position)
        paint(m_dropHighlight, false);
    m_dropHighlight = position;
    paint(position, true);
}

// --- Qt's events ---

bool uBulletin::lvwItems_DragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const int state = event->type() == QEvent::DragEnter ? 0 : 2;
        const Qt::DropActions actions =
            dropActionsOf(lvwItems_OLEDragOver(drag->mimeData(), drag->modifiers(), drag->position().toPoint(), state)) &
            drag->possibleActions();
        if (actions != Qt::IgnoreAction) {
            drag->setDropAction(actions & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
            drag->accept();
        } else if (event->type() == QEvent::DragEnter && dragTextOf(drag->mimeData())) {
            // Taken, so that the moves over other rows still reach us.
            drag->setDropAction(Qt::IgnoreAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        lvwItems_OLEDragOver(nullptr, Qt::NoModifier, QPoint(), 1);
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const Qt::DropActions actions =
            dropActionsOf(lvwItems_OLEDragDrop(drop->mimeData(), drop->modifiers(), drop->position().toPoint())) &
            drop->possibleActions();
        if (actions != Qt::IgnoreAction) {
            drop->setDropAction(actions & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
            drop->accept();
        } else {
            drop->setDropAction(Qt::IgnoreAction);
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

bool uBulletin::lvwItems_DragMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_dragPending = mouse->button() == Qt::LeftButton;
        m_dragPress = mouse->position().toPoint();
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_dragPending = false;
        return false;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_dragPending || !(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - m_dragPress).manhattanLength() < QApplication::startDragDistance())
            return false;
        m_dragPending = false;
        // The press chose the row; its click would come only with a release.
        QTreeWidgetItem *row = lvwItems->itemAt(m_dragPress);
        if (!row)
            return false;
        m_mouseDown = false;
        if (lvwItems->indexOfTopLevelItem(row) + 1 != m_selectedIndex || !row->isSelected()) {
            lvwItems->setCurrentItem(row);
            guarded("lvwItems_ItemClick", [&] { lvwItems_ItemClick(row); });
        }
        startRowDrag();
        return true;
    }
    default:
        return false;
    }
}

void uBulletin::startRowDrag()
{
    auto *data = new QMimeData;
    int32_t allowed = deNone;
    guarded("lvwItems_OLEStartDrag", [&] { allowed = lvwItems_OLEStartDrag(*data); });
    if (allowed == deNone) {
        delete data;
        return;
    }
    auto *drag = new QDrag(lvwItems); // Qt lets it go once the drag is over
    drag->setMimeData(data);
    // The drag runs its own loop, in which the control may be closed.
    const QPointer<uBulletin> alive(this);
    const Qt::DropAction done = drag->exec(dropActionsOf(allowed), Qt::CopyAction);
    if (alive)
        guarded("lvwItems_OLECompleteDrag", [&] { lvwItems_OLECompleteDrag(dropEffectOf(done)); });
}

// --- Drag source ---

int32_t uBulletin::lvwItems_OLEStartDrag(QMimeData &data)
{
    qlGeneral::TraceScope scope(kModule, "lvwItems_OLEStartDrag");
    const std::shared_ptr<iNewsItem> item =
        clsBulletin ? clsBulletin->NewsItem(static_cast<int16_t>(m_selectedIndex)) : nullptr;
    if (!item)
        return deNone;
    if (item->Locked()) {
        scope.exit(QStringLiteral("Bulletin News Item is Locked"));
        return deNone;
    }
    trace(QStringLiteral("RaisingEvent BulletinEditingStarted"));
    emit BulletinEditingStarted();
    NewsItemDragText text;
    text.Reference = item->Reference();
    text.ItemType = item->ItemType();
    text.BulletinStoryPosition = m_selectedIndex;
    text.RandomBulletinBaseReference = mlngRandomBaseReference;
    const QString line = text.text();
    trace(QStringLiteral("Setting DragText=") + line);
    setDragText(data, line);
    return deCopyOrMove;
}

void uBulletin::lvwItems_OLECompleteDrag(int32_t)
{
    // Nothing leaves this bulletin: a move within it was made by the drop.
    qlGeneral::TraceScope scope(kModule, "lvwItems_OLECompleteDrag");
    trace(QStringLiteral("RaisingEvent BulletinEditingFinished"));
    emit BulletinEditingFinished();
}

// --- Drag over ---

int32_t uBulletin::lvwItems_OLEDragOver(const QMimeData *data, Qt::KeyboardModifiers, const QPoint &position,
                                        int state)
{
    int32_t effect = deNone;
    guarded("lvwItems_OLEDragOver", [&] { effect = dragOver(data, position, state); });
    return effect;
}

int32_t uBulletin::dragOver(const QMimeData *data, const QPoint &position, int state)
{
    if (state == 1) {
        setDropHighlight(0);
        return deNone;
    }
    // Without a database the drop would do nothing.
    if (!mclsDatabase)
        return deNone;
    QTreeWidgetItem *row = lvwItems->itemAt(position);
    const int16_t rowPosition = row ? static_cast<int16_t>(lvwItems->indexOfTopLevelItem(row) + 1) : 0;
    const std::optional<QString> text = dragTextOf(data);
    if (!text)
        return deNone;

    int32_t kind = nitAudio;
    if (!CartDragText::read(*text)) {
        const std::optional<NewsItemDragText> item = NewsItemDragText::read(*text);
        if (!item)
            return deNone;
        const bool ours = item->RandomBulletinBaseReference == mlngRandomBaseReference;
        if (item->BulletinStoryPosition != 0 && ours) {
            setDropHighlight(rowPosition);
            return deMove;
        }
        kind = item->ItemType;
        if (kind == nitBulletin) {
            setDropHighlight(0);
            return deCopy;
        }
        if (kind != nitStory && kind != nitAudio)
            return deNone;
    }

    setDropHighlight(rowPosition);
    if (rowPosition == 0)
        return deCopy;
    const std::shared_ptr<iNewsItem> there = Bulletin()->NewsItem(rowPosition);
    if (Bulletin()->BulletinType() == btTemplate && (!there || there->Locked() || there->ItemType() != kind))
        return deNone;
    return deCopy;
}

// --- Drop ---

int32_t uBulletin::lvwItems_OLEDragDrop(const QMimeData *data, Qt::KeyboardModifiers, const QPoint &)
{
    int32_t effect = deNone;
    DropScope scope(*this);
    guarded("lvwItems_OLEDragDrop", [&] {
        qlGeneral::TraceScope traceScope(kModule, "lvwItems_OLEDragDrop");
        const std::optional<QString> text = dragTextOf(data);
        if (!mclsDatabase || !text) {
            traceScope.exit(QStringLiteral("No Database or no Drag Text"));
            return;
        }
        scope.trace = &traceScope;
        effect = dropText(*text, scope);
    });
    return effect;
}

int32_t uBulletin::dropText(const QString &text, DropScope &scope)
{
    trace(QStringLiteral("Drag Text=") + text);
    if (const std::optional<NewsItemDragText> item = NewsItemDragText::read(text)) {
        const bool ours = item->RandomBulletinBaseReference == mlngRandomBaseReference;
        if (item->BulletinStoryPosition != 0 && ours)
            return moveWithinBulletin(static_cast<int16_t>(item->BulletinStoryPosition), scope);
        if (item->ItemType == nitBulletin)
            return dropBulletin(item->Reference, scope);
        return dropNewsItem(item->ItemType, item->Reference, scope);
    }
    if (const std::optional<CartDragText> cart = CartDragText::read(text))
        return dropCart(cart->Reference, scope);
    return deNone;
}

int32_t uBulletin::moveWithinBulletin(int16_t from, DropScope &scope)
{
    const std::shared_ptr<cNewsBulletin> bulletin = Bulletin();
    const int16_t rows = static_cast<int16_t>(lvwItems->topLevelItemCount());
    if (from < 1 || from > bulletin->NumberItems())
        return deNone;
    const std::shared_ptr<iNewsItem> moving = bulletin->NewsItem(from);
    int16_t to = m_dropHighlight;
    if (to == 0) {
        if (from == rows) {
            scope.trace->exit(QStringLiteral("Item is already at end of list"));
            return deNone;
        }
        to = static_cast<int16_t>(rows + 1);
    }
    if (to == from) {
        scope.trace->exit(QStringLiteral("Dropped onto self"));
        return deNone;
    }
    scope.silence(bulletin);
    const auto redraw = [&](int16_t position) {
        FillBulletinRow(bulletin->NewsItem(position), lvwItems->topLevelItem(position - 1));
    };
    if (from < to) {
        for (int16_t i = from; i < to; ++i) {
            bulletin->setNewsItem(i, bulletin->NewsItem(static_cast<int16_t>(i + 1)));
            redraw(i);
        }
    } else {
        for (int16_t i = from; i > to; --i) {
            bulletin->setNewsItem(i, bulletin->NewsItem(static_cast<int16_t>(i - 1)));
            redraw(i);
        }
    }
    to = std::min(to, bulletin->NumberItems());
    bulletin->setNewsItem(to, moving);
    redraw(to);
    scope.restoreNotifications();
    bulletin->setEdited(true);
    setDropHighlight(0);
    SelectItem(to);
    // The move is complete: the drag source must not remove anything.
    return deNone;
}

int32_t uBulletin::dropNewsItem(int32_t itemType, int32_t reference, DropScope &scope)
{
    std::shared_ptr<iNewsItem> item;
    if (itemType == nitStory)
        item = mclsDatabase->GetStory(reference);
    else if (itemType == nitAudio)
        item = mclsDatabase->GetAudio(reference);
    if (!item)
        return deNone;
    return placeDroppedItem(item, false, scope);
}

int32_t uBulletin::placeDroppedItem(const std::shared_ptr<iNewsItem> &item, bool fromCart, DropScope &scope)
{
    const std::shared_ptr<cNewsBulletin> bulletin = Bulletin();
    const bool isTemplate = bulletin->BulletinType() == btTemplate;
    scope.silence(bulletin);
    bool rebuild = true;
    if (m_dropHighlight == 0) {
        bulletin->AppendItem(item);
    } else {
        const int16_t at = m_dropHighlight;
        const std::shared_ptr<iNewsItem> there = bulletin->NewsItem(at);
        if (isTemplate && (!there || there->Locked() || there->ItemType() != item->ItemType())) {
            scope.trace->exit(
                fromCart ? QStringLiteral("Bulletin is Template, Locked, or item is not an audio placeholder for this cart")
                : item->ItemType() == nitStory ? QStringLiteral("Bulletin is Template, Locked, or not a story item")
                                               : QStringLiteral("Bulletin is Template, Locked, or not a audio item"));
            return deNone;
        }
        if (isTemplate || (!fromCart && (!there || there->Reference() == 0))) {
            bulletin->ReplaceItem(at, item);
            if (!fromCart) {
                RefreshDisplay(at);
                rebuild = false;
            }
        } else {
            bulletin->InsertItem(item, at);
        }
    }
    scope.restoreNotifications();
    bulletin->setEdited(true);
    if (rebuild)
        UpdateDisplay();
    return deCopy;
}

int32_t uBulletin::dropBulletin(int32_t reference, DropScope &scope)
{
    const std::shared_ptr<cNewsBulletin> dropped = mclsDatabase->GetBulletin(reference);
    if (!dropped)
        return deNone;
    const std::shared_ptr<cNewsBulletin> shown = Bulletin();
    scope.silence(shown);
    setDropHighlight(0);
    if (dropped->Reference() == shown->Reference())
        return deNone;
    if (shown->IsEdited()) {
        const int answer = services::msgBox(QStringLiteral("The current bulletin has been edited, do you want save "
                                                           "the changes before opening the new bulletin?"),
                                            services::vbYesNoCancel | services::vbQuestion);
        if (answer == services::vbCancel)
            return deNone;
        if (answer == services::vbYes) {
            emit SaveBulletin(false);
            // A save the host refused or that failed keeps the edits shown.
            if (shown->IsEdited()) {
                scope.trace->exit(QStringLiteral("The edited bulletin was not saved"));
                return deNone;
            }
        }
    }
    scope.restoreNotifications();
    setBulletin(dropped);
    return deCopy;
}

int32_t uBulletin::dropCart(const QString &cart, DropScope &scope)
{
    const int32_t audioReference = mclsDatabase->GetAudioReferenceByHDRef(cart);
    trace(QStringLiteral("Dropped Cart=%1, AudioRef=%2").arg(cart).arg(audioReference));
    std::shared_ptr<cNewsAudio> audio;
    if (audioReference != 0) {
        audio = mclsDatabase->GetAudio(audioReference);
    } else {
        const int answer = services::msgBox(
            QStringLiteral("Cart ") + cart +
                QStringLiteral(" has not been added to the News Audio Database so cannot be added to this "
                               "Bulletin.\n\nDo you want it to be added to the News Audio Database now?"),
            services::vbYesNo | services::vbQuestion);
        if (answer != services::vbYes) {
            scope.trace->exit(QStringLiteral("User didn't want non-audio cart added to the audio databse"));
            return deNone;
        }
        const std::shared_ptr<audiostore::HDItem> item =
            audiostore::GetStoredCart(mclsDatabase->PlayoutSysAudio().get(), cart);
        if (!item) {
            scope.trace->exit(QStringLiteral("Invalid Cart so could not be added to database"));
            return deNone;
        }
        audio = std::make_shared<cNewsAudio>();
        audio->setHDReference(item->HDReference());
        if (const std::shared_ptr<directory::DirectoryUser> user = mclsDatabase->CurrentUser()) {
            audio->setAuthor(user->Name());
            audio->setCategory(WholeNumber<int16_t>(user->Preferences().GetValue(
                                                        QStringLiteral("AudioDefaultCategory"), 0))
                                   .value_or(0));
        }
        audio->setTitle(item->Title());
        audio->setAudioDuration(item->TimedLength());
        if (!mclsDatabase->SaveAudio(audio, false)) {
            scope.trace->exit(QStringLiteral("Failed to SaveAudio"));
            return deNone;
        }
    }
    if (!audio)
        return deNone;
    return placeDroppedItem(audio, true, scope);
}

} // namespace newscore
