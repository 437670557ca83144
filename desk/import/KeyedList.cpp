#include "KeyedList.h"

#include "widgets/windows/WindowPlacement.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <cmath>

namespace desk::importwizard {

namespace {
constexpr int kKeyRole = Qt::UserRole;
constexpr int kWidthRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
// The sub-items without a column of their own, by key.
constexpr int kHiddenRole = Qt::UserRole + 3;
// Why the row's file is damaged.
constexpr int kDamageRole = Qt::UserRole + 4;
// The margin the frame and the scroll bar take.
constexpr int kListMarginTwips = 330;
} // namespace

int FlexibleColumnWidth(int listWidthTwips, const std::vector<int> &fixedTwips, bool useCategories)
{
    double rest = listWidthTwips - kListMarginTwips;
    for (int width : fixedTwips)
        rest -= width;
    return int(std::nearbyint(rest / (useCategories ? 4.0 : 3.0)));
}

void KeyedList::ClearColumns()
{
    m_tree->clear();
    m_tree->setColumnCount(0);
    m_tree->setHeaderItem(new QTreeWidgetItem());
    m_tree->header()->setMinimumSectionSize(0);
}

void KeyedList::AddColumn(const ListColumn &column)
{
    QTreeWidgetItem *header = m_tree->headerItem();
    const int index = ColumnCount();
    m_tree->setColumnCount(index + 1);
    header->setText(index, column.heading);
    header->setData(index, kKeyRole, column.key);
    header->setData(index, kWidthRole, column.widthTwips);
    header->setData(index, kTagRole, column.tag);
    header->setTextAlignment(index, column.alignment | Qt::AlignVCenter);
    m_tree->header()->resizeSection(index, ql::twips(m_tree, column.widthTwips));
}

int KeyedList::ColumnCount() const
{
    const QTreeWidgetItem *header = m_tree->headerItem();
    int count = 0;
    while (count < m_tree->columnCount() && header->data(count, kKeyRole).isValid())
        ++count;
    return count;
}

int KeyedList::ColumnIndex(const QString &key) const
{
    const QTreeWidgetItem *header = m_tree->headerItem();
    for (int i = 0; i < m_tree->columnCount(); ++i)
        if (header->data(i, kKeyRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString KeyedList::ColumnKey(int index) const { return m_tree->headerItem()->data(index, kKeyRole).toString(); }

int KeyedList::ColumnWidthTwips(const QString &key) const
{
    const int index = ColumnIndex(key);
    return index < 0 ? 0 : m_tree->headerItem()->data(index, kWidthRole).toInt();
}

QString KeyedList::ColumnTag(const QString &key) const
{
    const int index = ColumnIndex(key);
    return index < 0 ? QString() : m_tree->headerItem()->data(index, kTagRole).toString();
}

QTreeWidgetItem *KeyedList::AddRow(const QString &key, const QString &text)
{
    auto *row = new QTreeWidgetItem(m_tree);
    row->setData(0, kKeyRole, key);
    row->setText(0, text);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

QTreeWidgetItem *KeyedList::Row(const QString &key) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (RowKey(m_tree->topLevelItem(i)) == key)
            return m_tree->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *KeyedList::Row(int index) const { return m_tree->topLevelItem(index); }
int KeyedList::RowCount() const { return m_tree->topLevelItemCount(); }
QString KeyedList::RowKey(const QTreeWidgetItem *row) { return row ? row->data(0, kKeyRole).toString() : QString(); }

QString KeyedList::SubItem(const QTreeWidgetItem *row, const QString &key) const
{
    const int index = ColumnIndex(key);
    if (!row)
        return {};
    return index >= 0 ? row->text(index) : row->data(0, kHiddenRole).toMap().value(key.toUpper()).toString();
}

void KeyedList::setSubItem(QTreeWidgetItem *row, const QString &key, const QString &text) const
{
    const int index = ColumnIndex(key);
    if (!row)
        return;
    if (index < 0) {
        QVariantMap hidden = row->data(0, kHiddenRole).toMap();
        hidden.insert(key.toUpper(), text);
        row->setData(0, kHiddenRole, hidden);
        return;
    }
    row->setText(index, text);
    row->setTextAlignment(index, m_tree->headerItem()->textAlignment(index));
}

bool KeyedList::Ticked(const QTreeWidgetItem *row) { return row && row->checkState(0) == Qt::Checked; }
void KeyedList::setTicked(QTreeWidgetItem *row, bool ticked) { row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked); }
QVariant KeyedList::Tag(const QTreeWidgetItem *row) { return row ? row->data(0, kTagRole) : QVariant(); }
void KeyedList::setTag(QTreeWidgetItem *row, const QVariant &tag) { row->setData(0, kTagRole, tag); }

void KeyedList::setColour(QTreeWidgetItem *row, const QColor &colour)
{
    const int columns = row->treeWidget() ? row->treeWidget()->columnCount() : row->columnCount();
    for (int i = 0; i < columns; ++i)
        row->setForeground(i, colour);
}

void KeyedList::setBold(QTreeWidgetItem *row, bool bold)
{
    const int columns = row->treeWidget() ? row->treeWidget()->columnCount() : row->columnCount();
    for (int i = 0; i < columns; ++i) {
        QFont font = row->font(i);
        font.setBold(bold);
        row->setFont(i, font);
    }
}

QString KeyedList::Damage(const QTreeWidgetItem *row)
{
    return row ? row->data(0, kDamageRole).toString() : QString();
}

void KeyedList::setDamage(QTreeWidgetItem *row, const QString &reason)
{
    row->setData(0, kDamageRole, reason);
    setColour(row, QColor(255, 0, 0));
    setBold(row, true);
    const int columns = row->treeWidget() ? row->treeWidget()->columnCount() : row->columnCount();
    for (int i = 0; i < columns; ++i)
        row->setToolTip(i, reason);
}

bool KeyedList::AnyTicked() const
{
    for (int i = 0; i < RowCount(); ++i)
        if (Ticked(Row(i)))
            return true;
    return false;
}

} // namespace desk::importwizard
