/*
 * Decides whether an import row and a cart belong together and builds the texts and keys for
 * showing the matches in a tree. Each comparison first looks for the row's text inside the cart's
 * and then falls back on SoundEx codes, compared as a wildcard pattern.
 */
#include "ImportCartMatching.h"

#include "utility/UtilityObjects.h"
#include "vb/VbLike.h"

namespace desk::importwizard {

namespace {

QString soundEx(const QString &text) { return ql::globalUtility().SoundEx(text, true); }

bool takesPart(const QString &text) { return !text.trimmed().isEmpty(); }

} // namespace

// Codes X and Y give "*X*Y*", so other words may stand between them in the cart's text, but the
// order must be the same.
QString MatchPattern(const QString &text)
{
    const QString codes = soundEx(text);
    if (codes.isEmpty())
        return {};
    return QLatin1Char('*') + QString(codes).replace(QLatin1Char(' '), QLatin1Char('*')) + QLatin1Char('*');
}

bool IsFieldMatch(const QString &Candidate, const QString &Wanted, const QString &Pattern)
{
    if (Candidate.isEmpty())
        return false;
    // An empty `Wanted` is contained in every text, so callers must rule out blank row texts
    // first, as RowMatchesCart does with takesPart.
    if (Candidate.contains(Wanted, Qt::CaseInsensitive))
        return true;
    return !Pattern.isEmpty() && ql::vbLike(soundEx(Candidate), Pattern);
}

bool RowMatchesCart(const MatchRowTexts &row, const MatchCartTexts &cart, MatchMode mode)
{
    const auto matches = [](const QString &wanted, const QString &pattern, const QString &candidate) {
        return IsFieldMatch(candidate, wanted, pattern);
    };
    const bool title = takesPart(row.title) && matches(row.title, MatchPattern(row.title), cart.title);
    bool artist = false;
    if (takesPart(row.artist)) {
        const QString pattern = MatchPattern(row.artist);
        artist = matches(row.artist, pattern, cart.artists) || matches(row.artist, pattern, cart.description);
    }
    // A row with a blank title or artist can therefore never match in this mode.
    if (mode == MatchMode::TitleAndArtist)
        return title && artist;
    if (title || artist)
        return true;
    if (!takesPart(row.description))
        return false;
    const QString pattern = MatchPattern(row.description);
    return matches(row.description, pattern, cart.artists) || matches(row.description, pattern, cart.description);
}

QString MatchRowNodeText(const MatchRowTexts &row)
{
    QString text = row.title;
    if (!row.artist.isEmpty())
        text += QLatin1Char('-') + row.artist;
    if (!row.description.isEmpty())
        text += QLatin1Char('-') + row.description;
    return text;
}

QString MatchCartNodeText(const QString &cart, const MatchCartTexts &texts)
{
    QString text = cart + QStringLiteral(" : ") + texts.title;
    if (!texts.artists.isEmpty())
        text += QLatin1Char(',') + texts.artists;
    if (!texts.description.isEmpty())
        text += QLatin1Char(',') + texts.description;
    return text;
}

// The row's text keeps one cart apart under rows with different texts: cart 12 under "Song-Band"
// gets "c12-Song-Band".
QString MatchCartNodeKey(const QString &cart, const QString &rowText)
{
    return QLatin1Char('c') + cart + QLatin1Char('-') + rowText;
}

} // namespace desk::importwizard
