#pragma once
// What the dispatcher asks of the loaded windows: which are of a kind (by
// the interface they implement), which are visible, whether the form limit
// is reached; and how an item window is made, put in the main window's
// client area, shown in the normal state and brought forward.
#include "forms/Form.h"
#include "forms/Forms.h"

#include <QList>
#include <QString>

class QMdiSubWindow;

namespace desk::ItemWindows {

// At most this many windows of a kind.
inline constexpr int kKindLimit = 10;
// A new window is refused when more windows than this are loaded.
inline constexpr int kFormLimit = 40;

// The loaded windows implementing the interface, in load order.
template <class Interface> QList<Form *> OfKind()
{
    QList<Form *> found;
    for (Form *form : Forms::All())
        if (dynamic_cast<Interface *>(form))
            found << form;
    return found;
}

// Shown, minimised ones included: the window's sub-window of the client
// area (or the window itself outside it) is not hidden.
bool IsVisible(const Form &form);

template <class Interface> int CountVisible()
{
    int count = 0;
    for (Form *form : OfKind<Interface>())
        count += IsVisible(*form) ? 1 : 0;
    return count;
}

// True, after the information "You must close some windows first", when
// more than kFormLimit windows are loaded.
bool RefuseAtFormLimit();
// The warning box of the dispatcher's refusals.
void Warn(const QString &text);

// A new window of the kind from the window catalogue, owned by the main
// window's client area; null after the not-available notice ("<what> is not
// available in this version yet.") when this build has no such window.
Form *Create(const char *kind, const QString &what);
// The window's sub-window in the client area, or null.
QMdiSubWindow *SubWindow(const Form &form);
// The normal state: not minimised or maximised.
void SetNormal(Form &form);
// Shown (modeless, no owner) in the client area.
void Show(Form &form);
// Restored when minimised, on top and focused.
void BringForward(Form &form);

} // namespace desk::ItemWindows
