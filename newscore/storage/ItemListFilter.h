#pragma once
// What a story, audio or bulletin list asks of the news database, as values:
// the search bar and the category tree of a list say what they want here, and
// only the data layer turns it into SQL, every outside value bound. The list
// never writes SQL text.
//
//   ItemListFilter filter;
//   filter.kind = nitStory;
//   filter.search = ItemListFilter::Search{typed, {ListColumn::Title, ListColumn::Body}};
//   filter.categories = {12, 13, 14};
//   filter.order = ListOrder::LastModifiedDescending;
//   newsDB.GetStoriesDisplayRS(filter);

#include "newscore/items/NewsItemTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

namespace audiostore {
class DuzoRazAudio;
}
namespace database {
class Connection;
}

namespace newscore {

// The text columns a list can search; each kind has only some of them.
// Stories: all. Audio items: Title, Author, OutCue. Bulletins: Title.
enum class ListColumn { Title, Body, WebTitle, WebSubTitle, WebBody, WebBodyShort, Author, Notes, OutCue };

// The orders a list can ask for.
enum class ListOrder { None, TitleAscending, CreatedDescending, LastModifiedDescending };

// The archive category of stories and audio items.
inline constexpr int32_t kArchiveCategory = 900;

struct ItemListFilter {
    // One literal text (spaces kept; "%", "_" and "\" match themselves),
    // contained in any of `columns`; in the same group, the SoundEx code
    // contained in the SoundEx column of any of `soundExColumns` (Title,
    // Body, the four web texts and Notes have one; the spaces of the code
    // match anything). With both column sets empty the search matches nothing.
    struct Search {
        QString text;
        QList<ListColumn> columns;
        // The code GlobalUtility::SoundEx gives for the text as typed (the
        // coding the saves store); empty for no SoundEx terms.
        QString soundEx;
        QList<ListColumn> soundExColumns;
    };

    enNewsItemType kind = nitStory;
    std::optional<Search> search;
    // A cart number ("Cart:"): a story whose carts hold it as one whole
    // entry, an audio item whose cart it is; compared in the form the news
    // database stores (StoredCartNumber.h). Stories and audio items only.
    std::optional<QString> cart;
    // Contained in the author ("Author:"). Stories and audio items only.
    std::optional<QString> author;
    // Created at or after this moment (any zone; compared in UTC).
    std::optional<QDateTime> createdFrom;
    // Only these categories; empty for every category.
    QList<int32_t> categories;
    // Leave out the archive category (kArchiveCategory).
    bool excludeArchive = true;
    ListOrder order = ListOrder::None;
};

// A filter as the clauses of a list statement, each without its keyword and
// each may be empty: `where` on the rows of the kind's table, `outerWhere` on
// the finished rows (stories: the joined carts), `order` on the finished rows;
// `values` bound to their "?" marks in the order where, outerWhere.
struct ListClauses {
    QString where;
    QString outerWhere;
    QString order;
    QVariantList values;
};

// The clauses of `filter`, whose kind must be `kind`; nothing, with `error`
// saying why, when the filter asks for something the kind lacks (a column,
// SoundEx column, cart or author search) or is of another kind. `store`
// gives the stored form of a cart number (may be null: then trimmed only).
std::optional<ListClauses> ListClausesOf(const ItemListFilter &filter, enNewsItemType kind,
                                         const audiostore::DuzoRazAudio *store, QString *error);

// `text` for a LIKE pattern whose value travels bound: "%", "_" and the
// escape character match only themselves; the pattern needs
// qlGeneral::LikeEscapeClause() after it.
QString LikeLiteral(const QString &text);

} // namespace newscore
