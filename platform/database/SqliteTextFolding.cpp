/*
 * Gives SQLite a collation and a LIKE that ignore letter case across Unicode. Registration hands
 * two callbacks to the connection: collateFolded orders two byte strings, and likeFolded folds
 * pattern and text to code points, splits the pattern into tokens and walks both in matches(). The
 * callbacks share no state, so what they answer depends on their arguments alone.
 */
#include "SqliteTextFolding.h"

#include <sqlite3.h>

#include <QList>
#include <QStringView>

namespace database {

namespace {

// Texts compare by their case folding. ASCII texts, by far the most common,
// take a short path that orders exactly as the full comparison would.
int collateFolded(void *, int sizeA, const void *dataA, int sizeB, const void *dataB)
{
    const auto *a = static_cast<const unsigned char *>(dataA);
    const auto *b = static_cast<const unsigned char *>(dataB);
    bool ascii = true;
    for (int i = 0; i < sizeA && ascii; ++i)
        ascii = a[i] < 0x80;
    for (int i = 0; i < sizeB && ascii; ++i)
        ascii = b[i] < 0x80;
    if (ascii) {
        const int common = qMin(sizeA, sizeB);
        // Capitals become small letters before the bytes are compared, so "Abc" and "aBD" part at
        // c against d and the first sorts lower. When one text begins the other, the shorter sorts
        // first.
        for (int i = 0; i < common; ++i) {
            const int ca = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
            const int cb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return sizeA == sizeB ? 0 : (sizeA < sizeB ? -1 : 1);
    }
    const QString textA = QString::fromUtf8(reinterpret_cast<const char *>(a), sizeA);
    const QString textB = QString::fromUtf8(reinterpret_cast<const char *>(b), sizeB);
    const int result = textA.compare(textB, Qt::CaseInsensitive);
    return result == 0 ? 0 : (result < 0 ? -1 : 1);
}

struct PatternToken {
    enum Kind { Literal, AnyOne, AnyRun } kind;
    uint c = 0;
};

QList<uint> folded(sqlite3_value *value)
{
    // The text must be fetched before its size is asked for: fetching may convert the value to
    // UTF-8, which changes its length in bytes.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    return QString::fromUtf8(text, size).toCaseFolded().toUcs4();
}

QList<PatternToken> tokens(const QList<uint> &pattern, bool hasEscape, uint escape)
{
    QList<PatternToken> result;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const uint c = pattern[i];
        // An escaped character is taken literally: with the escape !, the pattern 5!% gives the
        // literals 5 and %. An escape that ends the pattern has nothing to protect and is read as
        // an ordinary pattern character.
        if (hasEscape && c == escape && i + 1 < pattern.size()) {
            result.append({PatternToken::Literal, pattern[++i]});
        } else if (c == uint('%')) {
            // Neighbouring signs such as %% collapse into one token, which matches the same texts.
            if (result.isEmpty() || result.last().kind != PatternToken::AnyRun)
                result.append({PatternToken::AnyRun, 0});
        } else if (c == uint('_')) {
            result.append({PatternToken::AnyOne, 0});
        } else {
            result.append({PatternToken::Literal, c});
        }
    }
    return result;
}

// Wildcard matching with one backtracking point: the last "%" seen.
bool matches(const QList<PatternToken> &pattern, const QList<uint> &text)
{
    qsizetype p = 0, t = 0, runAt = -1, runText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p].kind == PatternToken::AnyOne ||
                                   (pattern[p].kind == PatternToken::Literal && pattern[p].c == text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p].kind == PatternToken::AnyRun) {
            runAt = p++;
            runText = t;
        } else if (runAt >= 0) {
            // The last % takes one more character and matching resumes behind it. For %ab against
            // aab, it first takes nothing, fails at the second a, then takes one a and matches ab.
            p = runAt + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    // The text is used up; a % may still match nothing, but any other token left over means no
    // match.
    while (p < pattern.size() && pattern[p].kind == PatternToken::AnyRun)
        ++p;
    return p == pattern.size();
}

// like(pattern, text [, escape]), which SQLite calls for "text LIKE pattern [ESCAPE e]".
void likeFolded(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    bool hasEscape = false;
    uint escape = 0;
    if (argc == 3) {
        const QList<uint> e = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])),
                                                    sqlite3_value_bytes(argv[2]))
                                      .toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        hasEscape = true;
        // The pattern is folded before it is split, so the escape must be folded too; otherwise
        // ESCAPE 'X' would not find the x that X became.
        escape = QString::fromUcs4(reinterpret_cast<const char32_t *>(e.constData()), 1).toCaseFolded().toUcs4().value(0);
    }
    sqlite3_result_int(context, matches(tokens(folded(argv[0]), hasEscape, escape), folded(argv[1])) ? 1 : 0);
}

} // namespace

bool registerSqliteTextFolding(sqlite3 *db, QString *error)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation(db, kSqliteTextCollation, SQLITE_UTF8, nullptr, collateFolded);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 2, flags, nullptr, likeFolded, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, flags, nullptr, likeFolded, nullptr, nullptr);
    if (rc != SQLITE_OK && error)
        *error = QStringLiteral("Could not register the text comparison on the SQLite connection: ") +
                 QString::fromUtf8(sqlite3_errstr(rc));
    return rc == SQLITE_OK;
}

} // namespace database
