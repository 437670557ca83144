#pragma once
// How SQLite stores and compares dates: fixed-width ISO-8601 text, so text
// order is time order. The dialect writes and reads dates with this very
// format (QDateTime::toString / fromString), and the SQL text routines of the
// shared utilities write their date literals with it.

namespace database {

inline constexpr const char *kSQLiteDateTimeFormat = "yyyy-MM-dd hh:mm:ss.zzz";

} // namespace database
