#include "StoryLists.h"

#include "ListQuery.h"
#include "StoredValues.h"

#include "newscore/EngineError.h"
#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"

#include "errors/ErrorReporting.h"
#include "text/SqlText.h"
#include "trace/Trace.h"

#include <QStringList>

namespace newscore {

namespace {

namespace S = schema::Stories;
namespace A = schema::StoriesAudio;
using database::Connection;

const QString kAction = QStringLiteral("reading the Stories for Display from the database");
// The first rows of a streamed list on the server, read apart (see DisplayRows).
constexpr int kFirstRowsApart = 250;

// The story's cart numbers in Position order, joined with ",": NULL when it
// has none. The engines join in order in different ways; a cart list whose
// positions repeat (two workstations saving at once) keeps the order the
// engine finds them in.
// `rows` names the rows that hold the story's Reference.
QString joinedCarts(const Connection &connection, const QString &rows)
{
    const QString cart = Connection::quote(A::Table) + '.' + Connection::quote(A::HDReference);
    const QString position = Connection::quote(A::Table) + '.' + Connection::quote(A::Position);
    const QString rowsOfStory = QStringLiteral(" FROM %1 WHERE %1.%2 = %3.%4")
                                    .arg(Connection::quote(A::Table), Connection::quote(A::StoryReference), rows,
                                         Connection::quote(S::Reference));
    if (connection.engine() == database::Engine::PostgreSQL)
        return QStringLiteral("(SELECT string_agg(CAST(%1 AS text), ',' ORDER BY %2)%3)")
            .arg(cart, position, rowsOfStory);
    // SQLite's group_concat has no order of its own before 3.44; as a window
    // function over the whole ordered frame it joins in that order.
    return QStringLiteral("(SELECT group_concat(%1, ',') OVER (ORDER BY %2 ROWS BETWEEN UNBOUNDED PRECEDING AND "
                          "UNBOUNDED FOLLOWING)%3 LIMIT 1)")
        .arg(cart, position, rowsOfStory);
}

// The list's own columns of [Stories], each named through `rows`, and the
// joined carts of the story.
constexpr std::initializer_list<database::Identifier> kStoryColumns{
    S::Reference, S::Category, S::Priority, S::HasHighlightWords, S::Flags, S::Title, S::Created, S::LastModified};

QString listColumns(const Connection &connection, const QString &rows)
{
    QStringList columns;
    for (const database::Identifier column : kStoryColumns)
        columns << rows + '.' + Connection::quote(column);
    columns << joinedCarts(connection, rows) + QStringLiteral(" AS ") + Connection::quote(StoryLists::HDReferences);
    return columns.join(',');
}

} // namespace

QString StoryLists::ListStatement(const Connection &connection)
{
    const QString stories = Connection::quote(S::Table);
    return QStringLiteral("SELECT ") + listColumns(connection, stories) + QStringLiteral(" FROM ") + stories;
}

QString StoryLists::CartSearchCondition(const QString &cart, QVariantList &values)
{
    // The pattern travels bound, so only LIKE's own characters are escaped.
    values << QStringLiteral("%,") + LikeLiteral(cart) + QStringLiteral(",%");
    return QStringLiteral("(',' || %1 || ',' LIKE ?%2)")
        .arg(Connection::quote(HDReferences), qlGeneral::LikeEscapeClause());
}

QString StoryLists::statement(const Connection &connection, const QString &where, const QString &order,
                              const QString &outerWhere)
{
    QString sql = WithClauses(ListStatement(connection), where, QString());
    // The outer condition may name the list's own columns (HDReferences).
    if (!outerWhere.isEmpty())
        sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS RES");
    return WithClauses(sql, outerWhere, order);
}

std::optional<database::Query> StoryLists::DisplayRows(const QString &where, const QString &order,
                                                       const QString &outerWhere, const QVariantList &values) const
{
    auto makeSql = [&](Connection &connection) { return statement(connection, where, order, outerWhere); };
    return RunListQuery("GetStoriesDisplayRS", m_context.connection, makeSql, values, kAction, m_context.silentMode);
}

std::optional<ListReading> StoryLists::DisplayRows(const ItemListFilter &filter, const ListSource &source) const
{
    const bool streams = source.streams;
    auto makeSql = [streams](Connection &connection, ListClauses &clauses) {
        if (!clauses.outerWhere.isEmpty())
            return statement(connection, clauses.where, clauses.order, clauses.outerWhere);
        // The stories are chosen and put in order first and their carts
        // joined only as each row leaves, so the first rows go out before
        // the carts of the last are read (the server would otherwise join
        // the carts of every row before its sort).
        const QString chosen = QStringLiteral("L");
        const QString select = QStringLiteral("SELECT ") + ColumnList(kStoryColumns) + QStringLiteral(" FROM ") +
                               Connection::quote(S::Table);
        QString rows = WithClauses(select, clauses.where, clauses.order);
        QString outerOrder = clauses.order;
        if (streams && !clauses.order.isEmpty() && connection.engine() == database::Engine::PostgreSQL) {
            // The server plans a whole list for its last row: a sort of
            // every story, which the first row waits for. The first rows are
            // asked for apart, under a LIMIT that lets it walk the order's
            // index, and the rest after them in the same statement, the
            // reference settling ties so that the two parts meet exactly.
            // Their order is the order of the parts: the connection of a
            // streamed list runs no parallel plan (ListConnections).
            const QString order = clauses.order + QStringLiteral(", ") + Connection::quote(S::Reference);
            const QString first = WithClauses(select, clauses.where, order) +
                                  QStringLiteral(" LIMIT %1").arg(kFirstRowsApart);
            const QString rest = WithClauses(select, clauses.where, order) +
                                 QStringLiteral(" OFFSET %1").arg(kFirstRowsApart);
            clauses.values += QVariantList(clauses.values);
            rows = QLatin1Char('(') + first + QStringLiteral(") UNION ALL (") + rest + QLatin1Char(')');
            outerOrder.clear();
        }
        return WithClauses(QStringLiteral("SELECT ") + listColumns(connection, chosen) + QStringLiteral(" FROM (") +
                               rows + QStringLiteral(") AS ") + chosen,
                           QString(), outerOrder);
    };
    return RunFilteredList("GetStoriesDisplayRS", source, filter, nitStory, m_context.audioStore.get(), makeSql,
                           kAction, m_context.silentMode);
}

std::optional<database::Query> StoryLists::DisplayRow(int32_t reference) const
{
    if (!m_context.databaseOpen() || reference <= 0)
        return std::nullopt;
    Connection &connection = *m_context.connection;
    return ListRow(
        connection,
        ListStatement(connection) +
            QStringLiteral(" WHERE %1.%2 = ?").arg(Connection::quote(S::Table), Connection::quote(S::Reference)),
        {reference});
}

} // namespace newscore
