#pragma once
// The selection rules of the import lists that need no list: groups of
// duplicate cut IDs and the cart a cut ID names.
#include <QString>
#include <vector>

namespace desk::importwizard {

enum class DuplicateRule {
    All,    // every row of a group of two or more
    Newest, // the row of each group with the greatest last-modified text
    Oldest, // ... the smallest; among equal texts the first row wins
};

struct DuplicateCandidate {
    QString cutId;
    QString lastModified;
};

// Which rows (in their order) the rule selects. Cut IDs are equal after
// trimming without regard to case; blank cut IDs are never selected.
std::vector<bool> SelectDuplicates(const std::vector<DuplicateCandidate> &rows, DuplicateRule rule);

// The cart of a cut ID: its leading number (leading blanks skipped, 0 when
// it does not start with one) plus the offset, as plain decimal text.
QString CartOfCutId(const QString &cutId, int offset);

} // namespace desk::importwizard
