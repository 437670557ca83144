/*
 * Picks duplicate rows and derives cart numbers purely from the values passed in; neither function
 * keeps state between calls.
 */
#include "ImportFileSelection.h"

#include <QHash>

namespace desk::importwizard {

std::vector<bool> SelectDuplicates(const std::vector<DuplicateCandidate> &rows, DuplicateRule rule)
{
    std::vector<bool> selected(rows.size(), false);
    // One entry per distinct cut ID: the row that stands for its group.
    QHash<QString, size_t> groups;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString cutId = rows[i].cutId.trimmed().toLower();
        if (cutId.isEmpty())
            continue;
        const auto found = groups.constFind(cutId);
        if (found == groups.constEnd()) {
            groups.insert(cutId, i);
            continue;
        }
        // A row is marked only once a second row of its group turns up, so a cut ID that occurs
        // once stays unselected.
        const size_t held = found.value();
        if (rule == DuplicateRule::All) {
            selected[i] = selected[held] = true;
            continue;
        }
        // The strict comparison lets the earlier row win a tie. With Newest and the texts "3",
        // "5", "5" the second row displaces the first, and the third leaves it selected.
        const int order = QString::compare(rows[i].lastModified, rows[held].lastModified, Qt::CaseSensitive);
        const bool replaces = rule == DuplicateRule::Newest ? order > 0 : order < 0;
        if (replaces) {
            selected[held] = false;
            groups[cutId] = i;
            selected[i] = true;
        } else {
            selected[held] = true;
        }
    }
    return selected;
}

QString CartOfCutId(const QString &cutId, int offset)
{
    qsizetype start = 0;
    while (start < cutId.size() && cutId.at(start) == QLatin1Char(' '))
        ++start;
    qsizetype end = start;
    while (end < cutId.size() && cutId.at(end).isDigit() && cutId.at(end).unicode() < 128)
        ++end;
    // A number too large for qlonglong fails to convert and counts as 0. "  0123A" with an offset
    // of 1000 gives "1123".
    const qlonglong number = end > start ? cutId.mid(start, end - start).toLongLong() : 0;
    return QString::number(number + offset);
}

} // namespace desk::importwizard
