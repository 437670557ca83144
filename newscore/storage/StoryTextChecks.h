#pragma once
// What the story save finds wrong with a story's texts. The findings are
// information for the journalist (the story's CorruptedReason); a story is
// saved whatever they say.

#include <QString>
#include <QStringList>

namespace newscore::StoryTextChecks {

// The title a story without one is saved with.
inline const QString kUntitledStory = QStringLiteral("Untitled Story");

// The text a reader sees of a story's HTML (the body's plain text): tags
// gone, entities decoded, paragraphs on lines of their own.
QString PlainText(const QString &html);

// True when the title holds nothing but blanks. Only blanks count: a title
// of a tab is a title with an invalid character.
bool TitleMissing(const QString &title);

// The reasons, in order and each at most once: "No story title", the first
// title character below code 32, "No story body" (a plain text of nothing
// but white space), the first plain-text character below code 32 other than
// a carriage return or line feed. A code is written as two hexadecimal
// digits ("[Code &09]").
QStringList Reasons(const QString &title, const QString &plainBody);

// The reasons as CorruptedReason holds them: joined by ", ".
inline QString CorruptedReason(const QString &title, const QString &plainBody)
{
    return Reasons(title, plainBody).join(QStringLiteral(", "));
}

} // namespace newscore::StoryTextChecks
