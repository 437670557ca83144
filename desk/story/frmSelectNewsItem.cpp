/*
 * Runs a modal picker that returns the reference of one chosen news item, or 0. SelectNewsItem
 * builds the window, narrows the list to the requested kind, blocks in ShowModal and then reads
 * the answer from the cancel flag and the list's selection. OK, Cancel, Esc, the close box and
 * opening an item all end in one of the two button handlers, which set that flag and hide the
 * dialog without unloading it. The list must therefore survive until the selection has been read;
 * only then is it detached from the database and the window unloaded.
 */
#include "frmSelectNewsItem.h"

#include "forms/ModalShow.h"
#include "startup/NewsProgram.h"

#include "vb/Twips.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include "newscore/controls/PropertyBag.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

namespace desk {

namespace {

// Gaps of the layout, in twips.
constexpr int kEdge = 120;
constexpr int kRightEdge = 180;
constexpr int kButtonGap = 60;

// The list as the window was designed: audio items only, a preview, no
// new-item buttons, refreshed every minute.
newscore::PropertyBag designValues()
{
    newscore::PropertyBag bag;
    // No value is written for audio here; SelectNewsItem sets all three kinds itself after
    // construction, overriding these.
    bag.WriteProperty(QStringLiteral("DisplayStories"), false);
    bag.WriteProperty(QStringLiteral("DisplayBulletins"), false);
    bag.WriteProperty(QStringLiteral("AutoUpdateInterval"), 60);
    bag.WriteProperty(QStringLiteral("DisplayPreview"), true);
    bag.WriteProperty(QStringLiteral("DisplayNewItemButton"), false);
    bag.WriteProperty(QStringLiteral("BrowserMode"), true);
    return bag;
}

} // namespace

// Works back from the bottom right corner: Cancel first, OK to its left, and the list in what
// remains above. For 9000 x 7000 with the default buttons, Cancel lands at 7605, 6505, OK at 6330,
// 6505, and the list gets 8760 x 6325.
frmSelectNewsItem::Layout frmSelectNewsItem::LayOut(int W, int H, int buttonWidth, int buttonHeight)
{
    Layout layout;
    layout.cmdCancel = {W - kRightEdge - buttonWidth, H - kEdge - buttonHeight, buttonWidth, buttonHeight};
    layout.cmdOK = {layout.cmdCancel.left - kButtonGap - buttonWidth, layout.cmdCancel.top, buttonWidth,
                    buttonHeight};
    // Only the list is clamped. At H = 500 Cancel's top is 5, so the height would be -175 and
    // becomes 0.
    layout.ctlItems = {kEdge, kEdge, std::max(0, W - 2 * kEdge),
                       std::max(0, layout.cmdCancel.top - kButtonGap - kEdge)};
    return layout;
}

frmSelectNewsItem::frmSelectNewsItem(QWidget *owner) : QDialog(owner), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmSelectNewsItem"));
    setWindowTitle(QStringLiteral("Select News Item"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(ql::twips(this, kMinimumWidth), ql::twips(this, kMinimumHeight));
    resize(ql::twips(this, 9000), ql::twips(this, 7000));

    ctlItems = new newscore::uStoryList(this);
    ctlItems->setObjectName(QStringLiteral("ctlItems"));
    ctlItems->ReadProperties(designValues());
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Keeps Enter pressed elsewhere in the dialog from triggering this button.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmSelectNewsItem::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectNewsItem::cmdCancel_Click);
    connect(ctlItems, &newscore::uStoryList::OpenItem, this, &frmSelectNewsItem::ctlItems_OpenItem);
    // Needs all three controls to exist, since the layout uses their pointers unchecked.
    Form_Resize();
}

frmSelectNewsItem::~frmSelectNewsItem() = default;

int32_t frmSelectNewsItem::SelectNewsItem(int32_t NewsItemType, int16_t InitialCategory)
{
    // The guarded pointer turns null if the window is destroyed while the modal loop runs, which
    // then counts as no choice.
    QPointer<frmSelectNewsItem> window = new frmSelectNewsItem(ql::mainForm());
    window->m_cancelled = false;
    newscore::uStoryList &list = *window->ctlItems;
    list.setBrowserMode(true);
    list.setDisplayStories(NewsItemType == newscore::nitStory);
    list.setDisplayAudio(NewsItemType == newscore::nitAudio);
    list.setDisplayBulletins(NewsItemType == newscore::nitBulletin);
    list.setNewsDatabase(newsProgram().NewsDB.get());
    list.SetCategory(static_cast<newscore::enNewsItemType>(NewsItemType), InitialCategory, true);

    window->setWindowModality(Qt::ApplicationModal);
    ShowModal(*window);
    if (!window)
        return 0;
    // Read before the database is detached, as the selection belongs to the list.
    const int32_t chosen = window->m_cancelled ? 0 : window->ctlItems->SelectedReference();
    // Nothing reaches a list that is going.
    window->ctlItems->setNewsDatabase(nullptr);
    // This unload mode passes Form_QueryUnload, which holds back only the close box.
    window->Unload(vbFormCode);
    return chosen;
}

void frmSelectNewsItem::cmdOK_Click()
{
    // Reference 0 means no selection, so the window stays open and 0 remains free to mean
    // cancelled.
    if (ctlItems->SelectedReference() == 0) {
        services::msgBox(QStringLiteral("You must select an Item!"), services::vbExclamation | services::vbOKOnly);
        return;
    }
    m_cancelled = false;
    accept();
}

void frmSelectNewsItem::cmdCancel_Click()
{
    m_cancelled = true;
    // Calls the base class by name; the override would call this handler again without end.
    QDialog::reject();
}

void frmSelectNewsItem::reject()
{
    cmdCancel_Click();
}

void frmSelectNewsItem::ctlItems_OpenItem(std::shared_ptr<newscore::iNewsItem> &Item)
{
    // The item only serves as a signal: the result still comes from the list's selection.
    if (Item)
        cmdOK_Click();
}

void frmSelectNewsItem::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // The close box hides the window as Cancel does; the caller unloads it.
    if (UnloadMode == vbFormControlMenu) {
        Cancel = true;
        cmdCancel_Click();
    }
}

void frmSelectNewsItem::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmSelectNewsItem::Form_Resize()
{
    const double dpi = logicalDpiX();
    // Layout is computed in twips and converted back to pixels when placing; at 96 dpi, 600 pixels
    // are 9000 twips.
    const Layout layout = LayOut(int(ql::pixelsToTwips(width(), dpi)), int(ql::pixelsToTwips(height(), dpi)));
    const auto place = [this](QWidget *control, const Rect &r) {
        control->setGeometry(ql::twips(this, r.left), ql::twips(this, r.top), ql::twips(this, r.width),
                             ql::twips(this, r.height));
    };
    place(cmdCancel, layout.cmdCancel);
    place(cmdOK, layout.cmdOK);
    place(ctlItems, layout.ctlItems);
}

} // namespace desk
