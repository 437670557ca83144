// EscapeSQLText, run through SQLite as our driver runs statements (read as
// UTF-16). Property: any text, escaped and put between quotes, is one literal
// that reads back as the text (a lone half of a surrogate pair as U+FFFD, and
// the non-characters U+FFFE and U+FFFF as SQLite reads them, U+FFFD),
// never matches a row holding something else, and its LIKE pattern (with the
// escape clause) matches the text itself. A text with a NUL may instead be
// refused as a whole statement (the statement ends at the NUL), never run as
// anything else.

#include "FuzzSupport.h"

#include "text/SqlText.h"

#include <sqlite3.h>

namespace {

sqlite3 *g_db = nullptr;

struct Outcome {
    bool prepared = false;
    int rows = 0;
    int columns = 0;
    QString first;
};

Outcome run(const QString &sql)
{
    Outcome out;
    sqlite3_stmt *statement = nullptr;
    // As the driver does: the whole text, read as UTF-16.
    if (sqlite3_prepare16_v2(g_db, sql.utf16(), int((sql.size() + 1) * 2), &statement, nullptr) != SQLITE_OK ||
        !statement) {
        sqlite3_finalize(statement);
        return out;
    }
    out.prepared = true;
    out.columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (out.rows++ == 0 && out.columns > 0) {
            const void *text = sqlite3_column_text16(statement, 0);
            const int bytes = sqlite3_column_bytes16(statement, 0);
            out.first = text ? QString(reinterpret_cast<const QChar *>(text), bytes / 2) : QString();
        }
        if (out.rows > 10)
            break;
    }
    sqlite3_finalize(statement);
    return out;
}

} // namespace

void fuzzing::prepareTarget()
{
    sqlite3_open(":memory:", &g_db);
    sqlite3_exec(g_db, "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('a'), ('b'), ('');", nullptr, nullptr,
                 nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input as UTF-16 code units, so lone surrogates come up as often as anything.
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    QString expected = text;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i].isHighSurrogate() && i + 1 < expected.size() && expected[i + 1].isLowSurrogate())
            ++i;
        else if (expected[i].isSurrogate())
            expected[i] = QChar(QChar::ReplacementCharacter);
        else if (expected[i].unicode() >= 0xFFFE)
            expected[i] = QChar(QChar::ReplacementCharacter); // SQLite's own reading of U+FFFE and U+FFFF
    }
    const bool holdsNul = text.contains(QChar(0));
    const bool server = size & 1;

    const QString literal = qlGeneral::EscapeSQLText(text, server, false);
    const Outcome select = run(QStringLiteral("SELECT '") + literal + QStringLiteral("'"));
    if (select.prepared || !holdsNul) {
        FUZZ_CHECK(select.prepared && select.columns == 1 && select.rows == 1,
                   QStringLiteral("the literal is not one value: ") + literal);
        if (!holdsNul)
            FUZZ_CHECK(select.first == expected, QStringLiteral("the literal reads back as ") + select.first);
    }

    // The rows of t equal to the text: exactly those that hold it.
    const Outcome equal = run(QStringLiteral("SELECT COUNT(*) FROM t WHERE x = '") + literal + QStringLiteral("'"));
    const bool stored = expected == QStringLiteral("a") || expected == QStringLiteral("b") || expected.isEmpty();
    if (holdsNul)
        FUZZ_CHECK(!equal.prepared, QStringLiteral("a statement cut at a NUL ran: ") + literal);
    else
        FUZZ_CHECK(equal.prepared && equal.rows == 1 && equal.first == QString::number(stored ? 1 : 0),
                   QStringLiteral("the literal selected other rows: ") + literal + QStringLiteral(" -> ") +
                       equal.first);

    if (!holdsNul) {
        const QString pattern = qlGeneral::EscapeSQLText(text, server, true);
        const Outcome like = run(QStringLiteral("SELECT x LIKE '") + pattern + QStringLiteral("'") +
                                 qlGeneral::LikeEscapeClause() + QStringLiteral(" FROM (SELECT '") + literal +
                                 QStringLiteral("' AS x)"));
        FUZZ_CHECK(like.prepared && like.rows == 1 && like.first == QStringLiteral("1"),
                   QStringLiteral("the pattern does not match its own text: ") + pattern);
    }
    return 0;
}
