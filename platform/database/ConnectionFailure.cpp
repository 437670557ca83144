/*
 * Sorts an engine's error code into a kind of failure and words the sentence for it. The kind
 * comes from PostgreSQL's SQLSTATE or SQLite's numeric result code; the sentence then depends on
 * that kind, the subject and whether the database was being opened. A server that stays silent has
 * a sentence builder of its own, which needs the length of the wait. Nothing here keeps state.
 */
#include "ConnectionFailure.h"

#include "Dialect.h"

#include <sqlite3.h>

namespace database {

FailureKind classifyFailure(Engine engine, const QString &code, bool sessionBad)
{
    if (engine == Engine::PostgreSQL) {
        // Tested before the other codes, so a bad session counts as lost even when the code alone
        // would mean busy, such as 55P03.
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02") ||
            code == QLatin1String("57P03") || sessionBad)
            return FailureKind::Lost;
        // A lock wait past lock_timeout, a deadlock broken by the server, a
        // statement stopped by statement_timeout.
        if (code == QLatin1String("55P03") || code == QLatin1String("40P01") || code == QLatin1String("57014"))
            return FailureKind::Busy;
        if (code == QLatin1String("53100"))
            return FailureKind::DiskFull;
        return FailureKind::Other;
    }
    bool numeric = false;
    const int number = code.toInt(&numeric);
    // An empty or textual code ends here; sessionBad plays no part for SQLite.
    if (!numeric)
        return FailureKind::Other;
    // Extended codes carry the primary one in their low byte: SQLITE_IOERR_READ, 266, gives 10,
    // SQLITE_IOERR.
    switch (number & 0xFF) {
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return FailureKind::Lost;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FailureKind::Busy;
    case SQLITE_FULL:
        return FailureKind::DiskFull;
    default:
        return FailureKind::Other;
    }
}

QString failureSentence(FailureKind kind, const QString &subject, bool reopened, bool opening)
{
    switch (kind) {
    case FailureKind::Lost:
        // Opening wins over `reopened`, as nothing was there to save yet.
        if (opening)
            return QStringLiteral("The %1 could not be opened: its disk is full, or it cannot be read or written.")
                .arg(subject);
        if (reopened)
            return QStringLiteral("The connection to the %1 was lost; it has been re-opened. Save again.").arg(subject);
        return QStringLiteral("The connection to the %1 was lost and it cannot be reached at the moment; try again "
                              "in a moment.")
            .arg(subject);
    case FailureKind::Busy:
        return QStringLiteral("Another workstation is saving this item; try again in a moment.");
    case FailureKind::DiskFull:
        if (opening)
            return QStringLiteral("The %1 could not be opened: its disk is full.").arg(subject);
        return QStringLiteral("The disk that holds the %1 is full; make room on it and try again.").arg(subject);
    case FailureKind::None:
    case FailureKind::Other:
    case FailureKind::NoAnswer:
        break;
    }
    // A null string means there is no sentence for this kind.
    return {};
}

QString noAnswerSentence(const QString &subject, int seconds, bool reading)
{
    if (reading)
        return QStringLiteral("The %1 did not answer within %2 seconds; try again in a moment.").arg(subject).arg(seconds);
    return QStringLiteral("The %1 did not answer within %2 seconds; your work is kept. Save again.")
        .arg(subject)
        .arg(seconds);
}

} // namespace database
