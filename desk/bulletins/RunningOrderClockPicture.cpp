#include "RunningOrderClockPicture.h"

#include "clsClock.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace desk {

namespace {

// Item 1 light green, 2 light cyan, 3 light red, 4 light magenta, 5 yellow,
// 6 light blue, then again from light green.
const QColor kItemColours[] = {QColor(0, 255, 0),   QColor(0, 255, 255), QColor(255, 0, 0),
                               QColor(255, 0, 255), QColor(255, 255, 0), QColor(0, 0, 255)};
constexpr int kColours = int(std::size(kItemColours));

// In pixels: between the disc and the key, between entries, around the key.
constexpr int kKeyGap = 8;
constexpr int kEntryGap = 12;
constexpr int kSwatchGap = 4;
constexpr int kMargin = 4;

} // namespace

QColor RunningOrderItemColour(int position)
{
    return kItemColours[((std::max(position, 1) - 1) % kColours)];
}

QList<ClockKeyEntry> ClockKey(const QList<int> &wedgePositions)
{
    QList<QList<int>> byColour(kColours);
    QList<int> order;
    for (const int position : wedgePositions) {
        const int colour = (std::max(position, 1) - 1) % kColours;
        if (byColour[colour].isEmpty())
            order << colour;
        byColour[colour] << position;
    }
    QList<ClockKeyEntry> key;
    for (const int colour : order) {
        QStringList numbers;
        for (const int position : byColour[colour])
            numbers << QString::number(position);
        key.append({kItemColours[colour],
                    (numbers.size() == 1 ? QStringLiteral("Item ") : QStringLiteral("Items ")) +
                        numbers.join(QStringLiteral(", "))});
    }
    if (!key.isEmpty())
        key.append({clsClock::HighlightColour(), QStringLiteral("Selected")});
    return key;
}

ClockPictureLayout LayOutClockPicture(QSize box, int discSize, const QList<int> &labelWidths, int lineHeight)
{
    ClockPictureLayout layout;
    const int swatch = std::max(lineHeight - 4, 6);
    const int room = std::max(box.width() - 2 * kMargin, 1);
    // Entries in rows: as many as fit across, each row centred.
    QList<QList<int>> rows;
    int used = 0;
    for (int i = 0; i < labelWidths.size(); ++i) {
        const int width = swatch + kSwatchGap + labelWidths[i];
        if (rows.isEmpty() || used + kEntryGap + width > room) {
            rows.append(QList<int>());
            used = width;
        } else {
            used += kEntryGap + width;
        }
        rows.last() << i;
    }
    const int keyHeight = int(rows.size()) * lineHeight;
    const int block = discSize + (rows.isEmpty() ? 0 : kKeyGap + keyHeight);
    const int top = std::max(0, (box.height() - block) / 2);
    layout.disc = QRect((box.width() - discSize) / 2, top, discSize, discSize);
    layout.swatches.resize(labelWidths.size());
    layout.labels.resize(labelWidths.size());
    int y = layout.disc.bottom() + 1 + kKeyGap;
    for (const QList<int> &row : rows) {
        int width = -kEntryGap;
        for (const int i : row)
            width += kEntryGap + swatch + kSwatchGap + labelWidths[i];
        int x = (box.width() - width) / 2;
        for (const int i : row) {
            layout.swatches[i] = QRect(x, y + (lineHeight - swatch) / 2, swatch, swatch);
            layout.labels[i] = QRect(x + swatch + kSwatchGap, y, labelWidths[i], lineHeight);
            x += swatch + kSwatchGap + labelWidths[i] + kEntryGap;
        }
        y += lineHeight;
    }
    return layout;
}

QImage DrawClockPicture(QSize box, const QColor &background, const QImage &disc,
                        const QList<ClockKeyEntry> &key, const QFont &font, QRect *discAt)
{
    const QSize size = box.expandedTo(disc.size());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    const QFontMetrics metrics(font);
    QList<int> widths;
    for (const ClockKeyEntry &entry : key)
        widths << metrics.horizontalAdvance(entry.label) + 1;
    const ClockPictureLayout layout = LayOutClockPicture(size, disc.width(), widths, metrics.height() + 2);
    QPainter painter(&picture);
    painter.drawImage(layout.disc.topLeft(), disc);
    painter.setFont(font);
    for (int i = 0; i < key.size(); ++i) {
        painter.setPen(Qt::black);
        painter.setBrush(key[i].colour);
        painter.drawRect(layout.swatches[i].adjusted(0, 0, -1, -1));
        painter.drawText(layout.labels[i], Qt::AlignLeft | Qt::AlignVCenter, key[i].label);
    }
    if (discAt)
        *discAt = layout.disc;
    return picture;
}

} // namespace desk
