#pragma once
// The picture editor's trace lines: "Start uImageEditor.<routine>" when a
// routine begins, indenting after it, and "Finish uImageEditor.<routine>"
// when it ends.

#include "trace/Trace.h"

#include <QString>

namespace newscore::pictures {

inline qlGeneral::TraceScope editorTrace(const char *routine, int32_t level = qlGeneral::kTraceStepLevel)
{
    const QString name = QStringLiteral("uImageEditor.") + QLatin1String(routine);
    return {name, QStringLiteral("Start ") + name, level};
}

} // namespace newscore::pictures
