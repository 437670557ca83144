/*
 * Turns a toolbar key into an icon by trying sources in a fixed order. The hand-drawn record dot
 * comes first, then the desktop style's icon from a fixed table, then the glyph painted by
 * drawEditorGlyph. A key that none of them knows gets a small framed badge with its first two
 * letters, so the caller is always given a picture.
 */
#include "EditorPictures.h"

#include "EditorGlyphs.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace desk {

QIcon editorPicture(const QString &key)
{
    // The table is built once, on the first call, but holds only the style's enum values. The icon
    // itself is asked of the current style on each call, so icons fetched after a style change
    // come from the new style.
    static const QHash<QString, QStyle::StandardPixmap> kStandard = {
        {QStringLiteral("new"), QStyle::SP_FileIcon},
        {QStringLiteral("open"), QStyle::SP_DialogOpenButton},
        {QStringLiteral("disk"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("saveas"), QStyle::SP_DriveFDIcon},
        {QStringLiteral("delete"), QStyle::SP_TrashIcon},
        {QStringLiteral("info"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("play"), QStyle::SP_MediaPlay},
        {QStringLiteral("pause"), QStyle::SP_MediaPause},
        {QStringLiteral("stop"), QStyle::SP_MediaStop},
        {QStringLiteral("seekstart"), QStyle::SP_MediaSkipBackward},
        {QStringLiteral("seekend"), QStyle::SP_MediaSkipForward},
        {QStringLiteral("rewind"), QStyle::SP_MediaSeekBackward},
        {QStringLiteral("fastforward"), QStyle::SP_MediaSeekForward},
        {QStringLiteral("undo"), QStyle::SP_ArrowBack},
        {QStringLiteral("redo"), QStyle::SP_ArrowForward},
        {QStringLiteral("importwave"), QStyle::SP_ArrowDown},
        {QStringLiteral("exportwave"), QStyle::SP_ArrowUp},
        {QStringLiteral("descriptions"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("toggletiming"), QStyle::SP_FileDialogListView},
    };
    if (key == QLatin1String("record")) {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(200, 0, 0));
        painter.setPen(Qt::NoPen);
        // The 16 pixel circle starts at 4, which leaves a 4 pixel margin on each side of the 24
        // pixel square.
        painter.drawEllipse(QRectF(4, 4, 16, 16));
        return QIcon(pixmap);
    }
    // Tested before the glyphs, so a key in this table never reaches drawEditorGlyph.
    if (kStandard.contains(key))
        return QApplication::style()->standardIcon(kStandard.value(key));
    QIcon drawn;
    // Two sizes let the icon choose a sharp picture for small and large buttons. A key without a
    // glyph fails at size 16 already, so the loop ends with the icon still null and the badge
    // below is used.
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        if (!drawEditorGlyph(painter, key))
            break;
        painter.end();
        drawn.addPixmap(pixmap);
    }
    if (!drawn.isNull())
        return drawn;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 60, 120));
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    // The half-pixel inset runs the outline from 0.5 to 15.5, so a one-pixel pen stays inside the
    // 16 pixel square.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    // A key such as "zoom" shows "ZO"; a one-letter key shows that letter, and an empty key leaves
    // the bare frame.
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, key.left(2).toUpper());
    return QIcon(pixmap);
}

} // namespace desk
