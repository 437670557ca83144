#include "frmListPlayerList.h"

#include "dispatch/Desk4_FN.h"
#include "frmMain/frmMain.h"

#include "services/Interaction.h"
#include "vb/VirtualKeys.h"
#include "widgets/windows/WindowPlacement.h"

#include "audiostore/HDItem.h"
#include "hditem/uHDItem.h"
#include "miniplayer/uMiniPlayer.h"
#include "playout/ListPlayer.h"
#include "playout/PlayoutCodes.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace desk {

namespace {

constexpr int kEntryHeight = 345;
constexpr int kShortEntryHeight = 115;
constexpr int kEntryStep = 375;
constexpr int kShortEntryStep = 145;

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// The engine's lists hold whole carts only: no entry is a short one.
bool isShortEntry(const playout::ListPlayer &, int) { return false; }

} // namespace

frmListPlayerList::frmListPlayerList(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      Form(static_cast<QWidget &>(*this)), pnlMinimise(new QFrame(this)), picCarts(new QWidget(this)),
      shpHighlight(new QFrame(picCarts)), m_title(new QLabel(pnlMinimise))
{
    setObjectName(QStringLiteral("frmListPlayerList"));
    setWindowTitle(QStringLiteral("Player List"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0x30, 0x38, 0x48));
    setPalette(back);
    pnlMinimise->setObjectName(QStringLiteral("pnlMinimise"));
    pnlMinimise->setFrameShape(QFrame::StyledPanel);
    pnlMinimise->setCursor(Qt::PointingHandCursor);
    pnlMinimise->installEventFilter(this);
    m_title->setText(QStringLiteral("Coming up"));
    m_title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    picCarts->setObjectName(QStringLiteral("picCarts"));
    picCarts->setAutoFillBackground(true);
    picCarts->setPalette(back);
    shpHighlight->setObjectName(QStringLiteral("shpHighlight"));
    shpHighlight->setStyleSheet(QStringLiteral("border: 2px solid #FFD040;"));
    shpHighlight->hide();
}

frmListPlayerList::~frmListPlayerList() = default;

void frmListPlayerList::setcListPlayer(playout::ListPlayer *list)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (m_list)
        connect(m_list, &playout::ListPlayer::ListEvent, this,
                [this](int32_t code, int16_t) { cListPlayer_PlayerEvent(code); });
}

void frmListPlayerList::setMiniPlayer(controls::uMiniPlayer *mini)
{
    if (m_mini)
        m_mini->removeEventFilter(this);
    m_mini = mini;
    if (m_mini)
        m_mini->installEventFilter(this);
}

void frmListPlayerList::SetFloating(bool &bFloating)
{
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop != bFloating) {
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, bFloating);
        if (wasVisible)
            show();
    }
    if (bFloating && isVisible())
        raise();
}

int frmListPlayerList::EntriesTop() const { return kTitleTop + kTitleHeight + 30; }

controls::uHDItem *frmListPlayerList::display(int k)
{
    while (ctlHDItem.size() < k) {
        auto *entry = new controls::uHDItem(picCarts);
        entry->setObjectName(QStringLiteral("ctlHDItem%1").arg(ctlHDItem.size() + 1));
        entry->setFocusPolicy(Qt::NoFocus);
        const int index = int(ctlHDItem.size()) + 1;
        connect(entry, &controls::uHDItem::RemoveRequest, this, [this, index] { ctlHDItem_RemoveRequest(index); });
        ctlHDItem << entry;
    }
    return ctlHDItem[k - 1];
}

