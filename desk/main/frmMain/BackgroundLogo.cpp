#include "BackgroundLogo.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

namespace desk {

BackgroundLogo::BackgroundLogo(QMdiArea &area, QImage logo) : QObject(&area), m_area(area), m_logo(std::move(logo))
{
    m_area.viewport()->installEventFilter(this);
    DrawBackgroundLogo();
}

QImage BackgroundLogo::BuiltInLogo()
{
    QFont font;
    font.setPixelSize(26);
    font.setBold(true);
    const QString name = QStringLiteral("Quenlow Orvella News");
    const QFontMetrics metrics(font);
    QImage logo(metrics.horizontalAdvance(name) + 8, metrics.height() + 8, QImage::Format_RGB32);
    logo.fill(QColor(0x5a, 0x6b, 0x7d));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor(0xc9, 0xd1, 0xda));
    painter.drawText(QRect(QPoint(0, 0), logo.size()), Qt::AlignCenter, name);
    return logo;
}

QPoint BackgroundLogo::LogoPosition(QSize area, QSize logo)
{
    return {area.width() - logo.width() - 20, area.height() - logo.height() - 12};
}

void BackgroundLogo::setNotice(const QString &notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    DrawBackgroundLogo();
}

bool BackgroundLogo::eventFilter(QObject *watched, QEvent *event)
{
    // While the area is being destroyed it is no longer an area: leave it.
    if (event->type() == QEvent::Resize && qobject_cast<QMdiArea *>(parent()) && watched == m_area.viewport())
        DrawBackgroundLogo();
    return false;
}

void BackgroundLogo::DrawBackgroundLogo()
{
    const QSize size = m_area.viewport()->size().expandedTo(QSize(1, 1));
    QPixmap picture(size);
    picture.fill(m_logo.isNull() ? QColor(Qt::darkGray) : m_logo.pixelColor(0, 0));
    QPainter painter(&picture);
    if (!m_logo.isNull())
        painter.drawImage(LogoPosition(size, m_logo.size()), m_logo);
    if (!m_notice.isEmpty()) {
        QFont notice = m_area.font();
        notice.setPointSizeF(notice.pointSizeF() * 1.3);
        painter.setFont(notice);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(QColor(255, 255, 255, 220));
        painter.drawText(QRect(QPoint(0, 0), size).adjusted(40, 0, -40, 0), Qt::AlignCenter | Qt::TextWordWrap, m_notice);
    }
    painter.end();
    m_area.setBackground(QBrush(picture));
}

} // namespace desk
