#include "ItemListFilter.h"

#include "StoredCartNumber.h"
#include "StoryLists.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"
#include "text/SqlText.h"

#include <QMap>
#include <QStringList>

namespace newscore {

namespace {

using database::Connection;
using database::Identifier;

// What one kind's table holds: its searchable text columns and, for those
// that have one, their SoundEx columns.
struct KindColumns {
    QString name; // for the caller's error
    QMap<ListColumn, Identifier> text;
    QMap<ListColumn, Identifier> soundEx;
    Identifier category;
    Identifier created;
    Identifier author;
    Identifier title;
    Identifier lastModified;
    bool hasCarts = false;
};

std::optional<KindColumns> columnsOf(enNewsItemType kind)
{
    switch (kind) {
    case nitStory: {
        namespace S = schema::Stories;
        return KindColumns{QStringLiteral("stories"),
                           {{ListColumn::Title, S::Title},
                            {ListColumn::Body, S::Body},
                            {ListColumn::WebTitle, S::WebTitle},
                            {ListColumn::WebSubTitle, S::WebSubTitle},
                            {ListColumn::WebBody, S::WebBody},
                            {ListColumn::WebBodyShort, S::WebBodyShort},
                            {ListColumn::Author, S::Author},
                            {ListColumn::Notes, S::Notes},
                            {ListColumn::OutCue, S::OutCue}},
                           {{ListColumn::Title, S::TitleSoundEx},
                            {ListColumn::Body, S::BodySoundEx},
                            {ListColumn::WebTitle, S::WebTitleSoundEx},
                            {ListColumn::WebSubTitle, S::WebSubTitleSoundEx},
                            {ListColumn::WebBody, S::WebBodySoundEx},
                            {ListColumn::WebBodyShort, S::WebBodyShortSoundEx},
                            {ListColumn::Notes, S::NotesSoundEx}},
                           S::Category,
                           S::Created,
                           S::Author,
                           S::Title,
                           S::LastModified,
                           true};
    }
    case nitAudio: {
        namespace A = schema::Audio;
        return KindColumns{QStringLiteral("audio items"),
                           {{ListColumn::Title, A::Title}, {ListColumn::Author, A::Author}, {ListColumn::OutCue, A::OutCue}},
                           {{ListColumn::Title, A::TitleSoundEx}},
                           A::Category,
                           A::Created,
                           A::Author,
                           A::Title,
                           A::LastModified,
                           true};
    }
    case nitBulletin: {
        namespace B = schema::Bulletins;
        return KindColumns{QStringLiteral("bulletins"),
                           {{ListColumn::Title, B::Title}},
                           {},
                           B::Category,
                           B::Created,
                           Identifier(),
                           B::Title,
                           B::LastModified,
                           false};
    }
    default:
        return std::nullopt;
    }
}

const char *columnName(ListColumn column)
{
    switch (column) {
    case ListColumn::Title:
        return "title";
    case ListColumn::Body:
        return "body";
    case ListColumn::WebTitle:
        return "web title";
    case ListColumn::WebSubTitle:
        return "web sub-title";
    case ListColumn::WebBody:
        return "web body";
    case ListColumn::WebBodyShort:
        return "short web body";
    case ListColumn::Author:
        return "author";
    case ListColumn::Notes:
        return "notes";
    case ListColumn::OutCue:
        return "out-cue";
    }
    return "?";
}

QString containsTerm(Identifier column, const QString &pattern, QVariantList &values)
{
    values << pattern;
    return Connection::quote(column) + QStringLiteral(" LIKE ?") + qlGeneral::LikeEscapeClause();
}

QString containing(const QString &text)
{
    return QStringLiteral("%") + LikeLiteral(text) + QStringLiteral("%");
}

} // namespace

QString LikeLiteral(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == qlGeneral::kLikeEscapeCharacter)
            escaped += QChar(qlGeneral::kLikeEscapeCharacter);
        escaped += c;
    }
    return escaped;
}

std::optional<ListClauses> ListClausesOf(const ItemListFilter &filter, enNewsItemType kind,
                                         const audiostore::DuzoRazAudio *store, QString *error)
{
    auto refuse = [error](const QString &why) -> std::optional<ListClauses> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const std::optional<KindColumns> table = columnsOf(kind);
    if (!table || filter.kind != kind)
        return refuse(QStringLiteral("The list filter is for items of type %1, not %2").arg(filter.kind).arg(kind));

    ListClauses clauses;
    QStringList conditions;
    if (filter.search) {
        const ItemListFilter::Search &search = *filter.search;
        QStringList terms;
        for (const ListColumn column : search.columns) {
            if (!table->text.contains(column))
                return refuse(QStringLiteral("The %1 have no %2 to search").arg(table->name, columnName(column)));
            terms << containsTerm(table->text.value(column), containing(search.text), clauses.values);
        }
        if (!search.soundEx.isEmpty()) {
            // The code's spaces part the words' codes: any text may lie between them.
            const QString pattern = containing(search.soundEx).replace(u' ', u'%');
            for (const ListColumn column : search.soundExColumns) {
                if (!table->soundEx.contains(column))
                    return refuse(
                        QStringLiteral("The %1 keep no SoundEx of the %2").arg(table->name, columnName(column)));
                terms << containsTerm(table->soundEx.value(column), pattern, clauses.values);
            }
        }
        // A search in no column finds nothing rather than everything.
        conditions << (terms.isEmpty() ? QStringLiteral("1 = 0") : QLatin1Char('(') + terms.join(" OR ") + ')');
    }
    if (filter.author) {
        if (table->author.isEmpty())
            return refuse(QStringLiteral("The %1 have no author to search").arg(table->name));
        conditions << containsTerm(table->author, containing(*filter.author), clauses.values);
    }
    if (filter.cart && !table->hasCarts)
        return refuse(QStringLiteral("The %1 have no carts to search").arg(table->name));
    const QString cart = filter.cart ? StoredCartNumber(store, *filter.cart) : QString();
    if (filter.cart && kind == nitAudio) {
        conditions << Connection::quote(schema::Audio::HDReference) + QStringLiteral(" = ?");
        clauses.values << cart;
    }
    if (filter.createdFrom) {
        conditions << Connection::quote(table->created) + QStringLiteral(" >= ?");
        // The stored dates are UTC; the binding takes the moment's fields.
        clauses.values << filter.createdFrom->toUTC();
    }
    if (!filter.categories.isEmpty()) {
        QStringList marks;
        for (const int32_t category : filter.categories) {
            marks << QStringLiteral("?");
            clauses.values << category;
        }
        conditions << Connection::quote(table->category) + QStringLiteral(" IN (") + marks.join(", ") + ')';
    }
    if (filter.excludeArchive) {
        conditions << Connection::quote(table->category) + QStringLiteral(" <> ?");
        clauses.values << kArchiveCategory;
    }
    clauses.where = conditions.join(QStringLiteral(" AND "));
    // A story's carts are tested on its finished row, where they are joined.
    if (filter.cart && kind == nitStory)
        clauses.outerWhere = StoryLists::CartSearchCondition(cart, clauses.values);

    switch (filter.order) {
    case ListOrder::None:
        break;
    case ListOrder::TitleAscending:
        clauses.order = Connection::quote(table->title) + QStringLiteral(" ASC");
        break;
    case ListOrder::CreatedDescending:
        clauses.order = Connection::quote(table->created) + QStringLiteral(" DESC");
        break;
    case ListOrder::LastModifiedDescending:
        clauses.order = Connection::quote(table->lastModified) + QStringLiteral(" DESC");
        break;
    }
    return clauses;
}

} // namespace newscore
