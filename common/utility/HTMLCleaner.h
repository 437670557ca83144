#pragma once
// The HTML text filter of the newsroom: turns editor output and outside HTML
// into the stored story HTML, a body fragment of simple tags.
//
// Kept: p, br, b, i, u, s, ul, ol, li, h1 to h6, a (with an http, https or
// mailto address only) and font (with size 1 to 7 and a colour). The span
// styles the story editor writes (weight, italic, underline, line-through,
// size, colour) become those tags; strong, em and strike become b, i and s.
// Removed: script and style elements and the head with their content,
// comments, every other tag (its text stays; a block such as a div still
// starts a paragraph of its own, so the lines read as before), every other
// attribute (event attributes included), other address schemes and, when
// asked, the highlight spans. Text and character references are kept as
// they stand; only a document written with preserved white space (the
// editor's own) has its runs of spaces kept as non-breaking spaces.
//
// Any text is accepted, and the filter's own output comes back unchanged. It
// holds no state, so one instance serves the whole process from any thread.

#include "HTMLTextFilter.h"

namespace ql {

class HTMLCleaner : public HTMLTextFilter {
public:
    // `bodyOnly` false wraps the fragment in a bare html and body element.
    QString Filter(const QString &html, bool bodyOnly, bool removeHighlights, bool &ok) override;
};

} // namespace ql
