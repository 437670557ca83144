#include "UserInterfaceUtility.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ql {

void UserInterfaceUtility::SelectAllText(QWidget *textBox) const
{
    if (auto *line = qobject_cast<QLineEdit *>(textBox))
        line->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(textBox); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(textBox))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox))
        plain->selectAll();
}

int UserInterfaceUtility::FindItemData(const QComboBox *combo, const QVariant &itemData) const
{
    return combo ? combo->findData(itemData) : -1;
}

bool UserInterfaceUtility::SelectGridRowAtY(QAbstractItemView *grid, int y, bool asClick) const
{
    if (!grid)
        return false;
    const QModelIndex index = grid->indexAt(QPoint(1, y));
    if (!index.isValid())
        return false;
    grid->setCurrentIndex(index);
    if (asClick)
        emit grid->clicked(index);
    return true;
}

UserInterfaceUtility &userInterfaceUtility()
{
    static UserInterfaceUtility o;
    return o;
}

} // namespace ql
