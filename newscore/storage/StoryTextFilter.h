#pragma once
// The stored form of a story's HTML texts (body, short body, web bodies,
// notes): the process-wide HTML text filter that the story editor installs
// turns them into a body fragment of simple tags; the highlight spans that
// story reading marks into a body never reach the database, with or without
// a filter.

#include <QString>
#include <memory>

namespace ql {
class HTMLTextFilter;
}

namespace newscore::StoryTextFilter {

// Installs the filter every story save uses (null: none) and answers the one
// installed before.
std::shared_ptr<ql::HTMLTextFilter> Install(std::shared_ptr<ql::HTMLTextFilter> filter);
std::shared_ptr<ql::HTMLTextFilter> Installed();

// The text as it is stored: converted by the installed filter (body only,
// highlights removed); the text as given when there is no filter or it
// fails (`converted` then false); in every case without highlight spans.
QString StoredText(const QString &html, bool *converted = nullptr);

// The text without the highlight spans (their contents stay); every other
// tag, nested spans included, is kept as it stands.
QString RemoveHighlightSpans(const QString &html);

} // namespace newscore::StoryTextFilter
