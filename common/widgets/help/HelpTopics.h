#pragma once
// Which page of the manual explains each window, by the window's class.
#include <QString>

namespace ql {

// The page for a window class ("desk::frmStory" or "frmStory"); "" for a
// class the manual does not name.
QString HelpTopicOfWindow(const QString &className);
// A class name without its namespaces ("desk::frmStory" is "frmStory").
QString BareClassName(const QString &className);

} // namespace ql
