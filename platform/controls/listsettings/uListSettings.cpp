#include "uListSettings.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace controls {

namespace {

Qt::CheckState checkStateOf(int state)
{
    switch (state) {
    case 0:
        return Qt::Unchecked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Checked;
    }
}

int stateOf(Qt::CheckState state)
{
    switch (state) {
    case Qt::Unchecked:
        return 0;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 1;
    }
}

// Rows as tall as their captions need when wrapped to the list's width.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView *view)
        : QStyledItemDelegate(view), m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        int depth = 0;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++depth;
        const int check = index.parent().isValid() ? option.fontMetrics.height() + 8 : 0;
        const int width = m_view->viewport()->width() - depth * m_view->indentation() - check - 8;
        if (width <= 0)
            return base;
        const QRect text = option.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap,
                                                           index.data(Qt::DisplayRole).toString());
        return {base.width(), qMax(base.height(), text.height() + 4)};
    }

private:
    QTreeView *m_view;
};

} // namespace

uListSettings::uListSettings(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setIndentation(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2);
    // Long captions wrap onto further lines rather than being cut.
    setWordWrap(true);
    setUniformRowHeights(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Stretch);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new WrappingDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        if (m_filling || !item->parent())
            return;
        emit ItemChanged(item->data(0, kKeyRole).toString(), stateOf(item->checkState(0)));
    });
}

void uListSettings::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // The wrapped heights follow the new width.
    scheduleDelayedItemsLayout();
}

void uListSettings::Clear()
{
    clear();
}

QTreeWidgetItem *uListSettings::AddGroup(const QString &key, const QString &caption)
{
    auto *group = new QTreeWidgetItem(this, {caption});
    group->setData(0, kKeyRole, key);
    group->setFlags(Qt::ItemIsEnabled);
    QFont bold = font();
    bold.setBold(true);
    group->setFont(0, bold);
    group->setExpanded(true);
    return group;
}

QTreeWidgetItem *uListSettings::AddItem(QTreeWidgetItem *group, const QString &key, const QString &caption, int state)
{
    m_filling = true;
    QTreeWidgetItem *item = group ? new QTreeWidgetItem(group, {caption}) : new QTreeWidgetItem(this, {caption});
    item->setData(0, kKeyRole, key);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checkStateOf(state));
    item->setToolTip(0, caption);
    m_filling = false;
    return item;
}

QTreeWidgetItem *uListSettings::FindItem(const QString &key) const
{
    for (QTreeWidgetItemIterator it(const_cast<uListSettings *>(this)); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key)
            return *it;
    return nullptr;
}

int uListSettings::ItemState(const QString &key) const
{
    QTreeWidgetItem *item = FindItem(key);
    if (!item || !item->parent())
        return -1;
    return stateOf(item->checkState(0));
}

bool uListSettings::setItemState(const QString &key, int state)
{
    QTreeWidgetItem *item = FindItem(key);
    if (!item || !item->parent())
        return false;
    item->setCheckState(0, checkStateOf(state));
    return true;
}

} // namespace controls
