#pragma once
// The stored form of a story's HTML texts (body, short body, web bodies,
// notes): the process-wide HTML text filter turns them into a body fragment
// of simple tags. It is the one a program installs (the story editor's), else
// the HTML cleaner, made on first use; the highlight spans that story reading
// marks into a body never reach the database, whatever the filter does.

#include <QString>
#include <memory>

namespace ql {
class HTMLTextFilter;
}

namespace newscore::StoryTextFilter {

// Installs the filter every story save uses (null: none, so the HTML cleaner
// serves) and answers the one installed before.
std::shared_ptr<ql::HTMLTextFilter> Install(std::shared_ptr<ql::HTMLTextFilter> filter);
std::shared_ptr<ql::HTMLTextFilter> Installed();

// The text as it is stored: converted by the installed filter, else by the
// HTML cleaner (body only, highlights removed); the text as given when the
// filter fails (`converted` then false); in every case without highlight
// spans.
QString StoredText(const QString &html, bool *converted = nullptr);

// The text without the highlight spans (their contents stay); every other
// tag, nested spans included, is kept as it stands.
QString RemoveHighlightSpans(const QString &html);

} // namespace newscore::StoryTextFilter
