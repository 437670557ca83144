#pragma once
// A directory that a test sets its users up in: it acts as the system, as a
// tool does, so every login, password and right may be set without anyone
// logged in. A test of rights logs its person in, or names it with
// setCaller.

#include "directory/Directory.h"

#include <memory>

namespace testsupport {

inline std::shared_ptr<directory::Directory> actingAsSystem(std::shared_ptr<directory::Directory> opened)
{
    if (opened)
        opened->setCaller(directory::Caller::System());
    return opened;
}

inline std::shared_ptr<directory::Directory> openDirectoryAsSystem(const database::DatabaseAddress &address,
                                                                   QString *error)
{
    return actingAsSystem(directory::Directory::Open(address, error));
}

inline std::shared_ptr<directory::Directory> openDirectoryAsSystem(std::shared_ptr<database::Connection> connection,
                                                                   QString *error)
{
    return actingAsSystem(directory::Directory::Open(std::move(connection), error));
}

} // namespace testsupport
