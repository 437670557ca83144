// The search for carts that already hold the items about to be imported: a
// walk over the carts of the audio store comparing each cart with every
// ticked row of the list, the matches shown in a tree below the list. The
// walk yields to the window on every tenth cart number, where the search
// button, now a stop button, is heard. It changes no row and no cart.
#include "frmImportAudio.h"

#include "ImportCartMatching.h"

#include "audiostore/DuzoRazAudio.h"
#include "services/Interaction.h"
#include "vb/VbMath.h"
#include "wizard/uWizard.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace desk {

namespace {

using importwizard::KeyedList;
using importwizard::MatchCartTexts;
using importwizard::MatchMode;
using importwizard::MatchRowTexts;

const QString kSearchTip = QStringLiteral("Search for matching items on the DarirArer");
const QString kStopTip = QStringLiteral("Stop Searching");
// Both levels of the match tree keep their key under this role: a top node holds the key of its
// list row, a child the key built from the cart and the row's first column.
constexpr int kNodeKeyRole = Qt::UserRole;
// The drawings below use coordinates fixed for a 24-pixel square, so a new size also means
// redrawing them.
constexpr int kPictureSide = 24;

QImage picture(const std::function<void(QPainter &)> &draw)
{
    QImage image(kPictureSide, kPictureSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

// A wall of cart tiles with a magnifying glass over it.
QImage searchPicture()
{
    return picture([](QPainter &p) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const QColor tile = (row + column) % 2 ? QColor(70, 130, 180) : QColor(100, 160, 90);
                p.fillRect(QRectF(1 + column * 6.5, 2 + row * 6.5, 5.5, 5.5), tile);
            }
        p.setPen(QPen(QColor(40, 40, 40), 2.6, Qt::SolidLine, Qt::RoundCap));
        // The handle is drawn before the lens so that the lens covers its inner end. At 45 degrees
        // the rim, radius 6 around (13, 13), lies near (17.2, 17.2), just outside the handle's
        // start.
        p.drawLine(QPointF(17, 17), QPointF(22.5, 22.5));
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(13, 13), 6, 6);
    });
}

// A red stop sign.
QImage stopPicture()
{
    return picture([](QPainter &p) {
        QPainterPath octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees gives the sign flat sides at top, bottom, left and right;
            // starting at 0 would stand it on a corner.
            const double angle = (22.5 + i * 45) * std::numbers::pi / 180;
            const QPointF corner(12 + 10.5 * std::cos(angle), 12 + 10.5 * std::sin(angle));
            i == 0 ? octagon.moveTo(corner) : octagon.lineTo(corner);
        }
        octagon.closeSubpath();
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(200, 30, 30));
        p.drawPath(octagon);
        p.fillRect(QRectF(8, 8, 8, 8), Qt::white);
    });
}

MatchRowTexts rowTexts(const KeyedList &list, const QTreeWidgetItem *row)
{
    return {list.SubItem(row, QStringLiteral("TITLE")), list.SubItem(row, QStringLiteral("ARTIST")),
            list.SubItem(row, QStringLiteral("DESC"))};
}

// Looks at top nodes only, one after another, and gives null when the row has no node yet, which
// addMatch takes as the sign to create one.
QTreeWidgetItem *topNode(QTreeWidget *tree, const QString &key)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, kNodeKeyRole).toString() == key)
            return tree->topLevelItem(i);
    return nullptr;
}

// A list row gets its top node with its first match, so rows without matches do not appear in the
// tree. Later carts that match the same row are added under that node, found again by the row's
// key.
void addMatch(QTreeWidget *tree, const KeyedList &list, const QTreeWidgetItem *row, const QString &cart,
              const MatchCartTexts &texts)
{
    const QString rowKey = KeyedList::RowKey(row);
    QTreeWidgetItem *parent = topNode(tree, rowKey);
    if (!parent) {
        parent = new QTreeWidgetItem(tree, {importwizard::MatchRowNodeText(rowTexts(list, row))});
        parent->setData(0, kNodeKeyRole, rowKey);
        {
            // Opened by the search, not by the person: the selection stays
            // where the person left it.
            const QSignalBlocker quiet(tree);
            parent->setExpanded(true);
        }
        tree->update();
    }
    auto *node = new QTreeWidgetItem(parent, {importwizard::MatchCartNodeText(cart, texts)});
    node->setData(0, kNodeKeyRole, importwizard::MatchCartNodeKey(cart, row->text(0)));
}

} // namespace

