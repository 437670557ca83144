#pragma once
// The one rule for what this version does not have yet: a window whose kind
// has no creator, or a command whose work has not landed. The person is told
// "<what> is not available in this version yet." and the trace says so; the
// caller then ends its routine as it ends a refusal there. Windows that the
// start-up loads by itself are only traced, so a start is not interrupted by
// boxes the person did not ask for.

#include <QString>

namespace ql {

// "<what> is not available in this version yet."
QString NotAvailableText(const QString &what);
// The information box and the trace line.
void ShowNotAvailable(const QString &what);
// The trace line only.
void TraceNotAvailable(const QString &what);

} // namespace ql