void frmListPlayerList::UpdateDisplay()
{
    bool floating = true;
    SetFloating(floating);
    shpHighlight->hide();
    if (!m_list)
        return;
    const int last = m_list->Count();
    const int current = std::max<int>(1, m_list->CurrentIndex());
    int height = 0;
    if (m_minimised) {
        height = 2 * kTitleTop + kTitleHeight + 30;
    } else {
        height = EntriesTop() + 30;
        for (int i = last; i >= current; --i)
            height += isShortEntry(*m_list, i) ? kShortEntryStep : kEntryStep;
        height += 120;
    }
    m_heightTwips = height;
    int width = 2655;
    if (m_mini) {
        m_topTwips = m_mini->ScreenTop() - height + 30;
        width = m_mini->ScreenWidth();
        move(ql::twips(this, m_mini->ScreenLeft()), ql::twips(this, m_topTwips));
    }
    resize(ql::twips(this, width), ql::twips(this, height));
    // The panels, in twips as the window's own layout.
    ql::placeInTwips(pnlMinimise, kTitleTop, kTitleTop, width - 150, kTitleHeight);
    m_title->setGeometry(6, 0, pnlMinimise->width() - 12, pnlMinimise->height());
    picCarts->setVisible(!m_minimised);
    ql::placeInTwips(picCarts, 30, EntriesTop(), width - 90, std::max(0, height - EntriesTop() - 60));

    int k = 0;
    int y = 30;
    for (int i = last; i >= current; --i) {
        controls::uHDItem *entry = display(++k);
        const bool isShort = isShortEntry(*m_list, i);
        const int entryHeight = isShort ? kShortEntryHeight : kEntryHeight;
        ql::placeInTwips(entry, 30, y, width - 90 - 75, entryHeight);
        if (i == current) {
            shpHighlight->setGeometry(entry->x() - ql::twips(this, 15), entry->y() - ql::twips(this, 15),
                                      entry->width() + ql::twips(this, 45), entry->height() + ql::twips(this, 45));
            shpHighlight->show();
            shpHighlight->lower();
        }
        entry->setRedraw(false);
        entry->setVisible(!m_minimised);
        entry->setHDItem(isShort ? nullptr : m_list->Item(i));
        entry->setDisplayStyle(i == current ? controls::uHDItem::kStyleHighlighted : controls::uHDItem::kStyleNormal);
        entry->setTag(QString::number(i));
        entry->setRedraw(true);
        y += entryHeight + 30;
    }
    for (int n = k; n < ctlHDItem.size(); ++n)
        ctlHDItem[n]->hide();
}

void frmListPlayerList::cListPlayer_PlayerEvent(int32_t EventReference)
{
    switch (EventReference) {
    case playout::kListEventCurrentChanged:
    case playout::kListEventEntryAdded:
    case playout::kListEventEntryRemoved:
    case playout::kListEventPlayedOn:
        UpdateDisplay();
        break;
    case playout::kListEventEntriesToShow:
        UpdateDisplay();
        setEnabled(true);
        if (m_mini && !m_mini->isVisible()) {
            m_waitingForMini = true;
            break;
        }
        show();
        break;
    case playout::kListEventNothingToShow:
        hide();
        m_waitingForMini = false;
        m_minimised = false;
        picCarts->setVisible(true);
        break;
    default:
        break;
    }
}

void frmListPlayerList::pnlMinimise_Click()
{
    m_minimised = !m_minimised;
    UpdateDisplay();
    picCarts->setVisible(!m_minimised);
}

void frmListPlayerList::ctlHDItem_RemoveRequest(int Index)
{
    if (!m_list || Index < 1 || Index > ctlHDItem.size())
        return;
    int n = ctlHDItem[Index - 1]->Tag().toInt();
    if (n > 1 && n <= m_list->CurrentIndex()) {
        services::msgBox(QStringLiteral("You cannot remove items that have already been played"),
                         services::vbExclamation);
        return;
    }
    if (n > 1 && isShortEntry(*m_list, n - 1)) {
        m_list->Remove(n - 1);
        --n;
    }
    m_list->Remove(n);
}

void frmListPlayerList::focusCurrentWindow()
{
    frmMain *main = MainWindow();
    QWidget *current = main ? main->CurrentWindow.data() : nullptr;
    if (!current)
        return;
    current->activateWindow();
    current->setFocus(Qt::OtherFocusReason);
}

void frmListPlayerList::keyPressEvent(QKeyEvent *event)
{
    const int16_t keyCode = int16_t(ql::qtKeyToVirtualKey(event->key(), event->modifiers()));
    if (keyCode != 0)
        Desk4_FN::ProcessGlobalKey(keyCode, shiftOf(event->modifiers()), QStringLiteral("0"), true, false);
}

bool frmListPlayerList::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        focusCurrentWindow();
    return handled;
}

bool frmListPlayerList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlMinimise && event->type() == QEvent::MouseButtonRelease) {
        pnlMinimise_Click();
        return true;
    }
    if (m_mini && watched == m_mini) {
        switch (event->type()) {
        case QEvent::Hide:
            // Over nothing, the window would cover whatever lies there.
            if (isVisible()) {
                m_waitingForMini = true;
                hide();
            }
            break;
        case QEvent::Show:
            if (m_waitingForMini) {
                m_waitingForMini = false;
                UpdateDisplay();
                show();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (isVisible())
                UpdateDisplay();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmListPlayerList::Form_Unload(bool &)
{
    m_minimised = false;
    setcListPlayer(nullptr);
    bool floating = false;
    SetFloating(floating);
}

} // namespace desk
