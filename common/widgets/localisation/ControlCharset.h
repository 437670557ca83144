#pragma once
// The system's character set on the text-bearing controls of a window.
//
// Qt draws every script from Unicode with font fallback, so a control needs
// no charset to show its text; the charset is kept on each control as the
// dynamic property "Charset", for code that must know which characters the
// system's code page can hold (a key filter, an export in that page).

#include <QList>

class QWidget;

namespace ql {

// The property name.
inline constexpr const char *kCharsetProperty = "Charset";

// Sets the system charset on the window's text boxes, labels, command
// buttons, combo boxes, item views and tab widgets; false without a window.
bool SetControlsToSysCharSet(QWidget *window);
// The same for a set of controls; other kinds of control are left alone.
bool SetItemsControlsToSysCharSet(const QList<QWidget *> &controls);

} // namespace ql
