#pragma once
// Turns editor output and outside HTML into the stored story HTML: a body
// fragment of simple tags, with no scripts and no highlight spans. One
// process-wide filter; the story editor provides it.

#include <QString>

namespace ql {

class HTMLTextFilter {
public:
    virtual ~HTMLTextFilter() = default;
    // The converted HTML; `ok` false when the text could not be converted
    // (callers then keep the text they gave).
    virtual QString Filter(const QString &html, bool bodyOnly, bool removeHighlights, bool &ok) = 0;
};

} // namespace ql
