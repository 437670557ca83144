#pragma once
// Case-insensitive text on SQLite, as PostgreSQL's citext and the original
// server's default collation give it: a collation that compares texts by
// their Unicode case folding ("Émile" equals "éMILE"), and LIKE done the same
// way (with or without an ESCAPE character). Registered on every SQLite
// connection we open; the text columns of our schemas name the collation.

#include <QString>

struct sqlite3;

namespace database {

inline constexpr char kSqliteTextCollation[] = "UNICODE_NOCASE";

// Registers the collation and the like() functions on a connection; false
// with `error` set when SQLite refuses.
bool registerSqliteTextFolding(sqlite3 *db, QString *error);

} // namespace database
