#pragma once
// What the story ticker shows: the question for the latest stories, one link
// per unread story, and the story a clicked link names. The main window runs
// the question and writes the links into its scroller.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

namespace desk::StoryTickerFeed {

// At most this many of the newest stories are read.
inline constexpr int kMostStories = 150;
// The host of the story links: reserved, so it is never resolved.
inline constexpr const char *kLinkHost = "ticker.invalid";

// The fragments of the story list question and their bound values.
struct Query {
    QString where;
    QString order;
    QVariantList values;
};

// Stories stamped after nowUtc less periodSeconds, newest first: by last
// change for sort order 0, by creation for 1 (any other order counts as 0).
// `categories` is the user's "StoryTickerCategories": numbers separated by
// "|", each read as a whole number; empty means every category.
Query QueryFor(int32_t sortOrder, int32_t periodSeconds, const QDateTime &nowUtc, const QString &categories);

// The address of a story's link.
QString StoryLink(int32_t reference);
// One story's entry: its link around the title in red italics, the title
// shown as text (nothing for a null title), then three spaces.
QString Entry(int32_t reference, const QVariant &title);
// The story a link names (its "?StoryRef=" value read as a number, rounded);
// 0 when the address names none.
int32_t StoryReferenceOf(const QString &address);

} // namespace desk::StoryTickerFeed