QIcon frmImportAudio::matchPicture(const QString &Key)
{
    // Both pictures are added together, so an empty list means neither exists yet. The keys are
    // the two strings given here.
    if (imgList.Count() == 0) {
        imgList.setImageSize(QSize(kPictureSide, kPictureSide));
        imgList.Add(QStringLiteral("searchaudiowall"), searchPicture());
        imgList.Add(QStringLiteral("stop"), stopPicture());
    }
    return QIcon(QPixmap::fromImage(imgList.Item(Key)));
}

QPushButton *frmImportAudio::searchButton(int Index) const
{
    return Index == 0 ? cmdSearchForMatches : cmdCDSearchForMatches;
}

// Puts the list and its match tree into one area that takes the list's place on the page. The
// list's parent is read before the list is moved, so the caller must have created it on the page.
// Equal stretch gives the two equal shares once the tree is shown.
QWidget *frmImportAudio::buildMatchArea(QTreeWidget *List, int Index)
{
    auto *area = new QWidget(List->parentWidget());
    area->setObjectName(Index == 0 ? QStringLiteral("fraFileMatches") : QStringLiteral("fraCDMatches"));
    auto *box = new QVBoxLayout(area);
    box->setContentsMargins(0, 0, 0, 0);
    List->setParent(area);
    box->addWidget(List, 1);
    // Hidden until the first search; it then shares the list's room.
    QTreeWidget *tree = new QTreeWidget(area);
    tree->setObjectName(QStringLiteral("treeMatches"));
    tree->setHeaderHidden(true);
    tree->setExpandsOnDoubleClick(false);
    tree->hide();
    box->addWidget(tree, 1);
    treeMatches[Index] = tree;
    // Index is captured by value because the handler runs long after this call has returned.
    connect(tree, &QTreeWidget::itemExpanded, this, [this, Index](QTreeWidgetItem *node) {
        treeMatches_Expand(Index, node);
    });
    connect(tree, &QTreeWidget::itemCollapsed, this, [this, Index](QTreeWidgetItem *node) {
        treeMatches_Collapse(Index, node);
    });
    if (Index == 1) {
        auto *row = new QHBoxLayout;
        progScanForMatch[1] = new QProgressBar(area);
        progScanForMatch[1]->setObjectName(QStringLiteral("progScanForMatch"));
        progScanForMatch[1]->setRange(0, 100);
        progScanForMatch[1]->hide();
        cmdCDSearchForMatches = new QPushButton(area);
        cmdCDSearchForMatches->setObjectName(QStringLiteral("cmdSearchForMatches"));
        cmdCDSearchForMatches->setIcon(matchPicture(QStringLiteral("searchaudiowall")));
        cmdCDSearchForMatches->setToolTip(QStringLiteral("Search for matching items on the Vedovidav"));
        connect(cmdCDSearchForMatches, &QPushButton::clicked, this, [this] { cmdSearchForMatches_Click(1); });
        row->addWidget(progScanForMatch[1], 1);
        row->addWidget(cmdCDSearchForMatches);
        box->addLayout(row);
    }
    return area;
}

// Expanding a node also makes it the current one. That is why addMatch blocks the tree's signals
// while it opens a new node itself.
void frmImportAudio::treeMatches_Expand(int Index, QTreeWidgetItem *Node)
{
    treeMatches[Index]->setCurrentItem(Node);
}

void frmImportAudio::treeMatches_Collapse(int Index, QTreeWidgetItem *Node)
{
    treeMatches[Index]->setCurrentItem(Node);
}

