#include "NewsProgram.h"

namespace desk {

NewsProgram &newsProgram()
{
    static NewsProgram program;
    return program;
}

} // namespace desk
