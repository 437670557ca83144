// Drags onto the story's carts: an audio item or a cart dropped on the cart
// field (or its label, or the Browse button) becomes the story's first cart;
// a story's carts or an audio item's cart dropped on the pad go onto it, and
// through it into the story. Drag texts are read with the system's one
// reader, their first word compared without regard to case. Also the field's
// focus and the Browse button's right button, which arrive as events.
#include "frmStory.h"

#include "run/ProgramObjects.h"

#include "widgets/ui/UserInterfaceUtility.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "newscore/controls/DragText.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "pad/uPad.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <optional>

namespace desk {

namespace {

// The drag text of the data when its first word is `tag` (any letter case).
std::optional<newscore::DragTextReader> dragTextTagged(const QMimeData *data, const QString &tag)
{
    const std::optional<QString> text = newscore::dragTextOf(data);
    if (!text)
        return std::nullopt;
    newscore::DragTextReader reader(*text);
    if (reader.tag().compare(tag, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return reader;
}

// The cart a drag carries for the pad's own handling, "" for none.
QString cartOfDrag(const QMimeData *data)
{
    const auto reader = dragTextTagged(data, newscore::kCartDragTag);
    return reader ? reader->valueEx(QStringLiteral("Reference")).trimmed() : QString();
}

// Answers a drag over, or a drop on, one of the cart field's drop targets
// with the window's effect. The event is always taken, a refusal as no
// action: an event left unaccepted would travel on to the windows around
// the field, and the main window would open a dropped story.
void answerDrag(QDropEvent *event, int effect)
{
    event->setDropAction(newscore::dropActionsOf(effect) & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction);
    event->accept();
}

// The events of the cart field and its neighbours that Qt gives as events
// rather than signals.
class CartFieldEvents : public QObject {
public:
    explicit CartFieldEvents(frmStory &window) : QObject(&window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool dropTarget = watched == m_window.txtHDRef || watched == m_window.lblHDRef ||
                                watched == m_window.cmdBrowseCart;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (dropTarget) {
                auto *drag = static_cast<QDragMoveEvent *>(event);
                int effect = newscore::deNone;
                m_window.txtHDRef_OLEDragOver(drag->mimeData(), effect);
                answerDrag(drag, effect);
                return true;
            }
            return false;
        case QEvent::Drop:
            if (dropTarget) {
                auto *drop = static_cast<QDropEvent *>(event);
                int effect = newscore::deNone;
                m_window.txtHDRef_OLEDragDrop(drop->mimeData(), effect);
                answerDrag(drop, effect);
                return true;
            }
            return false;
        case QEvent::FocusIn:
            if (watched == m_window.txtHDRef)
                m_window.txtHDRef_GotFocus();
            else if (watched == m_window.txtAudioOut)
                m_window.txtAudioOut_GotFocus();
            return false;
        case QEvent::FocusOut:
            if (watched == m_window.txtAudioOut)
                m_window.txtAudioOut_LostFocus();
            return false;
        case QEvent::MouseButtonPress:
            if (watched == m_window.cmdBrowseCart &&
                static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                m_window.cmdBrowseCart_MouseDown(2);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    frmStory &m_window;
};

} // namespace

void frmStory::connectCartControls()
{
    auto *events = new CartFieldEvents(*this);
    lblHDRef->setAcceptDrops(true);
    cmdBrowseCart->setAcceptDrops(true);
    for (QWidget *control : {static_cast<QWidget *>(txtHDRef), static_cast<QWidget *>(lblHDRef),
                             static_cast<QWidget *>(cmdBrowseCart), static_cast<QWidget *>(txtAudioOut)})
        control->installEventFilter(events);

    ctlPad->setCartReader(cartOfDrag);
    connect(ctlPad, &controls::uPad::HDItemActivate, this, &frmStory::ctlPad_HDItemActivate);
    connect(ctlPad, &controls::uPad::HDItemMouseUp, this, &frmStory::ctlPad_HDItemMouseUp);
    connect(ctlPad, &controls::uPad::PadOLEDragOver, this, &frmStory::ctlPad_PadOLEDragOver);
    connect(ctlPad, &controls::uPad::PadOLEDragDrop, this, &frmStory::ctlPad_PadOLEDragDrop);
}

void frmStory::txtHDRef_GotFocus()
{
    ql::userInterfaceUtility().SelectAllText(txtHDRef);
}

void frmStory::txtAudioOut_GotFocus()
{
    if (QAction *spell = Button(QStringLiteral("spell")))
        spell->setEnabled(true);
}

void frmStory::txtAudioOut_LostFocus()
{
    txtAudioOut->setSelection(txtAudioOut->cursorPosition(), 0);
    if (QAction *spell = Button(QStringLiteral("spell")))
        spell->setEnabled(false);
}

void frmStory::txtHDRef_OLEDragOver(const QMimeData *Data, int &Effect)
{
    Effect = newscore::deNone;
    if (const auto item = dragTextTagged(Data, newscore::kNewsItemDragTag)) {
        if (item->number(QStringLiteral("ItemType")) == newscore::nitAudio)
            Effect = newscore::deCopy;
    } else if (dragTextTagged(Data, newscore::kCartDragTag)) {
        Effect = newscore::deCopy;
    }
}

void frmStory::txtHDRef_OLEDragDrop(const QMimeData *Data, int &Effect)
{
    Effect = newscore::deNone;
    RunCartHandler("taking a dropped cart", [&] {
        const auto store = audioStore();
        if (!store)
            return;
        QString cart;
        if (const auto item = dragTextTagged(Data, newscore::kNewsItemDragTag)) {
            // Only an audio item brings a cart; stories and bulletins do not.
            if (item->number(QStringLiteral("ItemType")) != newscore::nitAudio)
                return;
            const auto db = newsDB();
            const auto audio = db ? db->GetAudio(item->number(QStringLiteral("Reference"))) : nullptr;
            if (!audio || audio->HDReference().isEmpty())
                return;
            cart = audio->HDReference();
        } else if (const auto dropped = dragTextTagged(Data, newscore::kCartDragTag)) {
            // Read as a number: leading zeros and anything after the digits
            // fall away.
            cart = QString::number(dropped->number(QStringLiteral("Reference")));
        } else {
            return;
        }
        if (!store->IsValidHDReference(cart))
            return;
        FieldTakes(cart);
        Effect = newscore::deCopy;
    });
}

void frmStory::ctlPad_PadOLEDragOver(int, const QMimeData *Data, int &Effect, int, int, float, float, int,
                                     bool &Handled)
{
    Effect = newscore::deNone;
    if (dragTextTagged(Data, newscore::kNewsItemDragTag)) {
        Effect = newscore::deCopy;
        Handled = true;
    }
}

void frmStory::ctlPad_PadOLEDragDrop(int Index, const QMimeData *Data, int &Effect, int, int, float, float,
                                     bool &Handled)
{
    Effect = newscore::deNone;
    const auto item = dragTextTagged(Data, newscore::kNewsItemDragTag);
    // Any other drop is the pad's own.
    if (!item)
        return;
    // Every news item is this window's to place or to refuse.
    Handled = true;
    RunCartHandler("placing dropped carts on the pad", [&] {
        const auto db = newsDB();
        if (!db)
            return;
        const int32_t reference = item->number(QStringLiteral("Reference"));
        int slot = Index;
        switch (item->number(QStringLiteral("ItemType"))) {
        case newscore::nitStory: {
            const auto dropped = db->GetStory(reference);
            if (!dropped)
                return;
            const audiostore::HDItemList *carts = dropped->HDItems();
            for (int i = 1; i <= carts->Count(); ++i) {
                const auto cart = carts->Item(i);
                if (cart && ctlPad->PlaceHDReference(slot, cart->HDReference(), false))
                    Effect = newscore::deCopy;
            }
            ctlPad->Redraw();
            break;
        }
        case newscore::nitAudio: {
            const auto audio = db->GetAudio(reference);
            if (audio && !audio->HDReference().isEmpty() && ctlPad->PlaceHDReference(slot, audio->HDReference(), true))
                Effect = newscore::deCopy;
            break;
        }
        default:
            break;
        }
    });
}

} // namespace desk
