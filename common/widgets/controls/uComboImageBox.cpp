#include "ImageComboBox.h"

#include <QIcon>
#include <QPixmap>

namespace ql {

ImageComboBox::ImageComboBox(QWidget *parent) : QComboBox(parent)
{
    // Typing a text jumps to the entry that begins with it.
    setEditable(false);
    setIconSize(QSize(16, 16));
}

void ImageComboBox::AddItem(const QString &text, int itemData, const QString &imageKey)
{
    QIcon icon;
    if (m_images) {
        const QImage image = m_images->Item(imageKey);
        if (!image.isNull())
            icon = QIcon(QPixmap::fromImage(image));
    }
    addItem(icon, text, itemData);
}

int ImageComboBox::SelectedItemData(int none) const
{
    return currentIndex() < 0 ? none : currentData().toInt();
}

void ImageComboBox::SelectItemData(int itemData)
{
    setCurrentIndex(findData(itemData));
}

} // namespace ql
