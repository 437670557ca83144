#pragma once
// Every push button, tool button and menu of a program with windows carries
// a name that screen readers and the desktop's accessibility tools read: a
// button's own text, else its tooltip's words; a menu's title. A control
// that shows only a picture would otherwise be read as "button". The names
// are given as the controls are first shown (and again when a tooltip
// changes) by a watcher every QApplication gets when it starts, so no window
// has to remember it.

#include <QString>
#include <QStringList>

class QWidget;

namespace services {

// The name the watcher gives a control that has no text and no name of its
// own: a button's tooltip as plain words (markup, a shortcut in brackets
// and the lines after the first dropped), Qt's own clear button of a line
// edit "Clear text" (and its other buttons without words what they do); a
// menu its title, else the name of the button it drops from ("Window
// menu" for a window's own menu in the client area); empty when there is
// none to give.
QString FallbackAccessibleName(const QWidget &control);

// The push buttons, tool buttons and menus of the window (itself included)
// that the accessibility tree would show without a name, each described as
// "<class> <object name> in '<window title>'"; the hidden ones count too.
QStringList UnnamedControls(const QWidget &window);

} // namespace services
