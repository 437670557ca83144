#include "BulletinLists.h"

#include "StoredValues.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"

namespace newscore {

namespace {

namespace B = schema::Bulletins;
using database::Connection;

const QString kAction = QStringLiteral("reading the Bulletins for Display from the database");

} // namespace

QString BulletinLists::ListStatement()
{
    return QStringLiteral("SELECT ") +
           ColumnList({B::Reference, B::Category, B::Title, B::Created, B::LastModified, B::Locked}) +
           QStringLiteral(" FROM ") + Connection::quote(B::Table);
}

std::optional<ListReading> BulletinLists::DisplayRows(const ItemListFilter &filter, const ListSource &source) const
{
    auto makeSql = [](Connection &, ListClauses &clauses) {
        return WithClauses(ListStatement(), clauses.where, clauses.order);
    };
    return RunFilteredList("GetBulletinsDisplayRS", source, filter, nitBulletin, m_context.audioStore.get(), makeSql,
                           kAction, m_context.silentMode);
}

} // namespace newscore
