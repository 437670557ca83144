#include "frmPad.h"

#include "AudioManipulation_FN.h"
#include "dispatch/Desk4_FN.h"
#include "dispatch/ItemWindows.h"
#include "frmMain/frmMain.h"
#include "interfaces/IfrmAudioBrowser.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "directory/DirectoryUser.h"
#include "graphics/ColourRenderer.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/controls/DragText.h"
#include "newscore/controls/HandlerError.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "pad/uPad.h"
#include "vb/VirtualKeys.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

namespace desk {

namespace {

// The pad's margin in twips on every side.
constexpr int kMargin = 60;

// The news item a drag carries, when its first word is the news item tag.
std::optional<newscore::DragTextReader> newsItemOf(const QMimeData *data)
{
    const std::optional<QString> text = newscore::dragTextOf(data);
    if (!text)
        return std::nullopt;
    newscore::DragTextReader reader(*text);
    if (reader.tag().compare(newscore::kNewsItemDragTag, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return reader;
}

// A cart's drag text, for the pad's own drops.
QString cartOf(const QMimeData *data)
{
    const std::optional<QString> text = newscore::dragTextOf(data);
    if (!text)
        return {};
    newscore::DragTextReader reader(*text);
    if (reader.tag().compare(newscore::kCartDragTag, Qt::CaseInsensitive) != 0)
        return {};
    return reader.valueEx(QStringLiteral("Reference")).trimmed();
}

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

frmPad::frmPad(QWidget *owner)
    : QWidget(owner, Qt::Window), Form(static_cast<QWidget &>(*this)), ctlPad(new controls::uPad(this))
{
    setObjectName(QStringLiteral("frmPad"));
    setWindowTitle(QStringLiteral("Pad"));
    ctlPad->setObjectName(QStringLiteral("ctlPad"));
    setMinimumSize(ql::twips(this, 3480), ql::twips(this, 3675));
    setMaximumSize(ql::twips(this, 4575), ql::twips(this, 20000));

    // Loading.
    if (frmMain *main = MainWindow())
        if (const auto renderer = main->GraphicsRenderer()) {
            QPalette colours = palette();
            colours.setColor(QPalette::Window, renderer->BackColour());
            setPalette(colours);
            setAutoFillBackground(true);
        }
    resize(minimumWidth(), std::max(height(), minimumHeight()));
    ctlPad->setDuzoRazAudio(programObjects().DuzoRazAudio);
    ctlPad->setPlayers(AudioPlayer_FN::Players().get());
    if (programObjects().Directory)
        if (const auto user = loggedOnUser())
            ctlPad->setDirectoryUser(user->Name());
    ctlPad->setCartReader(cartOf);

    connect(ctlPad, &controls::uPad::BrowseForCart, this, &frmPad::ctlPad_BrowseForCart);
    connect(ctlPad, &controls::uPad::PadOLEDragOver, this, &frmPad::ctlPad_OLEDragOver);
    connect(ctlPad, &controls::uPad::PadOLEDragDrop, this, &frmPad::ctlPad_OLEDragDrop);
}

frmPad::~frmPad() = default;

void frmPad::ctlPad_BrowseForCart(QString &Cart)
{
    const QList<Form *> browsers = ItemWindows::OfKind<IfrmAudioBrowser>();
    if (browsers.isEmpty())
        return;
    Form *form = browsers.first();
    auto &browser = dynamic_cast<IfrmAudioBrowser &>(*form);
    browser.setHDReference(Cart.isEmpty() ? AudioManipulation_FN::FindNextFreePersonalCart() : Cart);
    browser.setCurrentUser(loggedOnUser());
    const QPointer<frmPad> self(this);
    const QPointer<QWidget> window(&form->window());
    setEnabled(false);
    browser.setChoosing(true);
    browser.Show();
    while (window && browser.Visible())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (window && Forms::All().contains(form))
        browser.setChoosing(false);
    if (!self)
        return;
    setEnabled(true);
    activateWindow();
    ctlPad->setFocus();
    if (!window || !Forms::All().contains(form) || browser.Cancelled())
        return;
    const QString chosen = browser.HDReference();
    if (AudioManipulation_FN::CanEditCart(chosen, true))
        Cart = chosen;
}

void frmPad::ctlPad_OLEDragOver(int, const QMimeData *Data, int &Effect, int, int, float, float, int,
                                bool &Handled)
{
    Effect = newscore::deNone;
    if (newsItemOf(Data)) {
        // Any news item looks welcome; what it gives is known at the drop.
        Effect = newscore::deCopy;
        Handled = true;
    }
}

void frmPad::ctlPad_OLEDragDrop(int Position, const QMimeData *Data, int &Effect, int, int, float, float,
                                bool &Handled)
{
    Effect = newscore::deNone;
    const auto item = newsItemOf(Data);
    if (!item)
        return;
    Handled = true;
    const std::shared_ptr<newscore::cNewsDB> db = newsProgram().NewsDB;
    if (!db)
        return;
    const int32_t reference = item->number(QStringLiteral("Reference"));
    newscore::runReporting(QStringLiteral("adding the dropped item's audio to the pad"),
                           [&] { dropItem(*db, Position, reference, item->number(QStringLiteral("ItemType")), Effect); });
}

void frmPad::dropItem(newscore::cNewsDB &db, int Position, int32_t reference, int32_t itemType, int &Effect)
{
    switch (itemType) {
    case newscore::nitStory: {
        const auto story = db.GetStory(reference);
        if (!story)
            return;
        const audiostore::HDItemList *carts = story->HDItems();
        for (int i = 1; carts && i <= carts->Count(); ++i)
            if (const auto cart = carts->Item(i); cart && ctlPad->AddHDReference(Position, cart->HDReference(), false))
                Effect = newscore::deCopy;
        ctlPad->Refresh();
        break;
    }
    case newscore::nitAudio: {
        const auto audio = db.GetAudio(reference);
        if (audio && !audio->HDReference().isEmpty() && ctlPad->AddHDReference(Position, audio->HDReference(), true))
            Effect = newscore::deCopy;
        break;
    }
    default:
        break;
    }
}

void frmPad::keyPressEvent(QKeyEvent *event)
{
    int16_t keyCode = int16_t(ql::qtKeyToVirtualKey(event->key(), event->modifiers()));
    if (keyCode != 0)
        keyCode = Desk4_FN::ProcessGlobalKey(keyCode, shiftOf(event->modifiers()), QString(), true, false);
    if (keyCode == 0)
        return;
    QWidget::keyPressEvent(event);
}

void frmPad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    const int margin = ql::twips(this, kMargin);
    ctlPad->setGeometry(margin, margin, width() - 2 * margin, height() - 2 * margin);
}

} // namespace desk
