#include "BulletinSaver.h"

#include "StoredValues.h"

#include "BulletinItemsWriter.h"
#include "ChangeNotices.h"
#include "EditHistory.h"
#include "ItemLocks.h"
#include "SideRecord.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "database/Connection.h"
#include "database/Transaction.h"
#include "services/Interaction.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QStringList>
#include <optional>

namespace newscore {

namespace {

namespace B = schema::Bulletins;
using database::Connection;
using database::Identifier;

const QString kUntitledBulletin = QStringLiteral("Untitled Bulletin");
const QString kLockedBulletin = QStringLiteral("This Bulletin is Locked so cannot be overwritten");

void trace(const QString &text, int32_t level = qlGeneral::kTraceEntryLevel)
{
    qlGeneral::WriteTrace(text, level);
}

// What the save stores of the bulletin itself.
struct RowValues {
    double created = 0;
    double lastModified = 0;
    QString title;
};

// The [Bulletins] columns and their values, in the same order.
struct Row {
    QList<Identifier> columns;
    QVariantList values;
};

Row rowOf(const cNewsBulletin &bulletin, const RowValues &stored)
{
    auto text = [](const QString &value) { return value.left(schema::kTextSize); };
    return {{B::Category, B::Created, B::LastModified, B::Title, B::BulletinType, B::BulletinTime, B::RecordHDReference,
             B::MaxRecordingLength, B::PostRecordingTasks, B::ImportAdverts, B::StationDatabase, B::PadList,
             B::PadPauses, B::Locked, B::UsedCount, B::UsedHistory},
            {int(bulletin.Category()), UtcOf(stored.created), UtcOf(stored.lastModified), text(stored.title),
             int32_t(bulletin.BulletinType()), bulletin.BulletinTime(), text(bulletin.RecordHDReference()),
             bulletin.MaxRecordingLength(), bulletin.PostRecordingTasks(), bulletin.ImportAdverts() ? 1 : 0,
             text(bulletin.StationDatabase()), text(bulletin.PadList()), int(bulletin.PadPauses()),
             bulletin.Locked() ? 1 : 0, bulletin.UsedCount(), bulletin.UsedHistory()}};
}

// Why a row was not written although the database worked.
enum class Refusal { None, Locked, NoRightToAdd };

// Rewrites the stored row, or adds one when there is none (reference 0, or
// the row went since it was looked up); the Reference written, nothing on a
// failure or a refusal. Unless `overLock`, a stored row whose lock is set is
// left as it is, in the same statement that writes it, so no other
// workstation's lock slips in between; a new row needs `mayAdd`.
std::optional<int32_t> writeRow(Connection &connection, int32_t reference, const Row &row, bool overLock, bool mayAdd,
                                Refusal *refusal)
{
    QStringList names, assignments, marks;
    for (Identifier column : row.columns) {
        names << Connection::quote(column);
        assignments << Connection::quote(column) + QStringLiteral(" = ?");
        marks << QStringLiteral("?");
    }
    if (reference != 0) {
        int changed = 0;
        const QString unlocked = overLock ? QString() : QStringLiteral(" AND ") + ItemLocks::BulletinUnlockedCondition();
        if (!connection.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                                 .arg(Connection::quote(B::Table), assignments.join(QStringLiteral(", ")),
                                      Connection::quote(B::Reference), unlocked),
                             row.values + QVariantList{reference}, &changed))
            return std::nullopt;
        if (changed != 0)
            return reference;
        if (!overLock) {
            const std::optional<bool> kept = ItemLocks::KeptByBulletinLock(connection, reference);
            if (!kept)
                return std::nullopt;
            if (*kept) {
                *refusal = Refusal::Locked;
                return std::nullopt;
            }
        }
    }
    if (!mayAdd) {
        *refusal = Refusal::NoRightToAdd;
        return std::nullopt;
    }
    database::Query added =
        connection.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                             .arg(Connection::quote(B::Table), names.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", ")), Connection::quote(B::Reference)),
                         row.values);
    if (!added.isOk() || !added.next())
        return std::nullopt;
    return added.value(0).toInt();
}

} // namespace

