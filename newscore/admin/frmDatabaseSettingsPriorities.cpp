// The priorities grid of the database settings dialog: nine rows of names
// and colours with a name box laid over the cell being edited. The grid keeps
// what is typed and chosen; nothing reaches a priority tree before
// WritePrioritiesTo, so a cancelled dialog leaves every priority as it was.

#include "frmDatabaseSettings.h"

#include "newscore/EngineError.h"
#include "newscore/categories/DirectoryFNShared.h"
#include "newscore/database/NewsSchema.h"

#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "vb/OleColour.h"
#include "widgets/windows/WindowPlacement.h"

#include <QLineEdit>
#include <QTableWidget>

namespace newscore::admin {

namespace {

using directory::DirectoryTree;

constexpr int kColourColumnTwips = 900;
constexpr int kGridMarginTwips = 240;

// Gives the item at a cell, making it on first use: QTableWidget has none for a cell that was not
// set, and item() then gives null. The grid owns the new item.
QTableWidgetItem *cell(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

// Loads the tree into the grid from row 1, under the title row. A null tree gives blank rows to
// type in. Children past the last row are not shown, and WritePrioritiesTo leaves those alone.
void frmDatabaseSettings::FillPriorities(const DirectoryTree::Ptr &priorities)
{
    gridPriorities->setUpdatesEnabled(false);
    gridPriorities->clearContents();
    gridPriorities->setRowCount(kPriorityRows);
    // Goes with clearContents: a colour left from an earlier fill would be written to whichever
    // priority now has that row.
    m_priorityColours.fill(std::nullopt);
    const QBrush header = palette().brush(QPalette::Button);
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem *title = cell(gridPriorities, 0, column);
        title->setText(column == 0 ? tr("Name") : tr("Colour"));
        title->setBackground(header);
        title->setFlags(Qt::ItemIsEnabled);
    }
    layOutPriorityColumns();
    const int count = priorities ? std::min<int>(priorities->ChildCount(), kPriorityRows - 1) : 0;
    for (int row = 1; row <= count; ++row) {
        const DirectoryTree::Ptr priority = priorities->Child(int16_t(row));
        QTableWidgetItem *name = cell(gridPriorities, row, 0);
        name->setText(priority->Description().trimmed());
        // The number travels with the cell, so WritePrioritiesTo can find the priority again after
        // its name has been retyped.
        name->setData(kPriorityNumberRole, int(priority->ItemNumber()));
        if (!name->text().isEmpty())
            setPriorityColour(row, priority->BackColour());
    }
    for (int row = 1; row < kPriorityRows; ++row)
        cell(gridPriorities, row, 1);
    gridPriorities->setCurrentCell(1, 0);
    gridPriorities->setUpdatesEnabled(true);
}

void frmDatabaseSettings::layOutPriorityColumns()
{
    const int colour = ql::twips(this, kColourColumnTwips);
    gridPriorities->setColumnWidth(1, colour);
    gridPriorities->setColumnWidth(0,
                                   std::max(0, gridPriorities->width() - colour - ql::twips(this, kGridMarginTwips)));
}

// Sets the stored colour and the painted cell together; WritePrioritiesTo reads the stored one.
void frmDatabaseSettings::setPriorityColour(int row, int32_t colour)
{
    m_priorityColours[size_t(row)] = colour;
    cell(gridPriorities, row, 1)->setBackground(ql::oleColourToQColor(colour));
}

void frmDatabaseSettings::hidePriorityEntry()
{
    txtPriorityEntry->hide();
}

// A click on the title row just closes the name box. In the other rows a name cell gets the box
// laid over it, and the second column opens the colour chooser.
void frmDatabaseSettings::gridPriorities_Click(int row, int column)
{
    hidePriorityEntry();
    if (row <= 0 || row >= kPriorityRows)
        return;
    // The box's change handler writes to the current cell, so the clicked one has to be current
    // before the box is used.
    gridPriorities->setCurrentCell(row, column);
    QTableWidgetItem *item = cell(gridPriorities, row, column);
    if (column == 0) {
        // "1" makes txtPriorityEntry_Change ignore the setText, which loads the box and is no
        // typing.
        txtPriorityEntryTag = QStringLiteral("1");
        txtPriorityEntry->setText(item->text());
        txtPriorityEntryTag = QStringLiteral("0");
        txtPriorityEntry->setGeometry(gridPriorities->visualItemRect(item));
        txtPriorityEntry->show();
        txtPriorityEntry->setFocus();
        return;
    }
    const std::optional<int32_t> current = m_priorityColours[size_t(row)];
    const std::optional<QColor> chosen = services::interaction().chooseColour(
        tr("Colour"), current ? ql::oleColourToQColor(*current) : palette().color(QPalette::Base));
    if (!chosen || !chosen->isValid())
        return;
    setPriorityColour(row, ql::qColorToOleColour(*chosen));
}

// Copies each change of the box into its cell at once, so hiding the box later loses nothing.
void frmDatabaseSettings::txtPriorityEntry_Change()
{
    if (txtPriorityEntryTag.toInt() != 0)
        return;
    const int row = gridPriorities->currentRow();
    const int column = gridPriorities->currentColumn();
    if (row > 0 && column == 0)
        cell(gridPriorities, row, 0)->setText(txtPriorityEntry->text());
}

// Matches rows to priorities by the number kept in the name cell, not by position: if row 2 holds
// number 5, retyping its name renames 5, and clearing it removes 5. A name in a row without a
// number becomes a new priority.
void frmDatabaseSettings::WritePrioritiesTo(const DirectoryTree::Ptr &priorities) const
{
    if (!priorities)
        return;
    for (int row = 1; row < kPriorityRows; ++row) {
        const QTableWidgetItem *name = gridPriorities->item(row, 0);
        const QString text = name ? name->text() : QString();
        const QVariant shown = name ? name->data(kPriorityNumberRole) : QVariant();
        DirectoryTree::Ptr priority;
        if (shown.isValid())
            priority = priorities->FindItem(int16_t(shown.toInt()));
        if (text.isEmpty()) {
            // A cleared row takes its own priority away; the others keep
            // their numbers, so stories keep their priorities.
            if (priority && priority->ItemNumber() != 0)
                priorities->RemoveChild(priority->ItemNumber());
            continue;
        }
        // 0 is the parent number given to new priorities, so an item numbered 0 is not taken for a
        // row's own priority.
        if (!priority || priority->ItemNumber() == 0) {
            int16_t number = 0;
            // If no number can be had, the row is reported and left out, and the rows after it are
            // still written.
            try {
                number = DirectoryFNShared::NextFreeItemNumber(priorities, 0);
            } catch (const EngineError &error) {
                qlGeneral::ReportProblem(QStringLiteral("adding the priority ") + text, error.Description(), false);
                continue;
            }
            priority = DirectoryTree::create(number);
            priority->setParentItemNumber(0);
            priority->setBackColour(static_cast<int32_t>(0x80000005));
            // Added before the next row is handled, so that the next search for a free number
            // finds this one taken.
            priorities->AddChild(priority);
        }
        priority->setDescription(text.left(schema::kTextSize));
        if (const std::optional<int32_t> colour = m_priorityColours[size_t(row)])
            priority->setBackColour(*colour);
        priority->setForeColour(DirectoryTree::kNoForeColour);
        priority->setEndHours(0);
        priority->setKillHours(0);
    }
}

} // namespace newscore::admin
