#include "EngineDebugMode.h"

#include "utility/UtilityObjects.h"

namespace newscore {

int32_t DebugMode()
{
    return ql::globalUtility().TraceLevel();
}

void SetDebugMode(int32_t level)
{
    ql::globalUtility().setTraceLevel(level);
}

} // namespace newscore