bool BulletinSaver::Save(const std::shared_ptr<cNewsBulletin> &item, bool *wasEdited, qlGeneral::TraceScope &scope)
{
    const auto exitWith = [&scope](const QString &reason) {
        scope.exit(reason);
        return false;
    };
    const auto info = m_context.databaseInfo;
    const std::shared_ptr<Connection> connection = m_context.connection;
    if (!connection)
        return exitWith(QStringLiteral("No DB Connection"));
    if (!info)
        return exitWith(QStringLiteral("No DBInfo"));
    if (info->DatabaseName().isEmpty())
        return exitWith(QStringLiteral("No DBInfoName"));
    if (!item)
        return exitWith(QStringLiteral("No Bulletin Object"));
    cNewsBulletin &bulletin = *item;
    trace(QStringLiteral("Ref:%1, Title:%2").arg(QString::number(bulletin.Reference()), bulletin.Title()));
    if (wasEdited)
        *wasEdited = bulletin.IsEdited();

    // What is stored, decided before anything is written.
    RowValues stored;
    const double now = ql::dateUtility().CurrentDateTime();
    stored.lastModified = now;
    stored.created = bulletin.Created() > 0 ? bulletin.Created() : now;
    const bool untitled = bulletin.Title().trimmed().isEmpty();
    stored.title = untitled ? kUntitledBulletin : bulletin.Title();
    const Row row = rowOf(bulletin, stored);
    QList<std::shared_ptr<iNewsItem>> runningOrder;
    for (int16_t position = 1; position <= bulletin.NumberItems(); ++position)
        runningOrder << bulletin.NewsItem(position);

    // A bulletin whose row has gone is saved as a new one.
    int32_t reference = 0;
    {
        database::Query existing =
            connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?")
                                  .arg(Connection::quote(B::Reference), Connection::quote(B::Table)),
                              {bulletin.Reference()});
        if (!existing.isOk()) {
            qlGeneral::ReportProblem(QStringLiteral("opening the Bulletins Records to save a bulletin"),
                                     existing.error(), m_context.silentMode);
            return exitWith(QStringLiteral("failed to open recordset"));
        }
        if (existing.next())
            reference = bulletin.Reference();
    }

    enum class Failure { None, Begin, Conflict, Row, RunningOrder, Refused };
    Failure failure = Failure::None;
    Refusal refusal = Refusal::None;
    const bool overLock = m_context.mayOverBulletinLock(reference);
    const bool mayAdd = WriteGuard::Permits(m_context.caller, GuardedWrite::NewBulletin);
    QString failureText;
    int64_t stamp = 0;
    {
        services::BusyPointer busy;
        trace(QStringLiteral("SaveBulletin BeginTrans"));
        database::Transaction transaction(*connection);
        std::optional<SaveConflict> conflict;
        if (transaction.isOpen() && m_conflict && bulletin.Reference() > 0 && bulletin.HasRowStamp()) {
            conflict = SaveConflicts::Check(*connection, B::Table, B::Reference, B::LastModified, nitBulletin,
                                            bulletin.Reference(), bulletin.RowStamp());
            if (!conflict)
                failure = Failure::Row;
            else if (conflict->kind != SaveConflict::Kind::None)
                failure = Failure::Conflict;
        }
        if (failure != Failure::None) {
            if (failure == Failure::Conflict)
                *m_conflict = *conflict;
        } else if (!transaction.isOpen()) {
            failure = Failure::Begin;
        } else if (const auto written = writeRow(*connection, reference, row, overLock, mayAdd, &refusal); !written) {
            failure = refusal == Refusal::None ? Failure::Row : Failure::Refused;
        } else {
            reference = *written;
            bool ok = BulletinItemsWriter::Write(*connection, reference, runningOrder);
            ok = ok && WriteSideRecord(*connection, "edit history", [&] {
                     trace(QStringLiteral("Adding to Edit History"), -1);
                     return EditHistory::Log(m_context, nitBulletin, reference, now, QString(),
                                             EditHistory::kBulletinSaved);
                 });
            ok = ok && WriteSideRecord(*connection, "bulletin change notice", [&] {
                     return ChangeNotices::WriteNotice(*m_context.settings, nitBulletin, now);
                 });
            if (ok) {
                stamp = SaveConflicts::ReadStamp(*connection, B::Table, B::Reference, B::LastModified, reference);
                trace(QStringLiteral("SaveBulletin CommitTrans"));
            }
            if (!ok || !transaction.commit())
                failure = Failure::RunningOrder;
        }
        if (failure != Failure::None) {
            failureText = connection->lastError();
            trace(QStringLiteral("SaveBulletin RollbackTrans"));
            transaction.rollback();
        }
    }
    switch (failure) {
    case Failure::None:
        break;
    case Failure::Conflict:
        return exitWith(QStringLiteral("another save or a deletion came in after the bulletin was read"));
    case Failure::Refused:
        if (refusal == Refusal::Locked) {
            if (!m_context.silentMode)
                services::msgBox(kLockedBulletin, services::vbOKOnly | services::vbExclamation);
            return exitWith(QStringLiteral("the bulletin is locked"));
        }
        WriteGuard::ReportRefusal(m_context.caller, GuardedWrite::NewBulletin, m_context.silentMode);
        return exitWith(QStringLiteral("No rights"));
    case Failure::Begin:
        // Shown whatever SilentMode says: the person must know the bulletin is not saved.
        qlGeneral::ReportProblem(QStringLiteral("opening a Database Transaction to save the Bulletin so the Bulletin "
                                                "was not saved. It may save if you try again "),
                                 failureText, false);
        return exitWith(QStringLiteral("failed to begin the transaction"));
    case Failure::Row:
        qlGeneral::ReportProblem(QStringLiteral("saving the Bulletin"), failureText, m_context.silentMode);
        return exitWith(QStringLiteral("failed to write the bulletin"));
    case Failure::RunningOrder:
        qlGeneral::ReportProblem(QStringLiteral("committing the bulletin to the database"), failureText,
                                 m_context.silentMode);
        return exitWith(QStringLiteral("failed to write the running order"));
    }

    // The bulletin takes what was stored, quietly: one BulletinEdited False
    // tells its listeners it is saved.
    bulletin.setRaiseEditedEvents(false);
    bulletin.setReference(reference);
    bulletin.setLastModified(stored.lastModified);
    bulletin.setRowStamp(stamp);
    bulletin.setCreated(stored.created);
    if (untitled)
        bulletin.setTitle(stored.title);
    bulletin.setRaiseEditedEvents(true);
    bulletin.setEdited(false);
    return true;
}

} // namespace newscore
