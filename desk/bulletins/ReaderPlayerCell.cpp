#include "ReaderPlayerCell.h"

#include "files/ShippedFiles.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace desk {

QString ReaderImagesFolder()
{
    return ql::ShippedFilesFolder() + QStringLiteral("/images");
}

ReaderPlayerCell::ReaderPlayerCell(const QString &link, QWidget *parent)
    : QFrame(parent)
    , m_link(link)
{
    setCursor(Qt::ArrowCursor);
}

void ReaderPlayerCell::SetPicture(const QString &fileName)
{
    if (fileName == m_pictureName)
        return;
    m_pictureName = fileName;
    m_picture = QPixmap(ReaderImagesFolder() + '/' + fileName);
    update();
}

void ReaderPlayerCell::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // At the cell's full size, cut at its right edge when it is narrower.
        const int full = std::max(width(), maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : width());
        painter.drawPixmap(0, 0,
                           m_picture.scaled(QSize(full, height()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        painter.fillRect(rect(), QColor(0xE4, 0xE4, 0xE4));
    }
    QFrame::paintEvent(event);
}

void ReaderPlayerCell::mousePressEvent(QMouseEvent *event)
{
    emit LinkRequested(m_link);
    event->accept();
}

void ReaderPlayerCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit LinkRequested(m_link);
    event->accept();
}

} // namespace desk
