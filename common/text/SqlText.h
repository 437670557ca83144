#pragma once
// Text and dates written into SQL statements.
//
// Values from outside go into SQL as bound parameters wherever a statement
// can take them; these routines serve the places that cannot (LIKE patterns
// built from a search text, dates in generated filters). The two roles of a
// dialect: the server role (PostgreSQL, isSQLServer true) and the file
// database role (SQLite, isSQLServer false).

#include "database/SqliteDateFormat.h"

#include <QDateTime>
#include <QString>

namespace qlGeneral {

// How SQLite stores and compares dates, as the database layer writes them.
using database::kSQLiteDateTimeFormat;

// The escape character of LIKE patterns made by EscapeSQLText, and the clause
// that must follow every such pattern: "... LIKE '%" + escaped + "%'" + kLikeEscapeClause.
inline constexpr char16_t kLikeEscapeCharacter = u'\\';
inline constexpr const char *kLikeEscapeClause = " ESCAPE '\\'";
// The same clause as text, for building statements.
QString LikeEscapeClause();

// The text to put between single quotes in SQL: every single quote doubled.
// With forLike, the text is meant for a LIKE pattern: "%", "_" and the escape
// character itself are preceded by the escape character, so they match only
// themselves, and the pattern needs LikeEscapeClause() after it. Plain
// literals are never changed beyond the quotes. Both roles escape alike.
QString EscapeSQLText(const QString &text, bool isSQLServer, bool forLike);

// A complete date literal of a wall-clock date and time (any zone in the
// QDateTime is ignored): the server role gives 'yyyymmdd hh:mm:ss'; the file
// database role gives exactly the stored text, 'yyyy-MM-dd hh:mm:ss.zzz'.
QString SQLDateLiteral(const QDateTime &wallClock, bool isSQLServer);
// The same for an OLE date.
QString SQLDateLiteral(double oleDate, bool isSQLServer);

} // namespace qlGeneral
