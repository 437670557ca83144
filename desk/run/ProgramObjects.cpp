#include "ProgramObjects.h"

namespace desk {

ProgramObjects &programObjects()
{
    static ProgramObjects objects;
    return objects;
}

} // namespace desk
