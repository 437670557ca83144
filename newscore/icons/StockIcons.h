#pragma once
// The pictures categories can carry as their icon, drawn once: 16 x 16 images
// on a transparent background, under the keys categories store ("Page", "Waveform",
// "CD", "Twitter", "RSS", "Clipboard", "ClipboardClock", "PA", "IRN",
// "Download", "Filing"), in that order.

#include <QImage>
#include <QList>
#include <QString>

namespace newscore {

struct StockIcon {
    QString key;
    QImage picture;
};

QList<StockIcon> DrawStockIcons();

} // namespace newscore
