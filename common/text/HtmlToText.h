#pragma once
// The plain text of an HTML text, as a reader sees it: tags gone, entities
// decoded, block elements on lines of their own, and a "<" that opens no tag
// kept as text, as an HTML parser reads it. Word counts and the plain forms
// of stories are taken from it.

#include <QString>

namespace qlGeneral {

QString HtmlToText(const QString &html);

} // namespace qlGeneral
