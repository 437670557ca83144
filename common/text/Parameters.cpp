#include "Parameters.h"

#include "utility/UtilityObjects.h"

namespace qlGeneral {

namespace {

const QChar kQuote = u'"';

// Where the quoted value whose opening quote is at `open` ends: the index of
// its closing quote, or the source's size when it is never closed. A doubled
// quote inside stands for one quote and closes nothing.
qsizetype closingQuote(const QString &source, qsizetype open)
{
    qsizetype i = open + 1;
    while (i < source.size()) {
        if (source.at(i) == kQuote) {
            if (i + 1 < source.size() && source.at(i + 1) == kQuote) {
                i += 2;
                continue;
            }
            return i;
        }
        ++i;
    }
    return source.size();
}

// The quoted value opened at `open`, its doubled quotes made single.
QString quotedValue(const QString &source, qsizetype open)
{
    const qsizetype close = closingQuote(source, open);
    return source.mid(open + 1, close - open - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The first place of `key` in `source` that is not inside a quoted value (one
// that begins with a quote right after the separator); -1 when there is none.
// A name written inside another pair's value is therefore never found.
qsizetype findOutsideQuotes(const QString &source, const QString &key, const QString &separator)
{
    qsizetype from = 0;
    qsizetype scanned = 0; // everything before this index has been sorted into quoted or not
    qsizetype quotedFrom = -1, quotedTo = -1;
    while (true) {
        const qsizetype at = source.indexOf(key, from, Qt::CaseInsensitive);
        if (at < 0)
            return -1;
        // Walks the pairs up to `at`, remembering the last quoted value seen.
        while (scanned <= at) {
            const qsizetype sep = source.indexOf(separator, scanned);
            if (sep < 0 || sep >= at) {
                scanned = at + 1;
                break;
            }
            const qsizetype open = sep + separator.size();
            if (open < source.size() && source.at(open) == kQuote) {
                quotedFrom = open;
                quotedTo = closingQuote(source, open);
                scanned = quotedTo + 1;
            } else {
                scanned = open;
            }
        }
        if (!(at > quotedFrom && at <= quotedTo))
            return at;
        from = quotedTo + 1;
    }
}

QString extract(QString source, QString name, const QString &separator, const QString &terminator,
                bool applyTokenStart)
{
    if (applyTokenStart) {
        if (!source.startsWith(terminator, Qt::CaseInsensitive))
            source.prepend(terminator);
        if (!name.startsWith(terminator, Qt::CaseInsensitive))
            name.prepend(terminator);
    }
    // Tag-like names are looked for anywhere, in texts that are no pair lists.
    const bool tagLike = name.startsWith(u'<') || separator == QLatin1String(">") || separator.isEmpty();
    const QString key = name + separator;
    const qsizetype at = tagLike ? source.indexOf(key, 0, Qt::CaseInsensitive)
                                 : findOutsideQuotes(source, key, separator);
    if (at < 0)
        return {};
    const qsizetype value = at + key.size();
    if (value < source.size() && source.at(value) == kQuote)
        return quotedValue(source, value);
    int position = int(value) + 1; // 1-based
    int found = 0;
    return terminator.isEmpty() ? source.mid(value) : ql::globalUtility().TextUpTo(source, position, terminator, found);
}

} // namespace

QString ExtractParameter(const QString &source, const QString &name, const QString &separator, bool cleanUp,
                         const QString &terminator)
{
    const bool tokenStart = !terminator.isEmpty() && !name.startsWith('<') && separator != QLatin1String(">");
    const QString value = extract(source, name, separator, terminator, tokenStart);
    return cleanUp ? ql::globalUtility().CleanUpValue(value) : value;
}

QString ExtractParameterEx(const QString &source, const QString &name, const QString &separator, bool cleanUp,
                           const QString &terminator, bool tokenStart)
{
    const QString value = extract(source, name, separator, terminator, tokenStart && !terminator.isEmpty());
    return cleanUp ? ql::globalUtility().CleanUpFieldValue(value) : value;
}

} // namespace qlGeneral
