#include "SplashPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace desk {

namespace {
const QColor kLogoBlue(0x1f, 0x3f, 0x6b);
const QColor kLogoGrey(0x6b, 0x74, 0x80);
const QColor kStepOff(0xb8, 0xbe, 0xc6);
const QColor kStepOn(0x2e, 0x8b, 0x57);

// One step's glyph: a few strokes that say what the step is about.
void drawGlyph(QPainter &p, const QString &step, const QColor &ink)
{
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (step == QLatin1String("local")) { // a computer screen
        p.drawRect(QRectF(9, 10, 14, 10));
        p.drawLine(QPointF(16, 20), QPointF(16, 23));
        p.drawLine(QPointF(12, 23), QPointF(20, 23));
    } else if (step == QLatin1String("playout")) { // a speaker with a wave
        QPainterPath speaker;
        speaker.moveTo(9, 13);
        speaker.lineTo(12, 13);
        speaker.lineTo(16, 9);
        speaker.lineTo(16, 23);
        speaker.lineTo(12, 19);
        speaker.lineTo(9, 19);
        speaker.closeSubpath();
        p.drawPath(speaker);
        p.drawArc(QRectF(15, 11, 8, 10), -60 * 16, 120 * 16);
    } else if (step == QLatin1String("security")) { // a padlock
        p.drawRect(QRectF(10, 15, 12, 9));
        p.drawArc(QRectF(12, 8, 8, 12), 0, 180 * 16);
    } else if (step == QLatin1String("validate")) { // a tick
        p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 21), QPointF(23, 11)}));
    } else { // a database drum
        p.drawEllipse(QRectF(9, 8, 14, 5));
        p.drawLine(QPointF(9, 10.5), QPointF(9, 21.5));
        p.drawLine(QPointF(23, 10.5), QPointF(23, 21.5));
        p.drawArc(QRectF(9, 19, 14, 5), 180 * 16, 180 * 16);
    }
}

QPixmap stepPicture(const QString &step, bool active)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(active ? kStepOn.darker(120) : kStepOff, 1.5));
    p.setBrush(active ? kStepOn : QColor(0xf2, 0xf3, 0xf5));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    drawGlyph(p, step, active ? Qt::white : kStepOff.darker(130));
    return picture;
}
} // namespace

QPixmap SplashLogo()
{
    QPixmap picture(260, 96);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont company(QStringLiteral("Sans Serif"));
    company.setPixelSize(15);
    company.setBold(true);
    company.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(company);
    p.setPen(kLogoGrey);
    p.drawText(QRect(0, 4, 256, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("QUENLOW"));
    QFont product(QStringLiteral("Sans Serif"));
    product.setPixelSize(40);
    product.setBold(true);
    p.setFont(product);
    p.setPen(kLogoBlue);
    p.drawText(QRect(0, 20, 256, 48), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Orvella"));
    p.fillRect(QRect(150, 76, 106, 5), kLogoBlue);
    return picture;
}

QHash<QString, QPixmap> SplashStepPictures()
{
    QHash<QString, QPixmap> pictures;
    for (const char *step : {"local", "playout", "security", "validate", "opendatabase"}) {
        const QString key = QString::fromLatin1(step);
        pictures.insert(key, stepPicture(key, false));
        pictures.insert(key + QStringLiteral("on"), stepPicture(key, true));
    }
    return pictures;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kLogoBlue);
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        const qreal ring = size * 0.14;
        p.setPen(QPen(Qt::white, ring));
        p.setBrush(Qt::NoBrush);
        const qreal inset = size * 0.2 + ring / 2;
        p.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
        p.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace desk
