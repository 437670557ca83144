#pragma once
// How an import row is matched against a cart of the audio store: the texts
// compared, the two modes, the SoundEx pattern that finds words that sound
// alike, and the texts of the match tree's nodes.
#include <QString>

namespace desk::importwizard {

// The texts of a row of an import list.
struct MatchRowTexts {
    QString title, artist, description;
};

// The texts of a cart: its item title, the first line of its artists and of
// its description.
struct MatchCartTexts {
    QString title, artists, description;
};

enum class MatchMode {
    TitleAndArtist, // the title and one of the artist comparisons
    AnyField,       // any of the five comparisons
};

// "*", the SoundEx coding of the text with a "*" for every space, "*"; ""
// when the text has no word to code, which would otherwise fit any text.
QString MatchPattern(const QString &text);

// The cart's text `Candidate` holds the row's text `Wanted` (in any case), or
// its coding fits the row text's `Pattern`. An empty candidate never matches.
bool IsFieldMatch(const QString &Candidate, const QString &Wanted, const QString &Pattern);

// True when the row matches the cart in the mode. A row text that is blank
// takes no part.
bool RowMatchesCart(const MatchRowTexts &row, const MatchCartTexts &cart, MatchMode mode);

// The node of a row: the title, then "-" and the artist and "-" and the
// description when given.
QString MatchRowNodeText(const MatchRowTexts &row);
// The node of a matching cart under its row: the cart, " : " and the title,
// then "," and the artists and "," and the description when given.
QString MatchCartNodeText(const QString &cart, const MatchCartTexts &texts);
QString MatchCartNodeKey(const QString &cart, const QString &rowText);

} // namespace desk::importwizard
