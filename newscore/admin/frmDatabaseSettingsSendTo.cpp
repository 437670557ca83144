// The send-to locations of the database settings dialog: a working list the
// dialog's save stores as a whole, shown in lvwSendTo, added to, edited in
// frmSendToDetails and deleted from.

#include "frmDatabaseSettings.h"

#include "frmSendToDetails.h"

#include "widgets/lists/ListControls.h"
#include "services/Interaction.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "widgets/windows/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace newscore::admin {

namespace {

// Ties one column of lvwSendTo to its caption and its design width in twips. The order of the
// table is the order of the columns, so the texts given to a row in UpdateSendToLocations have to
// follow it.
struct SendToColumn {
    const char *key;
    const char *caption;
    int twips;
};

// buildSendToFrame takes the captions and first widths from here, and UpdateSendToLocations uses
// the widths again as lower limits.
const SendToColumn kColumns[] = {{"DESCRIPTION", "Description", 1800},
                                 {"ITEMS", "Items", 800},
                                 {"FILETYPE", "FileType", 1200},
                                 {"FORMAT", "Format", 1500},
                                 {"PATH", "Path", 1000}};
// Index of the last entry of kColumns, counted from 0: five columns give 4. It has to move with
// the table when a column is added or removed.
constexpr int kPathColumn = 4;

} // namespace

// Hands back the frame without a parent, so the caller has to place it in a layout or give it one.
// The rows come later, from UpdateSendToLocations.
QGroupBox *frmDatabaseSettings::buildSendToFrame()
{
    fraSendTo = new QGroupBox(tr("Send To Locations:"));
    fraSendTo->setObjectName(QStringLiteral("fraSendTo"));
    lvwSendTo = new QTreeWidget(fraSendTo);
    lvwSendTo->setObjectName(QStringLiteral("lvwSendTo"));
    lvwSendTo->setRootIsDecorated(false);
    lvwSendTo->setSelectionMode(QAbstractItemView::SingleSelection);
    // The edit and delete handlers use a row's position as an index into m_sendTo; sorted rows
    // would lead them to a different location than the selected one.
    lvwSendTo->setSortingEnabled(false);
    lvwSendTo->setAllColumnsShowFocus(true);
    QStringList captions;
    for (const SendToColumn &column : kColumns)
        captions << tr(column.caption);
    lvwSendTo->setHeaderLabels(captions);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        lvwSendTo->setColumnWidth(i, ql::twips(this, kColumns[i].twips));
    lvwSendTo->header()->setStretchLastSection(true);

    const auto button = [&](const char *name, QStyle::StandardPixmap picture, const QString &tip) {
        auto *b = new QToolButton(fraSendTo);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(picture));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    cmdAddSendTo = button("cmdAddSendTo", QStyle::SP_FileDialogNewFolder, tr("Add Send-To Location"));
    cmdEditSendTo = button("cmdEditSendTo", QStyle::SP_FileDialogDetailedView, tr("Send-To Location Details"));
    cmdDeleteSendTo = button("cmdDeleteSendTo", QStyle::SP_TrashIcon, tr("Delete Send-To Location"));
    connect(cmdAddSendTo, &QToolButton::clicked, this, &frmDatabaseSettings::cmdAddSendTo_Click);
    connect(cmdEditSendTo, &QToolButton::clicked, this, &frmDatabaseSettings::cmdEditSendTo_Click);
    connect(cmdDeleteSendTo, &QToolButton::clicked, this, &frmDatabaseSettings::cmdDeleteSendTo_Click);
    // A double click takes the same path as the edit button; Qt drops the item and column that the
    // slot does not take.
    connect(lvwSendTo, &QTreeWidget::itemDoubleClicked, this, &frmDatabaseSettings::cmdEditSendTo_Click);
    connect(lvwSendTo, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        cmdEditSendTo->setEnabled(item != nullptr);
        cmdDeleteSendTo->setEnabled(item != nullptr);
    });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdAddSendTo);
    buttons->addWidget(cmdEditSendTo);
    buttons->addWidget(cmdDeleteSendTo);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(fraSendTo);
    layout->addWidget(lvwSendTo, 1);
    layout->addLayout(buttons);
    return fraSendTo;
}

