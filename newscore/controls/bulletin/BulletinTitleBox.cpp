#include "BulletinTitleBox.h"

#include <QLineEdit>

namespace newscore {

BulletinTitleBox::BulletinTitleBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // A typed title renames the bulletin; it never becomes an entry of the list.
    setInsertPolicy(QComboBox::NoInsert);
    // Nor is it completed to another bulletin's title while being typed.
    setCompleter(nullptr);
    setObjectName(QStringLiteral("comboTitle"));
}

void BulletinTitleBox::showPopup()
{
    if (m_beforePopup && !m_beforePopup())
        return;
    QComboBox::showPopup();
}

} // namespace newscore
