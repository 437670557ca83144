#include "HistoryColumns.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

namespace desk {

namespace {

// How many of a column's longest texts are measured: in a proportional font
// the widest text is almost always among the few longest.
constexpr int kMeasuredRows = 24;

QStyleOptionViewItem viewItemOption(QTreeWidget *list)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.state &= ~QStyle::State_HasFocus;
    option.font = list->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.locale = list->locale();
    option.widget = list;
    const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    option.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = list->textElideMode();
    option.showDecorationSelected = list->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, list);
    return option;
}

} // namespace

void WidenHistoryColumn(QTreeWidget *list, const QList<QTreeWidgetItem *> &rows, int column, int designWidth)
{
    int width = list->header()->sectionSizeHint(column);
    if (!rows.isEmpty()) {
        // The longest texts' rows, longest first.
        std::vector<std::pair<qsizetype, int>> longest;
        longest.reserve(kMeasuredRows + 1);
        for (int i = 0; i < rows.size(); ++i) {
            // An icon counts as a few characters more.
            const qsizetype length = rows[i]->text(column).size() + (rows[i]->icon(column).isNull() ? 0 : 4);
            if (int(longest.size()) == kMeasuredRows && length <= longest.back().first)
                continue;
            const auto at = std::upper_bound(longest.begin(), longest.end(), length,
                                             [](qsizetype l, const auto &entry) { return l > entry.first; });
            longest.insert(at, {length, i});
            if (int(longest.size()) > kMeasuredRows)
                longest.pop_back();
        }
        const int firstRow = list->indexOfTopLevelItem(rows.first());
        const QStyleOptionViewItem option = viewItemOption(list);
        QAbstractItemModel *model = list->model();
        for (const auto &entry : longest) {
            const QModelIndex index = model->index(firstRow + entry.second, column);
            width = std::max(width, list->itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
    }
    list->setColumnWidth(column, std::clamp(width, designWidth, 2 * designWidth));
}

} // namespace desk
