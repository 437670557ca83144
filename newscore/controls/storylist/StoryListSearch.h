#pragma once
// What the story list's search bar, preferences and chosen category ask for,
// turned into the list filter the news database reads (no widget here, so it
// is tested as a table of cases).
//
//   StoryListSearch search;
//   search.kind = nitStory; search.text = txtBasicSearch->text(); ...
//   const StoryListQuery query = BuildStoryListQuery(search);
//   newsDB.GetStoriesDisplayRS(query.filter);

#include "newscore/storage/ItemListFilter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace directory {
class DirectoryTree;
}

namespace newscore {

// The text the empty search box shows; typed by hand in any case it is no search.
inline constexpr const char *kAllItemsText = "<All Items>";

// The bits of the scope list's item data.
enum StoryListScope : int32_t {
    scopeTitle = 1,
    scopeBody = 2,
    scopeWebTitles = 4,
    scopeWebBodies = 8,
    scopeAuthor = 16,
    scopeEverything = 65535, // tested by equality, never as bits
};

// Which texts the news database keeps a SoundEx column of (its settings).
struct SoundExColumns {
    bool title = false, body = false, webTitle = false, webSubTitle = false, webBody = false,
         webBodyShort = false, notes = false;
};

struct StoryListSearch {
    enNewsItemType kind = nitUnknown;
    QString text;           // the search box as it stands, spaces kept
    int32_t scope = 0;      // item data of the chosen scope; 0 for none chosen
    int32_t hoursBack = 0;  // item data of the chosen date range; 0 for no limit
    bool showAllItems = false;
    int32_t category = 0;   // the chosen category; 0 is the top of the tree
    // The chosen category's descendants, each child before its own children.
    QList<int32_t> descendants;
    bool hasUser = false;
    int32_t sortPreference = 0; // the user's StoryListSortOrder
    bool useSoundEx = false;    // the user's UseSoundEx
    SoundExColumns soundEx;
    QDateTime nowUtc;
};

struct StoryListQuery {
    ItemListFilter filter;
    int32_t listSortOrder = 0; // 1 when the rows come by creation
    bool showProgress = false; // no date limit, or a long one
    bool showLoading = false;  // more than two calendar days back
};

// Whether the box's text is a search at all (not blank, not the placeholder).
bool IsSearchText(const QString &boxText);

StoryListQuery BuildStoryListQuery(const StoryListSearch &search);

// The numbers of every descendant of `node`, depth first, each child before
// its own children; empty without a node.
QList<int32_t> CategoryDescendants(const directory::DirectoryTree *node);

} // namespace newscore
