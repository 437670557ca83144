#pragma once
// Where the small common windows stand: above every other window without
// taking the focus, and centred on the screen or on their owner.

class QWidget;

namespace ql {

// Keeps the window in the topmost layer and shows it without activating it.
void placeOnTopWithoutActivating(QWidget *window);
// Centres the window on its owner when it has one showing, else on its screen.
void centreWindow(QWidget *window, bool onOwner);
// A design distance in twips as pixels of this widget's screen.
int twips(const QWidget *widget, double twips);
// Places a control at its design position and size, in twips.
void placeInTwips(QWidget *control, int left, int top, int width, int height);

} // namespace ql
