#include "uPad.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/Players.h"

#include "copy/cCopyAudioFileNCT.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace controls {

const QString uPad::kPause = QStringLiteral("<PAUSE>");

namespace {

enum Column { ColCart, ColTitle, ColLength, ColPlay, ColLoop, ColHook, ColumnCount };

// A length in seconds as minutes, seconds and tenths; "--:--" for none.
QString lengthText(float seconds)
{
    if (seconds < 0)
        return QStringLiteral("--:--");
    const int tenths = int(std::lround(seconds * 10));
    return QStringLiteral("%1:%2.%3")
        .arg(tenths / 600)
        .arg((tenths / 10) % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

int mouseButtonOf(Qt::MouseButtons buttons)
{
    // 1 left, 2 right, 4 middle, as the hosts test them.
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace

uPad::uPad(QWidget *parent)
    : QWidget(parent)
    , m_topRow(new QWidget(this))
    , m_bottomRow(new QWidget(this))
    , m_table(new QTableWidget(0, ColumnCount, this))
{
    setObjectName(QStringLiteral("uPad"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *top = new QHBoxLayout(m_topRow);
    top->setContentsMargins(0, 0, 0, 0);
    auto *browse = new QPushButton(tr("Add Cart..."), m_topRow);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    top->addWidget(browse);
    top->addStretch(1);
    connect(browse, &QPushButton::clicked, this, &uPad::browse);

    auto *bottom = new QHBoxLayout(m_bottomRow);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto *remove = new QPushButton(tr("Remove"), m_bottomRow);
    remove->setObjectName(QStringLiteral("cmdRemove"));
    auto *clear = new QPushButton(tr("Clear"), m_bottomRow);
    clear->setObjectName(QStringLiteral("cmdClear"));
    bottom->addWidget(remove);
    bottom->addWidget(clear);
    bottom->addStretch(1);
    connect(remove, &QPushButton::clicked, this, &uPad::removeCurrent);
    connect(clear, &QPushButton::clicked, this, [this] { Clear(); });

    m_table->setHorizontalHeaderLabels({tr("Cart"), tr("Title"), tr("Length"), QString(), tr("Loop"), tr("Hook")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(ColTitle, QHeaderView::Stretch);
    for (const int c : {int(ColCart), int(ColLength), int(ColPlay), int(ColLoop), int(ColHook)})
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // One line a slot, titles cut short at the right: the pad is narrow.
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_table->setAcceptDrops(true);
    m_table->viewport()->setAcceptDrops(true);
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        const int index = item->row() + 1;
        if (!slotAt(index) || (item->column() != ColLoop && item->column() != ColHook))
            return;
        Slot &slot = m_slots[index - 1];
        (item->column() == ColLoop ? slot.loop : slot.hook) = item->checkState() == Qt::Checked;
    });

    layout->addWidget(m_topRow);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_bottomRow);
    Redraw();
}

uPad::~uPad() = default;

audiostore::Players *uPad::Players() const
{
    return m_players;
}

void uPad::setPlayers(audiostore::Players *players)
{
    m_players = players;
}

void uPad::setDisplayreferences(bool on)
{
    m_showReferences = on;
}

void uPad::setDisplaytopbuttons(bool on)
{
    m_showTop = on;
}

void uPad::setDisplaybottombuttons(bool on)
{
    m_showBottom = on;
}

void uPad::setDisplayplay(bool on)
{
    m_showPlay = on;
}

void uPad::setDisplayloopmode(bool on)
{
    m_showLoop = on;
}

void uPad::setDisplayhookmode(bool on)
{
    m_showHook = on;
}

std::shared_ptr<audiostore::HDItem> uPad::Item(int index) const
{
    return slotAt(index) ? m_slots.at(index - 1).item : nullptr;
}

QString uPad::Entry(int index) const
{
    if (!slotAt(index))
        return {};
    const Slot &slot = m_slots.at(index - 1);
    if (slot.pause)
        return kPause;
    return slot.item ? slot.item->HDReference() : QString();
}

std::shared_ptr<audiostore::HDItem> uPad::fetch(const QString &cart) const
{
    if (!m_store || !m_store->IsValidHDReference(cart.trimmed()))
        return nullptr;
    return m_store->GetHDItem(cart.trimmed());
}

bool uPad::PlaceHDReference(int &index, const QString &cart, bool redraw)
{
    if (index < 1)
        return false;
    std::shared_ptr<audiostore::HDItem> item = fetch(cart);
    if (!item)
        return false;
    while (ItemCount() < index)
        m_slots.append(Slot{});
    Slot &slot = m_slots[index - 1];
    slot.item = std::move(item);
    slot.pause = false;
    ++index;
    changed(redraw);
    return true;
}

void uPad::ClearItem(int &index, bool redraw)
{
    if (!slotAt(index))
        return;
    Slot &slot = m_slots[index - 1];
    slot.item.reset();
    slot.pause = false;
    changed(redraw);
}

void uPad::RemoveItem(int index)
{
    if (!slotAt(index))
        return;
    m_slots.removeAt(index - 1);
    changed(true);
}

void uPad::Clear(bool final)
{
    const bool had = !m_slots.isEmpty();
    m_slots.clear();
    if (final) {
        m_store.reset();
        m_players = nullptr;
        Redraw();
        return;
    }
    if (had)
        changed(true);
    else
        Redraw();
}

bool uPad::AddHDReference(int &position, const QString &cart, bool refresh)
{
    std::shared_ptr<audiostore::HDItem> item = fetch(cart);
    if (!item)
        return false;
    const int at = std::clamp(position, 1, ItemCount() + 1);
    m_slots.insert(at - 1, Slot{std::move(item)});
    position = at + 1;
    changed(refresh);
    return true;
}

void uPad::AddHDItems(const audiostore::HDItemList &items)
{
    for (int i = 1; i <= items.Count(); ++i)
        if (const std::shared_ptr<audiostore::HDItem> item = items.Item(i))
            AddEntry(item->HDReference(), false);
    EndUpdate();
    Refresh();
}

bool uPad::AddEntry(const QString &entry, bool refresh)
{
    if (entry.trimmed() == kPause) {
        Slot pause;
        pause.pause = true;
        m_slots.append(pause);
        changed(refresh);
        return true;
    }
    int end = ItemCount() + 1;
    return AddHDReference(end, entry, refresh);
}

bool uPad::AddHDItem(std::shared_ptr<audiostore::HDItem> item, bool refresh)
{
    if (!item)
        return false;
    m_slots.append(Slot{std::move(item)});
    changed(refresh);
    return true;
}

void uPad::Refresh()
{
    for (Slot &slot : m_slots)
        if (slot.item)
            if (std::shared_ptr<audiostore::HDItem> fresh = fetch(slot.item->HDReference()))
                slot.item = std::move(fresh);
    Redraw();
}

bool uPad::SaveListFile(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (int i = 1; i <= ItemCount(); ++i)
        if (const QString entry = Entry(i); !entry.isEmpty())
            file.write(entry.toUtf8() + '\n');
    return file.commit();
}

bool uPad::LoadListFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QList<Slot> read;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString entry = QString::fromUtf8(line).trimmed();
        if (entry.isEmpty())
            continue;
        Slot slot;
        if (entry == kPause)
            slot.pause = true;
        else if (!(slot.item = fetch(entry)))
            continue; // a line that names no cart of the store
        read.append(slot);
    }
    m_slots = read;
    changed(true);
    return true;
}

bool uPad::LoopMode(int index) const
{
    return slotAt(index) && m_slots.at(index - 1).loop;
}

void uPad::setLoopMode(int index, bool on)
{
    if (slotAt(index))
        m_slots[index - 1].loop = on;
}

bool uPad::HookMode(int index) const
{
    return slotAt(index) && m_slots.at(index - 1).hook;
}

void uPad::setHookMode(int index, bool on)
{
    if (slotAt(index))
        m_slots[index - 1].hook = on;
}

int uPad::PlayItem(int index)
{
    const std::shared_ptr<audiostore::HDItem> item = Item(index);
    if (!item || !m_players)
        return 0;
    audiostore::HDItem played(*item);
    if (LoopMode(index))
        played.setLoopCount(0); // until stopped
    const int16_t number = m_players->CueHDItem(played);
    audiostore::Player *player = number > 0 ? m_players->Item(number) : nullptr;
    if (!player)
        return 0;
    const bool hook = HookMode(index);
    player->setStopAtHookEnd(hook);
    if (hook && !player->CuePosition(played.HookStart()))
        return 0;
    return player->Start() ? number : 0;
}

bool uPad::MixDown(const QString &file, const audiofile::AudioFormat &format, bool)
{
    QList<std::shared_ptr<audiostore::HDItem>> carts;
    for (const Slot &slot : std::as_const(m_slots))
        if (slot.item && !slot.item->FileName().isEmpty())
            carts << slot.item;
    if (carts.isEmpty())
        return false;
    cCopyAudioFileNCT copy;
    if (copy.CreateDestinationFile(file, &format, 128, true) != 0)
        return false;
    for (const std::shared_ptr<audiostore::HDItem> &item : std::as_const(carts)) {
        float start = item->AudioStart() > 0 ? item->AudioStart() : -1;
        float end = item->AudioEnd() > 0 ? item->AudioEnd() : -1;
        if (copy.AddFile(item->FileName(), start, end, 0) != 0) {
            copy.AbandonDestAudioFile();
            return false;
        }
    }
    copy.FinishDestAudioFile();
    return copy.LastErrorCode() == 0;
}

void uPad::changed(bool redraw)
{
    if (redraw)
        Redraw();
    emit ItemsChanged();
}

void uPad::Redraw()
{
    m_topRow->setVisible(m_showTop);
    m_bottomRow->setVisible(m_showBottom);
    m_table->setColumnHidden(ColCart, !m_showReferences);
    m_table->setColumnHidden(ColPlay, !m_showPlay);
    m_table->setColumnHidden(ColLoop, !m_showLoop);
    m_table->setColumnHidden(ColHook, !m_showHook);

    const QSignalBlocker blocker(m_table);
    m_table->clearContents();
    m_table->setRowCount(ItemCount());
    for (int row = 0; row < ItemCount(); ++row) {
        const Slot &slot = m_slots.at(row);
        const auto cell = [&](int column, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_table->setItem(row, column, item);
            return item;
        };
        if (slot.pause) {
            cell(ColCart, QString());
            QFont italic = font();
            italic.setItalic(true);
            cell(ColTitle, kPause)->setFont(italic);
            cell(ColLength, QString());
        } else if (slot.item) {
            cell(ColCart, slot.item->HDReference());
            cell(ColTitle, slot.item->Title())->setToolTip(slot.item->Title());
            cell(ColLength, lengthText(slot.item->Length()))->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else {
            cell(ColCart, QString());
            cell(ColTitle, QString());
            cell(ColLength, QString());
        }
        for (const int column : {int(ColLoop), int(ColHook)}) {
            QTableWidgetItem *check = cell(column, QString());
            if (slot.item) {
                check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
                check->setCheckState((column == ColLoop ? slot.loop : slot.hook) ? Qt::Checked : Qt::Unchecked);
            }
        }
        if (slot.item && m_showPlay) {
            auto *play = new QToolButton(m_table);
            play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
            play->setToolTip(tr("Play"));
            play->setAutoRaise(true);
            connect(play, &QToolButton::clicked, this, [this, row] { PlayItem(row + 1); });
            m_table->setCellWidget(row, ColPlay, play);
        }
    }
}

int uPad::indexAt(const QPoint &viewportPoint) const
{
    const int row = m_table->rowAt(viewportPoint.y());
    return row < 0 ? ItemCount() + 1 : row + 1;
}

bool uPad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_table->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QPoint at = drag->position().toPoint();
        int effect = 0;
        bool handled = false;
        emit PadOLEDragOver(indexAt(at), drag->mimeData(), effect, mouseButtonOf(drag->buttons()),
                            shiftOf(drag->modifiers()), float(at.x()), float(at.y()),
                            event->type() == QEvent::DragEnter ? 0 : 2, handled);
        if (!handled)
            effect = m_cartReader && !m_cartReader(drag->mimeData()).isEmpty() ? 1 : 0;
        if (effect > 0) {
            drag->setDropAction(effect == 2 ? Qt::MoveAction : Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave: {
        int effect = 0;
        bool handled = false;
        emit PadOLEDragOver(0, nullptr, effect, 0, 0, 0, 0, 1, handled);
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QPoint at = drop->position().toPoint();
        int index = indexAt(at);
        int effect = 0;
        bool handled = false;
        emit PadOLEDragDrop(index, drop->mimeData(), effect, mouseButtonOf(drop->buttons()),
                            shiftOf(drop->modifiers()), float(at.x()), float(at.y()), handled);
        if (!handled && m_cartReader) {
            const QString cart = m_cartReader(drop->mimeData());
            if (!cart.isEmpty() && AddHDReference(index, cart, true))
                effect = 1;
        }
        if (effect > 0) {
            drop->setDropAction(effect == 2 ? Qt::MoveAction : Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const int row = m_table->rowAt(at.y());
        // The host may pop a menu up and close its window meanwhile: the
        // event then goes no further.
        const QPointer<uPad> alive(this);
        if (row >= 0)
            emit HDItemMouseUp(row + 1, mouseButtonOf(mouse->button()), shiftOf(mouse->modifiers()), float(at.x()),
                               float(at.y()));
        return !alive;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int row = m_table->rowAt(mouse->position().toPoint().y());
        const QPointer<uPad> alive(this);
        if (row >= 0) {
            bool cancel = false;
            emit HDItemActivate(row + 1, cancel);
            if (!alive)
                return true;
            if (!cancel && m_showPlay)
                PlayItem(row + 1);
        }
        return false;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void uPad::browse()
{
    QString cart;
    const QPointer<uPad> alive(this);
    emit BrowseForCart(cart);
    if (!alive || cart.trimmed().isEmpty())
        return;
    const int current = m_table->currentRow();
    int position = current < 0 ? ItemCount() + 1 : current + 1;
    AddHDReference(position, cart, true);
}

void uPad::removeCurrent()
{
    const int current = m_table->currentRow();
    if (current >= 0)
        RemoveItem(current + 1);
}

} // namespace controls
