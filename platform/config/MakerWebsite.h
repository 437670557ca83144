#pragma once
// The maker's web site, a machine-scope setting: the help menus' web pages
// (the main program's and the recovery utility's) and the floating ticker's
// entry open its pages, and hide themselves while it is empty.
#include <QString>
#include <QUrl>

namespace config {

// The setting as stored, trimmed; "" when unset.
QString MakerWebsite();
// The page at that path of the maker's site; an invalid address when unset.
QUrl MakerWebPage(const QString &path);

} // namespace config
