/*
 * Tags the text-bearing widgets of a window with the system's charset number as a dynamic
 * property, leaving their fonts and text untouched. The window version gathers all descendants and
 * passes them to the list version, which filters and tags them. Trace calls indent on entry and
 * outdent on each way out, so a new early return needs its own outdent.
 */
#include "ControlCharset.h"

#include "localisation/Localisation.h"
#include "trace/Trace.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace ql {

namespace {

bool carriesText(const QWidget *w)
{
    // Check boxes and radio buttons are also abstract buttons, so they are ruled out here, before
    // the other kinds are tried.
    if (qobject_cast<const QAbstractButton *>(w))
        return !qobject_cast<const QCheckBox *>(w) && !qobject_cast<const QRadioButton *>(w);
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QTabWidget *>(w);
}

} // namespace

bool SetControlsToSysCharSet(QWidget *window)
{
    using namespace qlGeneral;
    WriteTrace(QStringLiteral("Start LocalisationFN:SetControlsToSysCharSet"), kTraceEntryLevel, tiIndent);
    if (!window) {
        WriteTrace(QStringLiteral("Exit LocalisationFN:SetControlsToSysCharSet - No Form specified"),
                   kTraceEntryLevel, tiOutdent);
        return false;
    }
    WriteTrace(QStringLiteral("Form: ") + window->objectName(), kTraceEntryLevel);
    // The search is recursive, so controls nested in frames are included, but the window itself is
    // not.
    const bool done = SetItemsControlsToSysCharSet(window->findChildren<QWidget *>());
    WriteTrace(QStringLiteral("Finish LocalisationFN:SetControlsToSysCharSet"), kTraceEntryLevel, tiOutdent);
    return done;
}

bool SetItemsControlsToSysCharSet(const QList<QWidget *> &controls)
{
    using namespace qlGeneral;
    WriteTrace(QStringLiteral("Start LocalisationFN:SetItemsControlsToSysCharSet"), kTraceEntryLevel, tiIndent);
    // Read once, so every control in the call gets the same value.
    const int charset = localisation().SystemCharset();
    for (QWidget *control : controls) {
        if (!control || !carriesText(control))
            continue;
        control->setProperty(kCharsetProperty, charset);
    }
    WriteTrace(QStringLiteral("Finish LocalisationFN:SetItemsControlsToSysCharSet"), kTraceEntryLevel, tiOutdent);
    // True even for an empty list or when no control qualified.
    return true;
}

} // namespace ql
