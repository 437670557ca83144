#pragma once
// The column widening the history windows share: a column too narrow for its
// texts in the list's font widens, up to twice its design width, never
// narrower than the design. Only the rows holding a column's longest texts
// (by characters) are measured, so a search of thousands of rows costs a
// handful of measurements rather than one per row and column.

#include <QList>
#include <QtGlobal>

#include <utility>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace desk {

// The rows of one column's longest texts, noted while the rows are made, so
// that the widening need not read every row back.
class LongestColumnTexts {
public:
    // `row` counts from the first row of the search; an icon counts as a
    // few characters more.
    void note(int row, qsizetype length, bool icon)
    {
        if (icon)
            length += kIconCharacters;
        if (int(m_longest.size()) == kMeasuredRows && length <= m_longest.back().first)
            return;
        insert(row, length);
    }
    // (length, row) pairs, longest first.
    const std::vector<std::pair<qsizetype, int>> &rows() const { return m_longest; }

private:
    // In a proportional font the widest text is almost always among the few
    // longest.
    static constexpr int kMeasuredRows = 24;
    static constexpr qsizetype kIconCharacters = 4;
    void insert(int row, qsizetype length);

    std::vector<std::pair<qsizetype, int>> m_longest;
};

// `firstRow` is the list's top-level row of the texts' row 0.
void WidenHistoryColumn(QTreeWidget *list, int firstRow, const LongestColumnTexts &texts, int column, int designWidth);
// The same, reading the texts back from `rows`: the list's top-level rows, in
// order, just added at its end; `designWidth` is in pixels.
void WidenHistoryColumn(QTreeWidget *list, const QList<QTreeWidgetItem *> &rows, int column, int designWidth);

} // namespace desk
