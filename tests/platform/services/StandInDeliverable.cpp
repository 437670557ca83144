// A small shared library standing in for a deliverable: it links its own copy
// of the shared utilities and names itself from the build (Alpha or Beta).

#include "Deliverable.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

QL_DEFINE_DELIVERABLE(STAND_IN_NAME)

#define STAND_IN_API extern "C" __attribute__((visibility("default")))
#define CONCAT2(a, b) a##_##b
#define CONCAT(a, b) CONCAT2(a, b)
#define FN(name) CONCAT(STAND_IN_PREFIX, name)

STAND_IN_API void FN(setTrace)(int level, const char *folder)
{
    qlGeneral::ResetTraceState();
    ql::globalUtility().setTraceLevel(level);
    ql::globalUtility().setTraceFolder(QString::fromUtf8(folder));
}

STAND_IN_API int FN(traceLevel)()
{
    return ql::globalUtility().TraceLevel();
}

STAND_IN_API void FN(trace)(const char *text)
{
    qlGeneral::WriteTrace(QString::fromUtf8(text), 5, qlGeneral::tiIndent);
}

STAND_IN_API void FN(report)(const char *action)
{
    qlGeneral::ReportProblem(QString::fromUtf8(action), QString(), false);
}

STAND_IN_API double FN(nowUtc)()
{
    return ql::dateUtility().NowUTC();
}
