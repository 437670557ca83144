#include "BulletinTitleBox.h"

#include <QLineEdit>

namespace newscore {

BulletinTitleBox::BulletinTitleBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // A typed title renames the bulletin; it never becomes an entry of the list.
    setInsertPolicy(QComboBox::NoInsert);
    setObjectName(QStringLiteral("comboTitle"));
}

void BulletinTitleBox::showPopup()
{
    if (m_beforePopup && !m_beforePopup())
        return;
    QComboBox::showPopup();
}

} // namespace newscore
