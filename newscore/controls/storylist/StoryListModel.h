#pragma once
// The table model under the story list's grid: one formatted row per item,
// seven columns, the header texts as the grid's fixed row. The list's row n
// is model row n - 1.

#include "StoryListRow.h"

#include <QAbstractTableModel>
#include <QFont>
#include <functional>
#include <vector>

namespace newscore {

class StoryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column 6's local moment, and column 0's reference as a number.
    static constexpr int MomentRole = Qt::UserRole + 1;
    static constexpr int ReferenceRole = Qt::UserRole + 2;

    explicit StoryListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void clear();
    void appendRow(StoryListRow row);
    // Appends the rows in one insertion, which the view takes in at once.
    void appendRows(std::vector<StoryListRow> &rows);
    // Replaces a row (0-based) in place.
    void setRow(int row, StoryListRow value);
    const StoryListRow &row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    // Only the title cells' bold changes (read marks redrawn).
    void setTitleBold(int row, bool bold);
    // Every row's title cell cut again by `cut` (true when it changed it).
    void cutTitles(const std::function<bool(StoryListRow &)> &cut);

    void setFont(const QFont &font) { m_font = font; }

private:
    std::vector<StoryListRow> m_rows;
    QFont m_font;
};

} // namespace newscore
