#pragma once
// Drives windows that a call shows and waits for (modal or in a local event
// loop): the action runs from the event loop once such a window is visible,
// so no test blocks. An action still waiting when its test ends is dropped.

#include "TestEnvironment.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testwindows {

// The visible top-level window of that class, or null.
template <class W> W *visibleWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<W *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// Runs `action` on the window of that class once it is visible; gives up
// after about five seconds (the call under test then stays open and the test
// fails on its own time-out).
template <class W> void whenShown(std::function<void(W *)> action, int triesLeft = 500)
{
    QTimer::singleShot(10, testsupport::testScope(), [action = std::move(action), triesLeft]() mutable {
        if (W *window = visibleWindow<W>()) {
            action(window);
            return;
        }
        if (triesLeft > 0)
            whenShown<W>(std::move(action), triesLeft - 1);
    });
}

} // namespace testwindows