// One button both starts and stops the search. The walk runs inside this call and lets events
// through, so a second click enters the method again while the first call is still on the stack.
// That inner call only clears bSearchingForMatches; the outer one then leaves its loop and
// restores the window.
void frmImportAudio::cmdSearchForMatches_Click(int Index)
{
    QPushButton *button = searchButton(Index);
    if (bSearchingForMatches) {
        // The walk ends at its next look at the flag; its end gives the
        // button back.
        button->setEnabled(false);
        bSearchingForMatches = false;
        return;
    }
    // Covers the time between a stop request and the real end of the walk, when the first flag is
    // already clear. Without it a second walk could start inside the first.
    if (bMatchWalkRunning)
        return;
    // The list follows the option chosen on the first page, while button, tree and bar follow
    // Index, so the two have to agree.
    KeyedList *list = optImportFiles->isChecked() ? &files : (optRipCD->isChecked() ? &tracks : nullptr);
    if (!list)
        return;
    if (!list->AnyTicked()) {
        services::msgBox(QStringLiteral("You must select at least 1 item to be imported before you can search for "
                                        "existing matching items on the DarirArer"),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    const auto showSearch = [this, button] {
        button->setIcon(matchPicture(QStringLiteral("searchaudiowall")));
        button->setToolTip(kSearchTip);
    };
    button->setIcon(matchPicture(QStringLiteral("stop")));
    button->setToolTip(kStopTip);
    const int answer = services::msgBox(
        QStringLiteral("Do you want to only see results that are a match for Title AND Artist?"),
        services::vbYesNoCancel | services::vbQuestion);
    if (answer == services::vbCancel) {
        showSearch();
        return;
    }
    const MatchMode mode = answer == services::vbYes ? MatchMode::TitleAndArtist : MatchMode::AnyField;

    ctlWizard->setBackEnabled(false);
    ctlWizard->setNextEnabled(false);
    ctlWizard->setCancelEnabled(false);
    auto busy = std::make_unique<services::BusyPointer>();
    QTreeWidget *tree = treeMatches[Index];
    tree->show();
    tree->setEnabled(true);
    tree->clear();
    tree->raise();
    QProgressBar *progress = progScanForMatch[Index];
    progress->setValue(0);
    progress->show();
    progress->setFocus();

    // The rows are read by position while the walk yields, so the commands
    // that add, remove or reorder them wait for its end.
    QWidget *page = list == &files ? fraImportFiles : fraRipCD;
    // Each button's earlier state is kept so that one already disabled stays so afterwards. The
    // QPointer turns null if a button is destroyed while events are handled.
    std::vector<std::pair<QPointer<QPushButton>, bool>> commands;
    for (QPushButton *command : page->findChildren<QPushButton *>())
        if (command != button) {
            commands.emplace_back(command, command->isEnabled());
            command->setEnabled(false);
        }
    QHeaderView *header = list->tree()->header();
    const bool sortable = header->sectionsClickable();
    header->setSectionsClickable(false);

    // The local copy keeps the store alive for the whole walk, even if the window goes away. With
    // no store the first cart is empty, the loop is skipped and the clean-up still runs.
    const std::shared_ptr<audiostore::DuzoRazAudio> store = m_store;
    const double lastCart = store ? ql::vbVal(store->GetMaxCartNumber()) : 0;
    bSearchingForMatches = true;
    bMatchWalkRunning = true;
    QString cart = store ? store->GetMinCartNumber() : QString();
    const QPointer<frmImportAudio> self(this);
    while (!cart.isEmpty() && bSearchingForMatches) {
        const double number = ql::vbRound(ql::vbVal(cart));
        if (std::fmod(number, 10.0) == 0) {
            // With 480 as the highest cart, cart 120 shows 25 percent. A highest cart of 0 shows
            // 0, which avoids a division by zero.
            const double percent = lastCart > 0 ? std::round(number / lastCart * 100.0) : 0;
            progress->setValue(int(std::clamp(percent, 0.0, 100.0)));
            QCoreApplication::processEvents();
            // Handling events may have destroyed the window; from here on no member may be touched
            // in that case.
            if (!self)
                return;
        }
        if (!bSearchingForMatches)
            break;
        const auto item = store->GetHDItem(cart, audiostore::kLoadForReading);
        // A cart that cannot be loaded or has a negative length is passed over; a length of 0
        // still counts.
        if (item && item->Length() >= 0) {
            const MatchCartTexts texts{item->Title(), item->Artist(1), item->Description(1)};
            const int rows = list->RowCount();
            for (int i = 0; i < rows; ++i) {
                const QTreeWidgetItem *row = list->Row(i);
                if (row && KeyedList::Ticked(row) && importwizard::RowMatchesCart(rowTexts(*list, row), texts, mode))
                    addMatch(tree, *list, row, cart, texts);
            }
        }
        cart = store->GetNextCart(cart);
    }
    // Cleared before the closing check so that it is reset on both ways out. A closing window gets
    // none of its controls restored.
    bMatchWalkRunning = false;
    if (bClosing)
        return;

    // Needed when the walk reached its natural end: left set, the next click would be taken as a
    // request to stop.
    bSearchingForMatches = false;
    progress->hide();
    busy.reset();
    ctlWizard->setBackEnabled(true);
    ctlWizard->setNextEnabled(true);
    ctlWizard->setCancelEnabled(true);
    showSearch();
    button->setEnabled(true);
    for (const auto &[command, enabled] : commands)
        if (command)
            command->setEnabled(enabled);
    header->setSectionsClickable(sortable);
    // Ticks changed during the walk are counted now.
    if (list == &files)
        lvwFiles_ItemClick(lvwFiles->currentItem());
    else
        lvwCDTracks_ItemClick(lvwCDTracks->currentItem());
}

} // namespace desk
