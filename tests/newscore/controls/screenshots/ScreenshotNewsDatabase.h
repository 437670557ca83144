#pragma once
// The news database the controls' screenshot programs fill: a new SQLite
// database "Screens" of station "Screens" in a folder of the program's own,
// bound to a news database object for editing.

#include <QString>

#include <memory>

namespace database {
class Connection;
}
namespace newscore {
class cNewsDB;
}

namespace testsupport {

// The open connection, or none (with the reason on standard error) when the
// database cannot be made.
std::shared_ptr<database::Connection> openScreenshotNewsDatabase(const QString &folder, newscore::cNewsDB &newsDB);

} // namespace testsupport
