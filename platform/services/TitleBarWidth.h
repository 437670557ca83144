#pragma once
// The width a window needs for its title bar to show its whole title: the
// title in the bold form of the window's font (the way most title bars draw
// it) and room for the bar's own buttons and margins.

class QString;
class QWidget;

namespace services {

int TitleBarWidth(const QWidget &window, const QString &title);

} // namespace services