// Rebuilds the rows in the order of m_sendTo. clear() destroys the old items, so a row pointer
// taken before this call must not be used after it; the edit handler keeps the index instead.
void frmDatabaseSettings::UpdateSendToLocations()
{
    lvwSendTo->clear();
    for (const std::shared_ptr<cSendTo> &location : m_sendTo) {
        if (!location)
            continue;
        QString format;
        // The stored format string is turned into a readable description just for audio items sent
        // as audio files; for other combinations the Format column stays empty.
        if (location->ItemType() == nitAudio && location->FileType() == sftAudioFile) {
            audiofile::AudioFormat shown;
            shown.setFormatString(location->FormatString());
            format = shown.Description();
        }
        auto *row = new QTreeWidgetItem(lvwSendTo, {location->Description(), location->ItemTypeDescription(),
                                                    location->FileTypeDescription(), format, location->Filepath()});
        row->setData(0, Qt::UserRole, QStringLiteral("DESCRIPTION"));
    }
    // Columns as wide as their texts need, at least their design widths;
    // the path column takes what the others leave.
    for (int i = 1; i < kPathColumn; ++i) {
        // Covers columns 1 to 3; column 0 keeps the width it has.
        lvwSendTo->resizeColumnToContents(i);
        lvwSendTo->setColumnWidth(i, qMax(lvwSendTo->columnWidth(i), ql::twips(this, kColumns[i].twips)));
    }
    // The rest can be small or even negative when the other columns fill the view; qMax then holds
    // the path column at its 1000 twips.
    const int rest = lvwSendTo->viewport()->width() - qlGeneral::SumColumnWidths(lvwSendTo, kPathColumn + 1);
    lvwSendTo->setColumnWidth(kPathColumn, qMax(rest, ql::twips(this, kColumns[kPathColumn].twips)));
}

// The new location joins m_sendTo after the details are accepted, so a cancelled dialog leaves the
// list as it was and the object is freed with its last pointer.
void frmDatabaseSettings::cmdAddSendTo_Click()
{
    auto location = std::make_shared<cSendTo>();
    location->setItemType(nitAudio);
    location->setFileType(sftAudioFile);
    frmSendToDetails details(this);
    if (!details.DisplaySendTo(location.get()))
        return;
    m_sendTo.append(location);
    UpdateSendToLocations();
    // The location was appended, so its row is the last one.
    if (QTreeWidgetItem *last = lvwSendTo->topLevelItem(lvwSendTo->topLevelItemCount() - 1)) {
        lvwSendTo->setCurrentItem(last);
        lvwSendTo->scrollToItem(last);
    }
}

void frmDatabaseSettings::cmdEditSendTo_Click()
{
    QTreeWidgetItem *selected = lvwSendTo->currentItem();
    // In Qt the current item can be unselected, for example after a Ctrl+click on it, so both are
    // tested.
    if (!selected || !selected->isSelected())
        return;
    const int index = lvwSendTo->indexOfTopLevelItem(selected);
    if (index < 0 || index >= m_sendTo.size())
        return;
    frmSendToDetails details(this);
    // The dialog works on the object held by m_sendTo itself, so after an accepted edit there is
    // nothing to copy back, just rows to redraw.
    if (!details.DisplaySendTo(m_sendTo[index].get()))
        return;
    UpdateSendToLocations();
    if (QTreeWidgetItem *row = lvwSendTo->topLevelItem(index)) {
        lvwSendTo->setCurrentItem(row);
        lvwSendTo->scrollToItem(row);
    }
}

void frmDatabaseSettings::cmdDeleteSendTo_Click()
{
    QTreeWidgetItem *selected = lvwSendTo->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const int index = lvwSendTo->indexOfTopLevelItem(selected);
    if (index < 0 || index >= m_sendTo.size())
        return;
    // The second button, No, is the default, so pressing Enter at once keeps the location.
    if (services::msgBox(tr("Are you sure you want to delete this Send-To Location?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2,
                         ql::globalUtility().ApplicationTitle()) != services::vbYes)
        return;
    m_sendTo.removeAt(index);
    UpdateSendToLocations();
}

} // namespace newscore::admin
