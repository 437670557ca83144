#pragma once
// Marks the newsroom's highlight words in a story's HTML: every occurrence of
// an entry in the text the reader sees is wrapped in the highlight span.
// Tag names, attribute values, comments, scripts, style blocks and entity
// references are never touched, so a word that also names a tag or sits in an
// attribute cannot break the markup. Letter case is ignored (the occurrence
// keeps its own); no word boundaries are looked for, so an entry also matches
// inside a longer word. An entry may span entity references ("AT&amp;T"
// matches "at&t") and a non-breaking space matches a space.

#include <QString>

namespace newscore {

inline const QString kHighlightSpanStart = QStringLiteral("<span class=\"highlight\">");
inline const QString kHighlightSpanEnd = QStringLiteral("</span>");

// Wraps every occurrence of `entry` in `html`; true when at least one was
// wrapped. An empty entry marks nothing.
bool MarkHighlightEntry(QString &html, const QString &entry);

} // namespace newscore
