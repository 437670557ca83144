#pragma once
// A trace folder of the test's own, for tests that read what was traced: the
// trace state starts afresh, and when the test ends the trace goes back to
// its usual folder, so the traces of later tests of the same program never
// make the removed folder again. For programs that link the shared utilities.

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QTemporaryDir>

namespace testsupport {

class ScopedTraceFolder {
public:
    ScopedTraceFolder()
    {
        qlGeneral::ResetTraceState();
        ql::globalUtility().setTraceFolder(m_dir.path() + QLatin1Char('/'));
    }
    ~ScopedTraceFolder() { qlGeneral::ResetTraceState(); }
    ScopedTraceFolder(const ScopedTraceFolder &) = delete;
    ScopedTraceFolder &operator=(const ScopedTraceFolder &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
