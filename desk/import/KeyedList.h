#pragma once
// A QTreeWidget read and written by column key, as the import lists are: a
// row has a key and a text (its first column), sub-items by column key
// (kept whether or not a column shows them: a column of width 0 is hidden
// until dragged open, and a key without a column is kept with the row), a
// tick, a tag, a colour and a bold face. Widths are given in twips.
#include <QColor>
#include <QString>
#include <QVariant>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace desk::importwizard {

struct ListColumn {
    QString key;
    QString heading;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString tag;
};

// The shared width of the flexible columns: the list's width less its
// fixed columns and a margin for the frame and scroll bar, parted among
// four columns with categories and three without, to the nearest whole
// twip (halves to the even number).
int FlexibleColumnWidth(int listWidthTwips, const std::vector<int> &fixedTwips, bool useCategories);

class KeyedList {
public:
    explicit KeyedList(QTreeWidget *tree) : m_tree(tree) {}
    QTreeWidget *tree() const { return m_tree; }

    void ClearColumns();
    void AddColumn(const ListColumn &column);
    int ColumnIndex(const QString &key) const;
    int ColumnCount() const;
    QString ColumnKey(int index) const;
    int ColumnWidthTwips(const QString &key) const;
    QString ColumnTag(const QString &key) const;

    QTreeWidgetItem *AddRow(const QString &key, const QString &text);
    QTreeWidgetItem *Row(const QString &key) const;
    QTreeWidgetItem *Row(int index) const;
    int RowCount() const;
    static QString RowKey(const QTreeWidgetItem *row);

    QString SubItem(const QTreeWidgetItem *row, const QString &key) const;
    void setSubItem(QTreeWidgetItem *row, const QString &key, const QString &text) const;

    static bool Ticked(const QTreeWidgetItem *row);
    static void setTicked(QTreeWidgetItem *row, bool ticked);
    static QVariant Tag(const QTreeWidgetItem *row);
    static void setTag(QTreeWidgetItem *row, const QVariant &tag);
    static void setColour(QTreeWidgetItem *row, const QColor &colour);
    static void setBold(QTreeWidgetItem *row, bool bold);
    // A row whose file is damaged: why ("" for a sound one). Marking it
    // shows it in red with the reason as the tip of every cell.
    static QString Damage(const QTreeWidgetItem *row);
    static void setDamage(QTreeWidgetItem *row, const QString &reason);
    bool AnyTicked() const;

private:
    QTreeWidget *m_tree;
};

} // namespace desk::importwizard
