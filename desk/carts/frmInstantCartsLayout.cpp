// The instant-cart window laid out from the pure twips layout.

#include "InstantCartsLayout.h"
#include "frmInstantCarts.h"

#include "frmMain/frmMain.h"

#include "hditem/uHDItem.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace desk {

namespace {

void place(const frmInstantCarts *window, QWidget *control, const instantcartslayout::Rect &r)
{
    control->setGeometry(ql::twips(window, r.left), ql::twips(window, r.top), ql::twips(window, std::max(0, r.width)),
                         ql::twips(window, std::max(0, r.height)));
}

} // namespace

int frmInstantCarts::toTwips(int pixels) const
{
    return int(std::lround(ql::pixelsToTwips(pixels, logicalDpiX())));
}

int frmInstantCarts::toPixels(int twips) const
{
    return ql::twips(this, twips);
}

void frmInstantCarts::Form_Resize()
{
    if (isMinimized())
        return;
    if (const frmMain *main = MainWindow(); main && main->isMinimized())
        return;
    instantcartslayout::Sizes s;
    s.clientWidth = toTwips(width());
    s.clientHeight = toTwips(height());
    s.compact = mbSkinnyMode;
    s.pinned = chkShowSetsLock->isChecked();
    s.showSets = chkShowSets->isChecked();
    const instantcartslayout::Layout l = instantcartslayout::LayOut(s);
    place(this, pnlSets, l.setsPanel);
    place(this, pnlSetTitle, l.setTitle);
    if (mbSkinnyMode) {
        place(this, fraPages, l.pages);
        place(this, optPage[0], l.page[0]);
        place(this, optPage[1], l.page[1]);
    }
    for (size_t i = 0; i < size_t(kCarts); ++i) {
        place(this, hdItem[i], l.buttons[i]);
        place(this, pnlICNumber[i], l.numbers[i]);
        place(this, pnlLength[i], l.lengths[i]);
        if (!mbSkinnyMode)
            hdItem[i]->setVisible(true);
    }
    // The open sets lie over the buttons when not pinned.
    pnlSets->raise();
    pnlSetTitle->raise();
    if (mbSkinnyMode)
        optPage_Click(0);
}

void frmInstantCarts::layOutSetsPanel()
{
    instantcartslayout::PanelSizes s;
    s.panelWidth = toTwips(pnlSets->width());
    s.panelHeight = toTwips(pnlSets->height());
    s.compact = mbSkinnyMode;
    s.showSets = chkShowSets->isChecked();
    const instantcartslayout::PanelLayout l = instantcartslayout::LayOutPanel(s);
    place(this, chkShowSets, l.showSets);
    if (!mbSkinnyMode)
        place(this, chkShowSetsLock, l.pin);
    if (s.showSets) {
        place(this, treeSets, l.tree);
        place(this, picBottomButtons, l.strip);
        const std::array<QPushButton *, 3> buttons{cmdNewICSet, cmdRenameICSet, cmdDeleteICSet};
        for (size_t b = 0; b < buttons.size(); ++b)
            place(this, buttons[b], l.setButtons[b]);
    }
}

void frmInstantCarts::placeLengthLabel(int i, bool held)
{
    const QWidget *button = hdItem[size_t(i - 1)];
    QLabel *label = pnlLength[size_t(i - 1)];
    const int top = button->y() + button->height() - toPixels(60) - label->height() - (held ? toPixels(105) : 0);
    label->move(label->x(), top);
}

} // namespace desk
