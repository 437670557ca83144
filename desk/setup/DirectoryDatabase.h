#pragma once
// The directory's database on a PostgreSQL server, as the set-up and the
// start-up meet it: a server that has no database "Directory" yet is offered
// to make it, with the engineer's consent; a refusal or a failure is said in
// a box naming what is missing and the exact `createdb` line that makes it,
// so nothing ends without a word.

#include "database/DatabaseAddress.h"

#include <QString>
#include <memory>

namespace directory {
class Directory;
}

namespace setup {

// Where the question is asked: the wizard stays on its summary after a
// refusal ("click Next again"), the start-up stops ("start again").
enum class DirectoryOffer { Wizard, Startup };

// For a directory at the address that lives on a server: true when its
// database is there or was made on the engineer's Yes, or when the server
// could not be asked (its reason comes later, where the directory opens);
// false, after the box, when it is missing and was not made.
bool EnsureDirectoryDatabase(const database::DatabaseAddress &address, DirectoryOffer where);

// The start-up's directory of the profile: opened, its server database
// offered first when missing; null, after a box saying why in plain words,
// when it does not open.
std::shared_ptr<directory::Directory> OpenProfileDirectory(const QString &profile);

} // namespace setup
