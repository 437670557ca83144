// The bulletin control's list input, popup menu and toolbar: a row click
// remembers and marks the row, a check box sets the item's lock in the
// bulletin, the menu edits, refreshes, resets or removes the item of the
// selected row, and the toolbar hands its commands to the host.

#include "uBulletin.h"

#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include "trace/Trace.h"
#include "vb/OleColour.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace newscore {

namespace {
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005u);
} // namespace

int16_t uBulletin::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = lvwItems->selectedItems();
    return selected.isEmpty() ? 0 : static_cast<int16_t>(lvwItems->indexOfTopLevelItem(selected.first()) + 1);
}

void uBulletin::lvwItems_ItemClick(QTreeWidgetItem *row)
{
    if (!row)
        return;
    m_selectedIndex = lvwItems->indexOfTopLevelItem(row) + 1;
    for (int i = 0; i < lvwItems->topLevelItemCount(); ++i) {
        QTreeWidgetItem *each = lvwItems->topLevelItem(i);
        QFont font = each->font(0);
        if (font.bold() == each->isSelected())
            continue;
        font.setBold(each->isSelected());
        const QSignalBlocker block(lvwItems);
        for (int column = 0; column < lvwItems->columnCount(); ++column)
            each->setFont(column, font);
    }
    // Outside the editor, the last item selected shows the bulletin is at its end.
    if (!m_editorMode) {
        QPalette palette = lvwItems->palette();
        palette.setColor(QPalette::Base, m_selectedIndex == lvwItems->topLevelItemCount()
                                             ? QColor(255, 255, 0)
                                             : ql::oleColourToQColor(kWindowBackground));
        lvwItems->setPalette(palette);
    }
    qlGeneral::WriteTrace(QStringLiteral("RaisingEvent ItemSelected(%1)").arg(m_selectedIndex));
    emit ItemSelected(static_cast<int16_t>(m_selectedIndex));
}

void uBulletin::lvwItems_CurrentChanged(QTreeWidgetItem *current)
{
    // Keys move the selection without a click; a press is followed by its click.
    if (m_selecting || m_mouseDown || !current || !current->isSelected())
        return;
    guarded("lvwItems_ItemClick", [&] { lvwItems_ItemClick(current); });
}

void uBulletin::lvwItems_DblClick()
{
    if (lvwItems->selectedItems().isEmpty() || m_selectedIndex == 0)
        return;
    qlGeneral::WriteTrace(QStringLiteral("ItemDoubleClicked (%1)").arg(m_selectedIndex));
    emit ItemDoubleClicked(static_cast<int16_t>(m_selectedIndex));
}

void uBulletin::lvwItems_ItemCheck(QTreeWidgetItem *row, int column)
{
    guarded("lvwItems_ItemCheck", [&] {
        if (column != 0 || !row || !clsBulletin || !row->data(0, Qt::CheckStateRole).isValid())
            return;
        const int position = lvwItems->indexOfTopLevelItem(row) + 1;
        if (position < 1 || position > clsBulletin->NumberItems())
            return;
        const std::shared_ptr<iNewsItem> item = clsBulletin->NewsItem(static_cast<int16_t>(position));
        const bool locked = row->checkState(0) == Qt::Checked;
        if (!item || item->Locked() == locked)
            return;
        item->setLocked(locked);
        clsBulletin->setEdited(true);
    });
}

void uBulletin::lvwItems_MouseUp(Qt::MouseButton button, const QPoint &position)
{
    if (button != Qt::RightButton)
        return;
    mnuReset->setVisible(clsBulletin && clsBulletin->BulletinType() == btTemplate);
    popupBulletinBuilder->setDefaultAction(mnuBBEdit);
    popupBulletinBuilder->popup(lvwItems->viewport()->mapToGlobal(position));
}

void uBulletin::mnuBBEdit_Click()
{
    const int16_t p = selectedRow();
    if (p == 0)
        return;
    std::shared_ptr<iNewsItem> item = Bulletin()->NewsItem(p);
    emit EditItem(item);
}

void uBulletin::mnuRefreshStory_Click()
{
    // Only the row shows the fresh copy: the bulletin keeps its own.
    const int16_t p = selectedRow();
    if (p == 0 || !mclsDatabase)
        return;
    const std::shared_ptr<iNewsItem> item = Bulletin()->NewsItem(p);
    if (!item)
        return;
    std::shared_ptr<iNewsItem> fresh;
    if (item->ItemType() == nitStory)
        fresh = mclsDatabase->GetStory(item->Reference());
    else if (item->ItemType() == nitAudio)
        fresh = mclsDatabase->GetAudio(item->Reference());
    if (fresh)
        FillBulletinRow(fresh, lvwItems->topLevelItem(p - 1));
}

void uBulletin::mnuReset_Click()
{
    const int16_t p = selectedRow();
    if (p == 0 || !mclsDatabase)
        return;
    const std::shared_ptr<cNewsBulletin> bulletin = Bulletin();
    const std::shared_ptr<iNewsItem> item = bulletin->NewsItem(p);
    if (item && item->ItemType() == nitStory)
        bulletin->ReplaceItem(p, mclsDatabase->GetNewStory());
    else if (item && item->ItemType() == nitAudio)
        bulletin->ReplaceItem(p, mclsDatabase->GetNewAudio());
    FillBulletinRow(bulletin->NewsItem(p), lvwItems->topLevelItem(p - 1));
}

void uBulletin::mnuRemove_Click()
{
    const int16_t p = selectedRow();
    if (p == 0)
        return;
    Bulletin()->RemoveItem(p);
    UpdateDisplay();
}

void uBulletin::toolButtons_ButtonClick(const QString &key)
{
    guarded("toolButtons_ButtonClick", [&] {
        qlGeneral::WriteTrace(QStringLiteral("toolButtons_Buttonclick ") + key);
        if (key == QLatin1String("new"))
            setBulletin(nullptr); // unsaved changes go without a question
        else if (key == QLatin1String("open"))
            emit LoadBulletin();
        else if (key == QLatin1String("save"))
            emit SaveBulletin(false);
        else if (key == QLatin1String("saveas"))
            emit SaveBulletin(true);
        else if (key == QLatin1String("bulletin"))
            emit ViewBulletin();
    });
}

} // namespace newscore
