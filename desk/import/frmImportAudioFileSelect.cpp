// The file list's sorting and selection: the column sort, the click handler
// that keeps the counts, buttons and caption in step, and the "&Select"
// menu with the file page's Ctrl keys.
#include "frmImportAudio.h"

#include "ImportFileRow.h"
#include "ImportFileSelection.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "services/Interaction.h"
#include "vb/VbMath.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace desk {

namespace {

using importwizard::KeyedList;

const QString kCutId = QStringLiteral("CUTID");

} // namespace

void frmImportAudio::buildSelectMenu()
{
    mnuSelect = new QMenu(QStringLiteral("&Select"), this);
    mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, const char *shortcut,
                             void (frmImportAudio::*handler)()) {
        QAction *action = menu->addAction(caption, QKeySequence(QString::fromLatin1(shortcut)), this, handler);
        action->setObjectName(QString::fromLatin1(name));
        // The keys are the page's own (FilePageKey); the menu only shows them.
        action->setShortcutContext(Qt::WidgetShortcut);
    };
    item(mnuSelect, "mnuSelectAll", QStringLiteral("Select &All"), "Ctrl+A", &frmImportAudio::mnuSelectAll_Click);
    item(mnuSelect, "mnuSelectInvert", QStringLiteral("&Invert Selection"), "Ctrl+I",
         &frmImportAudio::mnuSelectInvert_Click);
    mnuSelect->addSeparator()->setObjectName(QStringLiteral("mnuSelectAllSep"));
    item(mnuSelect, "mnuSelectCutID", QStringLiteral("Select Items that &have a 'Cut ID'"), "Ctrl+H",
         &frmImportAudio::mnuSelectCutID_Click);
    mnuSelect->addSeparator()->setObjectName(QStringLiteral("mnuSelectSameCutSep"));
    item(mnuSelect, "mnuSelectSameCutID", QStringLiteral("&Select Items with Duplicate 'Cut ID'"), "Ctrl+J",
         &frmImportAudio::mnuSelectSameCutID_Click);
    item(mnuSelect, "mnuSelectSameCutIDNewest",
         QStringLiteral("S&elect Items with Duplicate 'Cut ID' - Newest Duplicate"), "Ctrl+K",
         &frmImportAudio::mnuSelectSameCutIDNewest_Click);
    item(mnuSelect, "mnuSelectSameCutIDOldest",
         QStringLiteral("Se&lect Items with Duplicate 'Cut ID' - Oldest Duplicate"), "Ctrl+L",
         &frmImportAudio::mnuSelectSameCutIDOldest_Click);
    mnuSelect->addSeparator()->setObjectName(QStringLiteral("mnuSelectNumericCutIDSep"));
    QMenu *carts = mnuSelect->addMenu(QStringLiteral("Select Items with a 'Cut ID' that is a valid Cart &Number"));
    carts->setObjectName(QStringLiteral("mnuSelectAllValidCutID"));
    item(carts, "mnuSelectNumericCutID", QStringLiteral("Select All &Items with a 'Cut ID' that is a Cart Number"),
         "Ctrl+N", &frmImportAudio::mnuSelectNumericCutID_Click);
    item(carts, "mnuSelectNumericCutIDExistingCarts", QStringLiteral("Where that Cart is already in &use"), "Ctrl+U",
         &frmImportAudio::mnuSelectNumericCutIDExistingCarts_Click);
    item(carts, "mnuSelectNumericCutIDOlderCarts", QStringLiteral("Where the file is older than the existing Cart"),
         "Ctrl+O", &frmImportAudio::mnuSelectNumericCutIDOlderCarts_Click);
}

bool frmImportAudio::FilePageKey(int KeyCode)
{
    // The selection commands reorder the rows a search for matches reads.
    if (bMatchWalkRunning)
        return false;
    switch (KeyCode) {
    case 'A': mnuSelectAll_Click(); break;
    case 'H': mnuSelectCutID_Click(); break;
    case 'I': mnuSelectInvert_Click(); break;
    case 'J': mnuSelectSameCutID_Click(); break;
    case 'K': mnuSelectSameCutIDNewest_Click(); break;
    case 'L': mnuSelectSameCutIDOldest_Click(); break;
    // Ctrl+N is the key the menu shows for the same command.
    case 'M':
    case 'N': mnuSelectNumericCutID_Click(); break;
    case 'O': mnuSelectNumericCutIDOlderCarts_Click(); break;
    case 'U': mnuSelectNumericCutIDExistingCarts_Click(); break;
    default: return false;
    }
    return true;
}

void frmImportAudio::lvwFiles_ColumnClick(int Column)
{
    int sortColumn = Column;
    if (files.ColumnKey(Column).compare(QLatin1String("FILENAME"), Qt::CaseInsensitive) == 0)
        sortColumn = 0; // the record, which begins with the full path
    else if (files.ColumnTag(files.ColumnKey(Column)) == QLatin1String("~"))
        sortColumn = Column + 1;
    if (sortColumn == FilesSortColumn)
        FilesSortOrder = FilesSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    FilesSortColumn = sortColumn;
    lvwFiles->sortItems(FilesSortColumn, FilesSortOrder);
}

void frmImportAudio::sortFilesByCutId()
{
    FilesSortColumn = files.ColumnIndex(QStringLiteral("CUTIDSORT"));
    FilesSortOrder = Qt::AscendingOrder;
    lvwFiles->sortItems(FilesSortColumn, FilesSortOrder);
}

void frmImportAudio::UpdateCaption()
{
    QString caption = QStringLiteral("Import Audio");
    if (lCheckedCount > 0)
        caption += QStringLiteral(" - ") + QString::number(lCheckedCount) + QStringLiteral(" items");
    if (lSelectedCount != 0)
        caption += QStringLiteral(" (") + QString::number(lSelectedCount) + QStringLiteral(" selected)");
    setWindowTitle(caption);
}

