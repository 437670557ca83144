#pragma once
// The look of story text: the style rules of the classes "default" (the body
// font) and "highlight" (the highlight font) of the database settings.
//
// A Qt document takes its style rules when HTML is put into it, and makes its
// body anew each time, so a story view styles the document first and then
// sets its HTML through StoryDocumentHtml, whose body is of class "default".

#include "FontSettings.h"

#include <QString>

class QTextDocument;

namespace newscore {

// One rule: the selector (".default{" or ".highlight{") followed by the
// font's family, colour (when above 0), size (1 to 7), weight, style and
// decorations, and "}".
QString StoryStyleRule(const QString &selector, const FontSettings &font);

// Adds the two rules to the document's style sheet. They go after what the
// sheet holds, so a second call (after the fonts were changed) wins over the
// first.
void AddStoryStyleRules(QTextDocument &document, const FontSettings &body, const FontSettings &highlight);

// A story's HTML (a body fragment) as a whole page whose body is of class
// "default".
QString StoryDocumentHtml(const QString &bodyHtml);

} // namespace newscore
