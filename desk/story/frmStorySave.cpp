// Saving the story of the window.
#include "frmStory.h"

#include "trace/Trace.h"

namespace desk {

bool frmStory::SaveDetails()
{
    qlGeneral::TraceScope scope("frmStory", "SaveDetails");
    scope.exit(QStringLiteral("Saving is not available in this version yet"));
    return false;
}

} // namespace desk