void frmImportAudio::lvwFiles_ItemClick(QTreeWidgetItem *)
{
    // A search for matches counts again at its end.
    if (bAddingFiles || bMatchWalkRunning)
        return;
    const bool rows = files.RowCount() > 0;
    cmdSearchForMatches->setEnabled(rows);
    cmdSaveList->setEnabled(rows);
    cmdSelect->setEnabled(rows);
    lSelectedCount = 0;
    lCheckedCount = 0;
    for (int i = 0; i < files.RowCount(); ++i) {
        lSelectedCount += files.Row(i)->isSelected() ? 1 : 0;
        lCheckedCount += KeyedList::Ticked(files.Row(i)) ? 1 : 0;
    }
    cmdRemove->setEnabled(lSelectedCount > 0);
    UpdateCaption();
}

void frmImportAudio::selectFileRows(const std::function<bool(QTreeWidgetItem *)> &rule)
{
    {
        const QSignalBlocker quiet(lvwFiles);
        for (int i = 0; i < files.RowCount(); ++i)
            files.Row(i)->setSelected(rule(files.Row(i)));
    }
    lvwFiles->viewport()->update();
    lvwFiles_ItemClick(lvwFiles->currentItem());
}

void frmImportAudio::mnuSelectAll_Click()
{
    selectFileRows([](QTreeWidgetItem *) { return true; });
}

void frmImportAudio::mnuSelectInvert_Click()
{
    selectFileRows([](QTreeWidgetItem *row) { return !row->isSelected(); });
}

void frmImportAudio::mnuSelectCutID_Click()
{
    selectFileRows([this](QTreeWidgetItem *row) { return !files.SubItem(row, kCutId).trimmed().isEmpty(); });
}

namespace {

// The rows (in their present order) that a duplicate rule selects.
std::vector<bool> duplicateRows(const KeyedList &files, importwizard::DuplicateRule rule)
{
    std::vector<importwizard::DuplicateCandidate> rows;
    for (int i = 0; i < files.RowCount(); ++i)
        rows.push_back({files.SubItem(files.Row(i), kCutId), files.SubItem(files.Row(i), QStringLiteral("LASTMODIFIED"))});
    return importwizard::SelectDuplicates(rows, rule);
}

} // namespace

void frmImportAudio::mnuSelectSameCutID_Click()
{
    sortFilesByCutId();
    const std::vector<bool> chosen = duplicateRows(files, importwizard::DuplicateRule::All);
    selectFileRows([&](QTreeWidgetItem *row) { return chosen[size_t(lvwFiles->indexOfTopLevelItem(row))]; });
}

void frmImportAudio::mnuSelectSameCutIDNewest_Click()
{
    sortFilesByCutId();
    const std::vector<bool> chosen = duplicateRows(files, importwizard::DuplicateRule::Newest);
    selectFileRows([&](QTreeWidgetItem *row) { return chosen[size_t(lvwFiles->indexOfTopLevelItem(row))]; });
}

void frmImportAudio::mnuSelectSameCutIDOldest_Click()
{
    sortFilesByCutId();
    const std::vector<bool> chosen = duplicateRows(files, importwizard::DuplicateRule::Oldest);
    selectFileRows([&](QTreeWidgetItem *row) { return chosen[size_t(lvwFiles->indexOfTopLevelItem(row))]; });
}

void frmImportAudio::mnuSelectNumericCutID_Click()
{
    sortFilesByCutId();
    selectFileRows([this](QTreeWidgetItem *row) { return m_store && m_store->IsValidCartNumber(files.SubItem(row, kCutId)); });
}

bool frmImportAudio::cartCommandOffset(int &offset)
{
    offset = 0;
    const int boxed = ql::vbRoundToInt(ql::vbVal(txtHDOffset->text()));
    if (!chkHDRefOffset->isChecked() || boxed == 0)
        return true;
    switch (services::msgBox(QStringLiteral("You have turned on the option to add or subtract an amount from the Cart "
                                            "Number.\n\nDo you want to use this setting when checking for existing "
                                            "carts?"),
                             services::vbYesNoCancel | services::vbQuestion)) {
    case services::vbCancel:
        return false;
    case services::vbYes:
        offset = boxed;
        return true;
    default:
        return true;
    }
}

void frmImportAudio::mnuSelectNumericCutIDExistingCarts_Click()
{
    int offset = 0;
    if (!cartCommandOffset(offset))
        return;
    sortFilesByCutId();
    selectFileRows([this, offset](QTreeWidgetItem *row) {
        if (!m_store)
            return false;
        const auto item = m_store->GetHDItem(importwizard::CartOfCutId(files.SubItem(row, kCutId), offset));
        return item && item->Length() > 0;
    });
}

void frmImportAudio::mnuSelectNumericCutIDOlderCarts_Click()
{
    int offset = 0;
    if (!cartCommandOffset(offset))
        return;
    sortFilesByCutId();
    selectFileRows([this, offset](QTreeWidgetItem *row) {
        if (!m_store)
            return false;
        const QString cart = importwizard::CartOfCutId(files.SubItem(row, kCutId), offset);
        if (!m_store->GetHDItem(cart))
            return false;
        const QFileInfo cartFile(m_store->AudioFileOf(cart));
        const QFileInfo rowFile(importwizard::RecordValue(row->text(0), QStringLiteral("Filename")));
        // A file that cannot be read tells nothing of its age.
        if (!cartFile.isFile() || !rowFile.isFile())
            return false;
        return cartFile.lastModified() > rowFile.lastModified();
    });
}

} // namespace desk
