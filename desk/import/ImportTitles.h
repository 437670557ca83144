#pragma once
// The three description lines of an import row from its file's name and its
// record, by the file page's title-processing choice:
//   0 the name as the title;
//   1 the record's title, artist and album or description, the name where
//     the record has no title;
//   2 the name split at a separator into title, artist and description;
//   3 the same with artist first, then title.
// Separators are tried in order; the first that is not empty and occurs in
// the name (without regard to case) is used; "{space}" stands for a blank.
#include <QString>

namespace desk::importwizard {

enum TitleProcessing : int {
    tpFileName = 0,
    tpEmbedded = 1,
    tpTitleArtist = 2,
    tpArtistTitle = 3,
};

struct TitleLines {
    QString Title, Artist, Description;
    bool operator==(const TitleLines &) const = default;
};

TitleLines InterpretTitle(int choice, const QString &separator1, const QString &separator2, const QString &name,
                          const QString &record);

} // namespace desk::importwizard
