/*
 * Builds one sentence for a missing feature and sends it to the trace; ShowNotAvailable also puts
 * it in an information box, after the trace line.
 */
#include "NotAvailable.h"

#include "trace/Trace.h"

#include "services/Interaction.h"

namespace ql {

QString NotAvailableText(const QString &what)
{
    return what + QStringLiteral(" is not available in this version yet.");
}

void ShowNotAvailable(const QString &what)
{
    TraceNotAvailable(what);
    services::msgBox(NotAvailableText(what), services::vbInformation);
}

void TraceNotAvailable(const QString &what)
{
    qlGeneral::WriteTrace(QStringLiteral("Not available: ") + NotAvailableText(what), qlGeneral::kTraceStepLevel);
}

} // namespace ql
