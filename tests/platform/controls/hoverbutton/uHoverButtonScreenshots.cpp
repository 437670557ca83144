// Shows hover buttons as the main window's pane buttons use them (one option
// pressed, one under the pointer) and an open-item button with a picture, on
// a real X server, and saves them as <folder>/uHoverButton.png.
//   xvfb-run -a platform_hoverbutton_screenshots <folder>
#include "hoverbutton/uHoverButton.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPixmap>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    QWidget strip;
    strip.setWindowTitle(QStringLiteral("Hover buttons"));
    using controls::uHoverButton;
    const auto pane = [&](const QString &caption, int x, int y, int w) {
        auto *b = new uHoverButton(caption, &strip);
        b->setStyle(uHoverButton::ButtonStyle::Option);
        b->setGeometry(x, y, w, 25);
        return b;
    };
    pane(QStringLiteral("Stories / Audio / Bulletins"), 4, 4, 273);
    pane(QStringLiteral("Carts"), 4, 28, 91)->setPressed(true);
    uHoverButton *contacts = pane(QStringLiteral("Contacts"), 95, 28, 91);
    pane(QStringLiteral("Websites"), 186, 28, 91);

    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setBrush(QColor(40, 90, 170));
        painter.drawRect(1, 2, 13, 11);
        painter.fillRect(3, 5, 9, 1, Qt::white);
        painter.fillRect(3, 8, 9, 1, Qt::white);
    }
    auto *item = new uHoverButton(QStringLiteral("Flood warning for the river valley"), &strip);
    item->setIcon(picture);
    item->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setToolTip(QStringLiteral("Flood warning for the river valley as rain continues"));
    item->setGeometry(4, 60, 133, 21);
    strip.resize(281, 86);
    strip.show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(contacts, &enter);
    return testsupport::saveWindowPicture(&strip, folder, QStringLiteral("uHoverButton")) ? 0 : 1;
}
