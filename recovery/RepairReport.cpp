/*
 * Turns the outcome of a database check into the text a person reads, with the file's name in it
 * and, for some outcomes, the detail the check returned. The flag for compaction changes only the
 * wording; nothing is checked or written here.
 */
#include "RepairReport.h"

#include "database/CompactDatabase.h"

namespace tarnvik {

QString RepairReport(const QString &file, const database::CompactResult &result, bool compacted)
{
    using database::CompactOutcome;
    switch (result.outcome) {
    case CompactOutcome::Compacted:
        return (compacted ? QStringLiteral("The database '%1' was checked and compacted: no problems were found in it.")
                          : QStringLiteral("The database '%1' was checked: no problems were found in it."))
            .arg(file);
    // The findings are joined on after arg() has run, so a percent sign and digit inside them stay
    // plain text.
    case CompactOutcome::Damaged:
        return (compacted ? QStringLiteral("The database '%1' is damaged, so it was not compacted and the file is as "
                                           "it was.")
                          : QStringLiteral("The database '%1' is damaged."))
                   .arg(file) +
               QStringLiteral("\n\nThe check found:\n") + result.text +
               QStringLiteral("\n\nRestore the file from a backup, or send it to Quenlow with a support file.");
    case CompactOutcome::NotADatabase:
        return QStringLiteral("'%1' is not a database, so it cannot be checked, compacted or repaired. A news "
                              "database is a file ending in \".sqlite\" in the news databases folder.")
            .arg(file);
    // One arg() call fills both places in a single pass: a file named "a%2.db" keeps its %2, where
    // two chained calls would replace it.
    case CompactOutcome::NotAFile:
        return QStringLiteral("'%1' is %2, not a database file, so it cannot be checked, compacted or repaired.")
            .arg(file, result.text);
    case CompactOutcome::InUse:
        return (compacted ? QStringLiteral("The database '%1' is in use by another program, so it was not compacted.")
                          : QStringLiteral("The database '%1' is in use by another program, so it could not be "
                                           "checked."))
                   .arg(file) +
               QStringLiteral(" Close Orvella on every computer that uses it, then try again.");
    // Goes to the return below the switch, which also takes a value with no case.
    case CompactOutcome::CannotOpen:
        break;
    }
    return QStringLiteral("The database '%1' could not be opened: %2").arg(file, result.text);
}

} // namespace tarnvik
