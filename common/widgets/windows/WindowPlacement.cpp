/*
 * Positions small windows and controls, converting design distances in twips to pixels.
 */
#include "WindowPlacement.h"

#include "vb/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ql {

void placeOnTopWithoutActivating(QWidget *window)
{
    if (!window)
        return;
    // Changing a window flag hides a window that is already showing, so this belongs before
    // show().
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
}

void centreWindow(QWidget *window, bool onOwner)
{
    if (!window)
        return;
    QRect area;
    const QWidget *owner = window->parentWidget();
    if (onOwner && owner && owner->isVisible())
        area = owner->window()->frameGeometry();
    else if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // In an area of 1920 by 1040 at 0,0, a 400 by 300 window goes to 759,369.
    if (area.isValid())
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

int twips(const QWidget *widget, double value)
{
    // Without a widget 96 dpi is assumed. The horizontal resolution serves for heights too.
    return twipsToPixels(value, widget ? widget->logicalDpiX() : 96.0);
}

void placeInTwips(QWidget *control, int left, int top, int width, int height)
{
    // The control must exist, unlike the widget given to twips.
    control->setGeometry(twips(control, left), twips(control, top), twips(control, width), twips(control, height));
}

} // namespace ql
