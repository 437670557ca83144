#include "PictureBox.h"

#include <QPainter>

namespace desk {

PictureBox::PictureBox(QWidget *parent, const QImage *picture) : QWidget(parent), m_picture(picture) {}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_picture && !m_picture->isNull())
        painter.drawImage(0, 0, *m_picture);
}

} // namespace desk
