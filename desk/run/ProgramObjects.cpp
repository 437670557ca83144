/*
 * Holds the run's one shared set of objects, created empty on first use, and looks up its current
 * user.
 */
#include "ProgramObjects.h"

#include "directory/Directory.h"

namespace desk {

ProgramObjects &programObjects()
{
    static ProgramObjects objects;
    return objects;
}

std::shared_ptr<directory::DirectoryUser> loggedOnUser()
{
    const auto &directory = programObjects().Directory;
    return directory ? directory->CurrentUser() : nullptr;
}

} // namespace desk
