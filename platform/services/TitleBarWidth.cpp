#include "TitleBarWidth.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace services {

namespace {
// The close, maximise and minimise buttons, the window's icon and the bar's
// margins, as the common desktops draw them.
constexpr int kTitleBarFurniture = 160;
} // namespace

int TitleBarWidth(const QWidget &window, const QString &title)
{
    QFont font = window.font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarFurniture;
}

} // namespace services
