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

void LongestColumnTexts::insert(int row, qsizetype length)
{
    const auto at = std::upper_bound(m_longest.begin(), m_longest.end(), length,
                                     [](qsizetype l, const auto &entry) { return l > entry.first; });
    m_longest.insert(at, {length, row});
    if (int(m_longest.size()) > kMeasuredRows)
        m_longest.pop_back();
}

void WidenHistoryColumn(QTreeWidget *list, int firstRow, const LongestColumnTexts &texts, int column, int designWidth)
{
    int width = list->header()->sectionSizeHint(column);
    if (!texts.rows().empty()) {
        const QStyleOptionViewItem option = viewItemOption(list);
        QAbstractItemModel *model = list->model();
        for (const auto &entry : texts.rows()) {
            const QModelIndex index = model->index(firstRow + entry.second, column);
            width = std::max(width, list->itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
    }
    list->setColumnWidth(column, std::clamp(width, designWidth, 2 * designWidth));
}

void WidenHistoryColumn(QTreeWidget *list, const QList<QTreeWidgetItem *> &rows, int column, int designWidth)
{
    LongestColumnTexts texts;
    for (int i = 0; i < rows.size(); ++i)
        texts.note(i, rows[i]->text(column).size(), !rows[i]->icon(column).isNull());
    WidenHistoryColumn(list, rows.isEmpty() ? 0 : list->indexOfTopLevelItem(rows.first()), texts, column, designWidth);
}

} // namespace desk
