#pragma once
// Named values pulled out of command lines and name/value texts ("/DEBUG=MAX
// /SILENT", drag-and-drop texts, item descriptions, the query of an address).

#include <QString>

namespace qlGeneral {

// The value of `name` in `source`: "" when the name is absent. The name is
// matched only at the start of the source or right after a terminator (never
// inside a longer word), except tag-like names (beginning with "<", or used
// with the separator ">"), which match anywhere. A value that begins with a
// double quote runs to the next single double quote (or the end of the
// source), so it may hold the terminator; a doubled quote inside it stands for
// one. A name inside such a quoted value is no name: only a tag-like name is
// looked for there. Matching ignores letter case; the value keeps its own.
QString ExtractParameter(const QString &source, const QString &name, const QString &separator = QStringLiteral("="),
                         bool cleanUp = false, const QString &terminator = QStringLiteral(" "));

// The same, with the token-start rule only when `tokenStart` is true (and no
// exception for tag-like names), and the field clean-up.
QString ExtractParameterEx(const QString &source, const QString &name, const QString &separator, bool cleanUp,
                           const QString &terminator, bool tokenStart);

} // namespace qlGeneral
