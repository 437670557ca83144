/*
 * Turns the state of the search bar, preferences and category into one filter plus hints for the
 * display. BuildStoryListQuery settles the order, the text, the date limit and the category in
 * turn, each step writing its own part of the same filter. The text ends up as a cart filter, an
 * author filter or a column search, at most one of the three. CategoryDescendants flattens a
 * category tree into the list of numbers that StoryListSearch::descendants takes.
 */
#include "StoryListSearch.h"

#include "directory/DirectoryTree.h"

#include "utility/UtilityObjects.h"
#include "utility/GlobalUtility.h"

namespace newscore {

namespace {

bool startsWithWord(const QString &text, const char *word)
{
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Showing all items outranks the user's preference, and without a user the order is by creation. A
// preference other than 0 or 1 is still passed on in listSortOrder, but the filter then asks for
// no order.
ListOrder orderFor(const StoryListSearch &search, int32_t *listSortOrder)
{
    if (search.showAllItems) {
        *listSortOrder = 0;
        return ListOrder::TitleAscending;
    }
    if (!search.hasUser) {
        *listSortOrder = 1;
        return ListOrder::CreatedDescending;
    }
    *listSortOrder = search.sortPreference;
    switch (search.sortPreference) {
    case 0:
        return ListOrder::LastModifiedDescending;
    case 1:
        return ListOrder::CreatedDescending;
    default:
        return ListOrder::None;
    }
}

// The columns the scope searches in a list of `kind`, and those of them whose
// SoundEx the database keeps, in the order the terms are listed.
void scopeColumns(const StoryListSearch &search, QList<ListColumn> *columns, QList<ListColumn> *soundEx)
{
    const int32_t s = search.scope;
    // scopeEverything contains every scope bit, so the bit tests below succeed for it too;
    // equality is needed only for Notes and OutCue, which have no bit of their own. For a story,
    // scope 17 (1 + 16) gives Title and Author, while 65535 gives all nine columns.
    const bool everything = s == scopeEverything;
    const SoundExColumns &kept = search.soundEx;
    switch (search.kind) {
    case nitStory:
        if (s & scopeTitle)
            *columns << ListColumn::Title;
        if (s & scopeBody)
            *columns << ListColumn::Body;
        if (s & scopeAuthor)
            *columns << ListColumn::Author;
        if (s & scopeWebTitles)
            *columns << ListColumn::WebTitle << ListColumn::WebSubTitle;
        if (s & scopeWebBodies)
            *columns << ListColumn::WebBody << ListColumn::WebBodyShort;
        if (everything)
            *columns << ListColumn::Notes << ListColumn::OutCue;
        // A SoundEx column is listed only if the scope covers it and the database keeps it.
        if (kept.title && (s & scopeTitle))
            *soundEx << ListColumn::Title;
        if (kept.body && (s & scopeBody))
            *soundEx << ListColumn::Body;
        if (s & scopeWebTitles) {
            if (kept.webTitle)
                *soundEx << ListColumn::WebTitle;
            if (kept.webSubTitle)
                *soundEx << ListColumn::WebSubTitle;
        }
        if (s & scopeWebBodies) {
            if (kept.webBody)
                *soundEx << ListColumn::WebBody;
            if (kept.webBodyShort)
                *soundEx << ListColumn::WebBodyShort;
        }
        if (kept.notes && everything)
            *soundEx << ListColumn::Notes;
        break;
    // Audio has no body or web columns here, so a scope of scopeBody alone leaves both lists
    // empty.
    case nitAudio:
        if (s & scopeTitle)
            *columns << ListColumn::Title;
        if (s & scopeAuthor)
            *columns << ListColumn::Author;
        if (everything)
            *columns << ListColumn::OutCue;
        if (kept.title && (s & scopeTitle))
            *soundEx << ListColumn::Title;
        break;
    default:
        // A bulletin has a title only: "Author" leaves both sets empty, which
        // matches nothing.
        if (s & scopeTitle)
            *columns << ListColumn::Title;
        break;
    }
}

} // namespace

bool IsSearchText(const QString &boxText)
{
    // Trimming serves this test only; the search itself uses the text with its spaces.
    const QString trimmed = boxText.trimmed();
    return !trimmed.isEmpty() && trimmed.compare(QLatin1String(kAllItemsText), Qt::CaseInsensitive) != 0;
}

StoryListQuery BuildStoryListQuery(const StoryListSearch &search)
{
    StoryListQuery query;
    ItemListFilter &filter = query.filter;
    filter.kind = search.kind;
    filter.order = orderFor(search, &query.listSortOrder);

    // Cleared by the two prefix searches, which look in the archive as well.
    bool archiveRule = true;
    if (IsSearchText(search.text)) {
        // The text as typed, leading and trailing spaces included.
        const QString &raw = search.text;
        const bool byPrefix = search.kind == nitStory || search.kind == nitAudio;
        // The prefix must be the very first characters: "cart:12" gives cart "12", but " cart:12"
        // is searched as ordinary text, and so is either in a bulletin list. What follows the
        // prefix is kept with its spaces.
        if (byPrefix && startsWithWord(raw, "CART:")) {
            filter.cart = raw.mid(5);
            archiveRule = false;
        } else if (byPrefix && startsWithWord(raw, "AUTHOR:")) {
            filter.author = raw.mid(7);
            archiveRule = false;
        } else if (search.scope != 0) {
            ItemListFilter::Search terms;
            terms.text = raw;
            QList<ListColumn> soundExColumns;
            scopeColumns(search, &terms.columns, &soundExColumns);
            if (search.hasUser && search.useSoundEx && !soundExColumns.isEmpty()) {
                terms.soundEx = ql::globalUtility().SoundEx(raw, true);
                // Without a code for the text the SoundEx columns stay out, leaving a plain column
                // search.
                if (!terms.soundEx.isEmpty())
                    terms.soundExColumns = soundExColumns;
            }
            filter.search = terms;
        }
    }

    if (!search.showAllItems) {
        if (search.hoursBack == 0) {
            query.showProgress = true;
        } else {
            // The LL suffix makes the product 64-bit, so a large number of hours cannot overflow.
            const QDateTime start = search.nowUtc.toUTC().addSecs(-3600LL * search.hoursBack);
            // Counts UTC calendar days, not hours, so the time of day matters: 60 hours back from
            // Thursday 13:00 is Tuesday 01:00, two days and no flags; from Thursday 10:00 it is
            // Monday 22:00, three days and both flags.
            if (start.date().daysTo(search.nowUtc.toUTC().date()) > 2) {
                query.showProgress = true;
                query.showLoading = true;
            }
            filter.createdFrom = start;
        }
    }

    // Category 0 sets no category limit. Category 5 with descendants 7 and 9 gives 5, 7, 9.
    if (search.category > 0)
        filter.categories = QList<int32_t>{search.category} + search.descendants;
    // Archived items are left out unless a prefix search was made or the archive itself is the
    // chosen category.
    filter.excludeArchive = archiveRule && search.category != kArchiveCategory;
    return query;
}

QList<int32_t> CategoryDescendants(const directory::DirectoryTree *node)
{
    QList<int32_t> numbers;
    if (!node)
        return numbers;
    // Children are numbered from 1. Each number is added before its subtree: children 3 (holding
    // 8) and 4 give 3, 8, 4. The node's own number is not included, which is why the query puts
    // the chosen category in front.
    for (int16_t i = 1; i <= node->ChildCount(); ++i) {
        const directory::DirectoryTree::Ptr child = node->Child(i);
        if (!child)
            continue;
        numbers << child->ItemNumber();
        numbers << CategoryDescendants(child.get());
    }
    return numbers;
}

} // namespace newscore
