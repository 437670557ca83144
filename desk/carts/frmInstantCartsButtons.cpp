// The instant-cart window's cart buttons: the pressed look, playing or
// cueing on a click, removing a cart from the set, and drag and drop of
// carts between buttons and of carts, stories and audio items from
// elsewhere. Every change of the set is saved and shown again.

#include "frmInstantCarts.h"

#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "hditem/uHDItem.h"
#include "services/Interaction.h"
#include "text/Parameters.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"
#include "widgets/windows/WindowPlacement.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/Players.h"
#include "newscore/controls/DragText.h"
#include "newscore/controls/HandlerError.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

namespace desk {

using namespace InstantCartsFN;

namespace {

// Turns mouse and drag events on the cart buttons into playing, cueing or changing the current
// set. connectButtons ties each button's signals to a handler together with the button's number,
// counted from 1. A change goes through setCart, which alters the set in memory, and then
// saveChange, which stores and redraws it. A move between two buttons takes both ends of the drag:
// the drop fills the target, and the completed drag then empties the source.
constexpr int kRightButton = 2;
constexpr int kCtrl = 2;
constexpr int kPressedShift = 15;

// The first word of a drag text.
QString firstWord(const QString &text)
{
    int start = 1;
    return ql::globalUtility().GetToken(text, start, QStringLiteral(" "));
}

// Callers take a result of 0 or less to mean that there is no usable reference.
int32_t numberOf(const QString &text)
{
    return int32_t(ql::vbVal(text.trimmed()));
}

} // namespace

// To be called once, after the buttons exist. A second call would connect every lambda again, and
// one click would then play or remove twice.
void frmInstantCarts::connectButtons()
{
    for (int n = 1; n <= kCarts; ++n) {
        controls::uHDItem *button = hdItem[size_t(n - 1)];
        // Only the cart's reference is put in here. hdItem_DragStart adds what identifies the
        // button and the audio base.
        button->setDragTextMaker([](const QString &cart) {
            newscore::CartDragText text;
            text.Reference = cart;
            return text.text();
        });
        connect(button, &controls::uHDItem::Activated, this, [this, n] { hdItem_Click(n); });
        connect(button, &controls::uHDItem::MouseDown, this,
                [this, n](int pressed, int shift, float, float) { hdItem_MouseDown(n, pressed, shift); });
        connect(button, &controls::uHDItem::MouseUp, this,
                [this, n](int released, int shift, float, float) { hdItem_MouseUp(n, released, shift); });
        connect(button, &controls::uHDItem::RemoveRequest, this, [this, n] { RemoveCart(n); });
        connect(button, &controls::uHDItem::DragStart, this, [this, n](QString &text) { hdItem_DragStart(n, text); });
        connect(button, &controls::uHDItem::DragOver, this,
                [this, n](const QMimeData *data, int &effect, int, int shift, float, float, int) {
                    hdItem_DragOver(n, data, effect, shift);
                });
        connect(button, &controls::uHDItem::DragDrop, this,
                [this, n](const QMimeData *data, int &effect, int, int shift, float, float) {
                    hdItem_DragDrop(n, data, effect, shift);
                });
        connect(button, &controls::uHDItem::DragCompleted, this,
                [this, n](int effect) { hdItem_DragCompleted(n, effect); });
        // A QLabel has no clicked signal, so clicks on the number labels are caught through the
        // event filter.
        pnlICNumber[size_t(n - 1)]->installEventFilter(this);
    }
}

// Closes the list of sets once the user turns to the buttons, unless the lock box keeps it open.
void frmInstantCarts::hdItem_Click(int Index)
{
    if (chkShowSets->isChecked() && !chkShowSetsLock->isChecked())
        chkShowSets->setChecked(false);
}

// Moves the button and its two labels together by a small step, right and down when pressed and
// back when released. The Tag property remembers the state of each control, so a repeated call
// does not shift it further, and a release without a press does nothing.
void frmInstantCarts::setPressedLook(int Index, bool pressed)
{
    const int shift = ql::twips(this, kPressedShift);
    for (QWidget *control : {static_cast<QWidget *>(hdItem[size_t(Index - 1)]),
                             static_cast<QWidget *>(pnlICNumber[size_t(Index - 1)]),
                             static_cast<QWidget *>(pnlLength[size_t(Index - 1)])}) {
        const bool isPressed = control->property("Tag").toString() == QLatin1String("1");
        if (pressed == isPressed)
            continue;
        control->move(control->pos() + (pressed ? QPoint(shift, shift) : QPoint(-shift, -shift)));
        control->setProperty("Tag", pressed ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void frmInstantCarts::hdItem_MouseDown(int Index, int Button, int Shift)
{
    // Any press counts as the button's plain activation.
    hdItem_Click(Index);
    // An empty button does not react to being pressed.
    if (hdItem[size_t(Index - 1)]->HDItem())
        setPressedLook(Index, true);
}

// Playing starts when the button is released, not when it is pressed, which leaves room for a drag
// to begin. The right button cues the cart and the others play it.
void frmInstantCarts::hdItem_MouseUp(int Index, int Button, int Shift)
{
    if (!hdItem[size_t(Index - 1)]->HDItem())
        return;
    // The look is restored first, because RemoveCart opens a message box and would leave the
    // button looking pressed meanwhile.
    setPressedLook(Index, false);
    if (mbRemoveMode) {
        RemoveCart(Index);
        return;
    }
    bool cueOnly = Button == kRightButton;
    int16_t source = audiostore::psMouse;
    PlayInstantCart(int16_t(Index), cueOnly, source);
}

// Without permission nothing is stored, but the display still follows the set in memory. Callers
// therefore check the permission before they call setCart.
void frmInstantCarts::saveChange()
{
    if (CanEditICSet(CurrentICSet()))
        SaveICSet(CurrentICSet());
    UpdateDisplay();
}

// Changes memory only, so saveChange has to follow. An empty reference clears the button. Index
// must lie between 1 and kCarts, as it is not checked here.
void frmInstantCarts::setCart(int Index, const QString &reference)
{
    CurrentICSet().Record.Carts[size_t(Index - 1)] = reference;
}

void frmInstantCarts::RemoveCart(int Index)
{
    if (Index < 1 || Index > kCarts)
        return;
    // Permission is tested before the question, so nobody confirms a removal that is then refused.
    if (!CanEditICSet(CurrentICSet())) {
        services::msgBox(QStringLiteral("You do not have the correct permissions to edit this Instant Carts Set"),
                         services::vbExclamation);
        return;
    }
    if (services::msgBox(QStringLiteral("Are you sure you want to remove this Instant Cart from this Set?"),
                         services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
        return;
    setCart(Index, QString());
    saveChange();
}

// Adds the values the drop side needs to tell a move from a copy and to recognise the button the
// drag came from.
void frmInstantCarts::hdItem_DragStart(int Index, QString &DragText)
{
    const ql::GlobalUtility &pairs = ql::globalUtility();
    DragText = pairs.AppendPair(DragText, QStringLiteral("InstantCartIndex"), QString::number(Index));
    DragText = pairs.AppendPair(DragText, QStringLiteral("RandomAudioBaseReference"), QString::number(mlRandomAudioBase));
    const ICSetEntry &current = CurrentICSet();
    // This is the same running number that UpdateDisplay uses to find the group: button 3 of set 1
    // gives 3.
    if (current.ICType == ICTypeNetwork)
        DragText = pairs.AppendPair(DragText, QStringLiteral("SplitCartGroupReference"),
                                    QString::number((current.Reference - 1) * kCarts + Index));
    // The release that ends a drag need not reach this button, so the pressed look is undone now.
    setPressedLook(Index, false);
}

void frmInstantCarts::hdItem_DragOver(int Index, const QMimeData *Data, int &Effect, int Shift)
{
    // Refusal is the starting point, and every early return below keeps it.
    Effect = newscore::deNone;
    const std::optional<QString> text = newscore::dragTextOf(Data);
    if (!text)
        return;
    const QString word = firstWord(*text);
    if (word == newscore::kCartDragTag) {
        if (numberOf(qlGeneral::ExtractParameter(*text, QStringLiteral("Reference"))) <= 0)
            return;
        // A cart from another audio base can only be copied. Within the same base it is moved,
        // unless Ctrl is held. Ctrl is one bit of Shift, so it is also found when further keys are
        // down: 3 & 2 gives 2.
        if (numberOf(qlGeneral::ExtractParameter(*text, QStringLiteral("RandomAudioBaseReference"))) != mlRandomAudioBase)
            Effect = newscore::deCopy;
        else
            Effect = (Shift & kCtrl) ? newscore::deCopy : newscore::deMove;
    } else if (word == newscore::kNewsItemDragTag) {
        Effect = newscore::deCopy;
    }
}

// Repeats the checks of the drag over and also tests the permission. Effect tells the source what
// happened, and on deMove hdItem_DragCompleted empties the source button.
void frmInstantCarts::hdItem_DragDrop(int Index, const QMimeData *Data, int &Effect, int Shift)
{
    Effect = newscore::deNone;
    if (!CanEditICSet(CurrentICSet()))
        return;
    const std::optional<QString> text = newscore::dragTextOf(Data);
    if (!text)
        return;
    const QString word = firstWord(*text);
    if (word == newscore::kCartDragTag) {
        const QString reference = qlGeneral::ExtractParameter(*text, QStringLiteral("Reference")).trimmed();
        const auto &store = programObjects().DuzoRazAudio;
        // The drag over already refuses a reference that is no cart number;
        // the store would give an item for it all the same.
        if (numberOf(reference) <= 0 || !store || !store->GetHDItem(reference))
            return;
        if (numberOf(qlGeneral::ExtractParameter(*text, QStringLiteral("RandomAudioBaseReference"))) != mlRandomAudioBase) {
            Effect = newscore::deCopy;
        } else if (numberOf(qlGeneral::ExtractParameter(*text, QStringLiteral("InstantCartIndex"))) != Index) {
            Effect = (Shift & kCtrl) ? newscore::deCopy : newscore::deMove;
        } else {
            // Effect must still be deNone here. Reporting a move onto the same button would make
            // the completed drag clear the cart that was just dropped.
            return; // dropped on its own button
        }
        // The cart that was on the target button is replaced, not swapped with the dropped one.
        setCart(Index, reference);
        saveChange();
        return;
    }
    if (word != newscore::kNewsItemDragTag)
        return;
    Effect = newscore::deCopy;
    const std::shared_ptr<newscore::cNewsDB> db = newsProgram().NewsDB;
    if (!db)
        return;
    bool whole = false;
    const double value = ql::vbVal(qlGeneral::ExtractParameter(*text, QStringLiteral("Reference")).trimmed());
    // Only positive whole numbers pass: 12 is accepted, while 0 and 12.5 are refused.
    whole = value > 0 && value == double(int32_t(value));
    if (!whole)
        return;
    const int32_t reference = int32_t(value);
    const int32_t type =
        numberOf(qlGeneral::ExtractParameterEx(*text, QStringLiteral("ItemType"), QStringLiteral("="), true,
                                               QStringLiteral(" "), false));
    QString cart;
    // An error while reading the database is reported by the wrapper, which then returns false,
    // and the drop counts as refused.
    const bool read = newscore::runReporting(QStringLiteral("reading the dropped item's cart"), [&] {
        // A story supplies the first cart in its list, counted from 1, and an audio item supplies
        // its own. An item without a cart leaves the button as it was.
        if (type == newscore::nitStory) {
            if (const auto story = db->GetStory(reference))
                if (const audiostore::HDItemList *carts = story->HDItems(); carts && carts->Count() > 0)
                    if (const auto first = carts->Item(1))
                        cart = first->HDReference();
        } else if (type == newscore::nitAudio) {
            if (const auto audio = db->GetAudio(reference))
                cart = audio->HDReference();
        }
    });
    if (!read)
        Effect = newscore::deNone;
    if (!read || cart.isEmpty())
        return;
    setCart(Index, cart);
    saveChange();
}

void frmInstantCarts::hdItem_DragCompleted(int Index, int Effect)
{
    // Runs for the button the drag started from. After a copy or a refused drop its cart has to
    // stay.
    if (!CanEditICSet(CurrentICSet()) || Effect != newscore::deMove)
        return;
    setCart(Index, QString());
    saveChange();
}

// Works whether or not remove mode is on. RemoveCart does its own permission check and asks first.
void frmInstantCarts::pnlICNumber_Click(int Index)
{
    RemoveCart(Index);
}

} // namespace desk
