#pragma once
// The text operations of the publisher's template language, free of any
// story or publisher state: the page stamp, the escaped tag forms made plain,
// tag replacement, value escaping, repeat blocks and destination name codes.
// Every tag and marker is found without regard to letter case.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace newscore::TemplateText {

// The three stamp lines (and an empty line) inserted after the line break
// that follows the first "<HTML>", or, in a page with a head, after the line
// break that ends the head's start tag (directly after the tag when more
// follows on its line); a text without "<HTML>" or without a line break after
// it is returned unchanged. `now` is the local time.
QString AddPageStamp(const QString &text, const QDateTime &now);

// Each open marker found, with the next close marker after it, becomes the
// new open and close texts; what lies between stays. Stops at the first
// marker missing (an unclosed pair leaves the rest as it is).
QString ReplaceMarkerPair(const QString &text, const QString &openMarker, const QString &closeMarker,
                          const QString &newOpen, const QString &newClose);

// The ten escaped tag forms of a template made plain, legacy forms first.
QString UnescapeTemplateTags(const QString &text);

// Every occurrence of the tag replaced by the value; with `lineBreaks` the
// value's CR LF and then remaining LF become "<br>" first.
QString ReplaceTag(const QString &text, const QString &tag, const QString &value, bool lineBreaks);

// A plain value made safe to stand in a page: "&", "<", ">", '"' and "'" as
// entities (XML's own for "'" when `xml`), and the characters XML 1.0 and
// HTML forbid in a document (control characters other than tab, line feed
// and carriage return, U+FFFE, U+FFFF, halves of surrogate pairs standing
// alone) left out, so that a strict reader takes the page or the feed.
QString EscapeValue(const QString &value, bool xml);

// Whether an address names no place: empty or blank, or a scheme alone
// ("http://", the settings' default for the feed's addresses).
bool IsUnsetAddress(const QString &address);

// Each block from `openTag` to the next `closeTag` (both included) replaced
// by `expand` of the text between; stops at the first tag missing.
QString ExpandRepeatBlocks(const QString &text, const QString &openTag, const QString &closeTag,
                           const std::function<QString(const QString &)> &expand);

// "*" the reference, "?" the position, then "@D", "@M", "@Y" (any letter
// case) today's two-digit day, month and four-digit year.
QString ExpandDestinationName(const QString &pattern, int32_t reference, int32_t position, const QDate &today);

// The path without its extension (the folder kept), the file name without
// folder and extension, and the extension without its point.
QString WithoutExtension(const QString &path);
QString BaseName(const QString &path);
QString Extension(const QString &path);
// The folder of `path` relative to the folder of `base`, with "/" between
// folders; empty when both lie in the same folder.
QString RelativeFolder(const QString &path, const QString &base);

} // namespace newscore::TemplateText
