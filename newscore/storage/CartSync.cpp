#include "CartSync.h"

#include "StoredValues.h"

#include "AudioReader.h"
#include "StoredCartNumber.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QStringList>

namespace newscore {

namespace {

namespace A = schema::Audio;
using database::Connection;
using database::Identifier;
using qlGeneral::WriteTrace;

const QVariant kNoDate(QMetaType::fromType<QDateTime>());
const QVariant kNoCategory(QMetaType::fromType<int>());
// Empty, not null: stored as empty text (as the audio item save stores it), not NULL.
const QString kEmptyText = QLatin1String("");

void trace(const QString &text)
{
    WriteTrace(text, qlGeneral::kTraceEntryLevel);
}

} // namespace

bool CartSync::InsertOrUpdate(const audiostore::HDItem *item, bool tryInsertFirst,
                              std::optional<int32_t> *savedReference)
{
    const std::shared_ptr<Connection> connection = m_context.connection;
    if (!item || !connection)
        return false;
    const QString cart =
        StoredCartNumber(m_context.audioStore.get(), item->HDReference()).left(schema::kTextSize);
    const QString title = item->Title().left(schema::kTextSize);
    const float duration = item->TimedLength();

    // A cart without a category of its own takes the first audio category
    // too: a row with no valid category would show in no category of the tree.
    QVariant category = kNoCategory;
    if (item->ContentTypeName().compare(kNewsContentType, Qt::CaseInsensitive) == 0 && item->HasCategory())
        category = int(item->Category());
    else if (const auto &categories = m_audioCategories; categories && categories->Item(1))
        category = int(categories->Item(1)->ItemNumber());

    bool written = false;
    int32_t reference = 0;
    int rows = 0;
    if (tryInsertFirst) {
        QString soundEx = kEmptyText;
        if (m_context.settings->SoundExTitle()) {
            WriteTrace(QStringLiteral("Setting Audio Item Title SoundEx"), qlGeneral::kTraceStepLevel);
            soundEx = ql::globalUtility().SoundEx(item->Title(), true).left(schema::kTextSize);
        }
        const QDateTime now = ql::utcOleToDateTime(ql::dateUtility().LocalToUtc(ql::dateUtility().CurrentDateTime()));
        const auto &user = m_context.currentUser;
        const QString author = user ? user->Name().left(schema::kTextSize) : kEmptyText;
        trace(QStringLiteral("Attempting INSERT Query"));
        // A cart that has a row already adds none: the row is refreshed below.
        database::Query inserted = connection->query(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?,?,?,?,?,?,?,?,?) ON CONFLICT DO NOTHING RETURNING %3")
                .arg(Connection::quote(A::Table),
                     ColumnList({A::HDReference, A::Title, A::TitleSoundEx, A::Created, A::LastModified, A::Category,
                                 A::OutCue, A::Author, A::AudioDuration}),
                     Connection::quote(A::Reference)),
            {cart, title, soundEx, now, now, category, kEmptyText, author, duration});
        if (!inserted.isOk()) {
            trace(QStringLiteral("Error INSERTing Record (potentially valid to error as maybe already be in DB): ") +
                  inserted.error());
        } else if (inserted.next()) {
            reference = inserted.value(0).toInt();
            rows = 1;
            written = true;
            trace(QStringLiteral("1 INSERTed"));
        } else {
            trace(QStringLiteral("No Records affected, switching to UPDATE query"));
        }
    }
    if (!written) {
        const QDateTime changed = item->LastModifiedUtc();
        written = connection->exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                .arg(Connection::quote(A::Table),
                     ColumnList({A::Title, A::AudioDuration, A::Category, A::LastModified}, QStringLiteral("=?")),
                     Connection::quote(A::HDReference)),
            {title, duration, category, changed.isValid() ? QVariant(changed) : kNoDate, cart}, &rows);
        if (!written)
            trace(QStringLiteral("Error UPDATEing Record (possibly valid): ") + connection->lastError());
        trace(QStringLiteral("%1 UPDATEd").arg(rows));
        if (written && rows > 0)
            reference = AudioReader(m_context).ReferenceByCart(cart);
    }
    if (savedReference && rows > 0)
        *savedReference = reference;
    return written;
}

bool CartSync::UpdateRange(const QString &startCart, const QString &endCart, bool silent, const RangeHooks &hooks)
{
    const std::shared_ptr<audiostore::DuzoRazAudio> store = m_context.audioStore;
    // A closed store would answer every cart as missing: nothing is walked.
    if (!store || !store->IsOpen())
        return false;
    services::Interaction &window = services::interaction();
    int percent = 0;
    const auto show = [&](const QString &text) {
        if (!silent)
            window.progressUpdate(percent, text);
    };
    if (!silent)
        window.progressBegin(QStringLiteral("Reading Audio from Database..."), true);

    struct Row {
        int32_t reference;
        QString cart;
    };
    QList<Row> rows;
    const std::shared_ptr<Connection> connection = m_context.connection;
    QString failure = QStringLiteral("No database is open");
    bool read = false;
    if (connection) {
        database::Query query =
            connection->query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(ColumnList({A::Reference, A::HDReference}), Connection::quote(A::Table),
                                       Connection::quote(A::Reference)));
        read = query.isOk();
        failure = query.error();
        while (read && query.next()) {
            const QString cart = query.value(1).toString();
            if (store->IsHDReferenceInRange(cart, startCart, endCart))
                rows << Row{query.value(0).toInt(), cart};
        }
    }
    if (!read) {
        if (!silent)
            window.progressEnd();
        qlGeneral::ReportProblem(QStringLiteral("reading the Audio list from the database"), failure, silent);
        return false;
    }

    QString failedCart;
    QStringList notRefreshed;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const Row &row = rows[index];
        if (!silent) {
            if (window.progressCancelRequested())
                break;
            percent = ql::vbRoundToInt(double(index) / double(rows.size()) * 100.0);
        }
        show(QStringLiteral("Reading Cart '%1'...").arg(row.cart));
        const std::shared_ptr<audiostore::HDItem> item = store->GetHDItem(row.cart, audiostore::kLoadForReading);
        if (!item && store->IsValidCartNumber(row.cart)) {
            // The store failed, which says nothing about the cart.
            failedCart = row.cart;
            failure = store->LastError();
            break;
        }
        if (!item) {
            show(QStringLiteral("Removing invalid Audio '%1'...").arg(row.cart));
            hooks.deleteAudio(row.reference);
        } else if (item->Length() >= 0) {
            show(QStringLiteral("Updating Audio for Cart '%1'...").arg(row.cart));
            // A row that could not be refreshed makes the walk no success.
            if (!InsertOrUpdate(item.get(), false))
                notRefreshed << row.cart;
        } else {
            show(QStringLiteral("Removing deleted Audio '%1'...").arg(row.cart));
            hooks.deleteAudio(row.reference);
        }
    }
    show(QStringLiteral("Updating Displays..."));
    // Always, so that the hosts refresh their audio lists.
    hooks.audioChanged();
    if (!silent)
        window.progressEnd();
    if (!failedCart.isEmpty()) {
        qlGeneral::ReportProblem(QStringLiteral("reading Cart %1 from the audio store").arg(failedCart), failure,
                                 silent);
        return false;
    }
    if (!notRefreshed.isEmpty()) {
        qlGeneral::ReportProblem(QStringLiteral("updating the Audio items of the carts"),
                                 QStringLiteral("The Audio items of these carts could not be updated: %1")
                                     .arg(notRefreshed.join(QStringLiteral(", "))),
                                 silent);
        return false;
    }
    return true;
}

} // namespace newscore
