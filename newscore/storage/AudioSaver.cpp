#include "AudioSaver.h"

#include "StoredValues.h"

#include "ChangeNotices.h"
#include "EditHistory.h"
#include "StoredCartNumber.h"

#include "newscore/database/CartRanges.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"
#include "database/Transaction.h"
#include "directory/Caller.h"
#include "services/Interaction.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QStringList>

namespace newscore {

namespace {

namespace A = schema::Audio;
using database::Connection;
using database::Identifier;
using qlGeneral::WriteTrace;

constexpr Identifier kHistorySavepoint{"AudioSaveHistory"};
constexpr Identifier kNoticeSavepoint{"AudioSaveNotice"};

// A side record of the save, written under a savepoint: its failure is undone
// alone and leaves the transaction able to commit the row.
template <typename Write> void writeSideRecord(Connection &connection, Identifier savepoint, Write write)
{
    if (!connection.savepoint(savepoint))
        return;
    if (write())
        connection.releaseSavepoint(savepoint);
    else
        connection.rollbackToSavepoint(savepoint);
}

} // namespace

void AudioSaver::reportMissing(const QString &action) const
{
    if (m_context.applicationType == natEdit)
        qlGeneral::ErrorMessage(action, 0, m_context.silentMode);
}

bool AudioSaver::databaseOpen()
{
    const QString action =
        QStringLiteral("saving an Audio Item to the database because no Audio Database has been opened");
    const auto info = m_context.databaseInfo;
    if (!info) {
        reportMissing(action);
    } else if (info->DatabaseName().isEmpty() || !m_context.connection) {
        reportMissing(action + QStringLiteral(" (#2)"));
    } else {
        return true;
    }
    return false;
}

bool AudioSaver::Save(const std::shared_ptr<cNewsAudio> &item, bool updateHDItem, bool *wasEdited,
                      qlGeneral::TraceScope &scope)
{
    if (!databaseOpen()) {
        scope.closeWith(QStringLiteral("No Database File so exiting"));
        return false;
    }
    if (!item) {
        reportMissing(QStringLiteral("saving an Audio Item to the database because no Audio was supplied to save"));
        return false;
    }
    scope.closeWith(QStringLiteral("Finished SaveAudio"));
    cNewsAudio &audio = *item;
    if (wasEdited)
        *wasEdited = audio.IsEdited();
    // One reading of the clock stamps the item, its history and the notice.
    const double now = ql::dateUtility().CurrentDateTime();
    audio.setLastModified(now);
    if (!(audio.Created() > 0))
        audio.setCreated(now);

    if (!writeRow(audio, now))
        return false;
    audio.setEdited(false);
    if (updateHDItem)
        updateCart(audio);
    return true;
}

bool AudioSaver::writeRow(cNewsAudio &audio, double now)
{
    Connection &connection = *m_context.connection;
    const cNewsDBSettings &settings = *m_context.settings;
    const QString title = audio.Title().left(schema::kTextSize);
    const QString soundEx =
        settings.SoundExTitle() ? ql::globalUtility().SoundEx(audio.Title(), true).left(schema::kTextSize) : QString();
    const QString cart =
        StoredCartNumber(m_context.audioStore.get(), audio.HDReference()).left(schema::kTextSize);
    // In the order of the columns below.
    const QVariantList values{title,
                              soundEx,
                              int(audio.Category()),
                              audio.OutCue().left(schema::kTextSize),
                              UtcOf(audio.Created()),
                              UtcOf(audio.LastModified()),
                              audio.AudioDuration(),
                              audio.Author().left(schema::kTextSize),
                              cart};
    const Identifier columns[] = {A::Title,        A::TitleSoundEx,  A::Category, A::OutCue,     A::Created,
                                  A::LastModified, A::AudioDuration, A::Author,   A::HDReference};
    QStringList names, assignments, marks;
    for (Identifier column : columns) {
        names << Connection::quote(column);
        assignments << Connection::quote(column) + QStringLiteral(" = ?");
        marks << QStringLiteral("?");
    }

    bool written = false;
    QString failure;
    int32_t newReference = audio.Reference();
    {
        services::BusyPointer busy;
        WriteTrace(QStringLiteral("Saving Audio in database"));
        database::Transaction transaction(connection);
        written = transaction.isOpen();
        if (written && newReference != 0) {
            int rows = 0;
            written = connection.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                          .arg(Connection::quote(A::Table), assignments.join(QStringLiteral(", ")),
                                               Connection::quote(A::Reference)),
                                      values + QVariantList{newReference}, &rows);
            if (written && rows == 0) {
                // Its row has gone (deleted on another workstation): saved as a new item.
                newReference = 0;
            }
        }
        if (written && newReference == 0) {
            WriteTrace(QStringLiteral("Create new Audio record"));
            database::Query inserted =
                connection.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                     .arg(Connection::quote(A::Table), names.join(QStringLiteral(", ")),
                                          marks.join(QStringLiteral(", ")), Connection::quote(A::Reference)),
                                 values);
            written = inserted.isOk() && inserted.next();
            if (written)
                newReference = inserted.value(0).toInt();
        }
        if (written) {
            WriteTrace(QStringLiteral("Adding to Edit History"), -1);
            writeSideRecord(connection, kHistorySavepoint, [&] {
                return EditHistory::Log(m_context, nitAudio, newReference, now, QString(), EditHistory::kAudioSaved);
            });
            WriteTrace(QStringLiteral("Setting LastAudioFiled"));
            writeSideRecord(connection, kNoticeSavepoint, [&] {
                return m_context.settings->setDatabaseSetting(*ChangeNotices::NoticeKey(nitAudio), QString(),
                                                              ChangeNotices::NoticeText(now));
            });
            written = transaction.commit();
        }
        if (!written)
            failure = connection.lastError();
    }
    if (!written) {
        WriteTrace(QStringLiteral("Couldn't save Audio - ") + failure);
        // A cart has one audio item: one saved meanwhile (on another
        // workstation, say) is told in plain words, with its title.
        if (const auto holder = otherItemOfCart(cart, newReference)) {
            if (!m_context.silentMode)
                services::msgBox(QStringLiteral("The audio item could not be saved: cart %1 already has the audio "
                                                "item '%2'.")
                                     .arg(audio.HDReference().trimmed(), *holder),
                                 services::vbExclamation);
            return false;
        }
        qlGeneral::ReportProblem(QStringLiteral("saving an Audio Item to the database (Cart ") + audio.HDReference() +
                                     QStringLiteral(") "),
                                 failure, m_context.silentMode);
        return false;
    }
    audio.setReference(newReference);
    return true;
}

std::optional<QString> AudioSaver::otherItemOfCart(const QString &storedCart, int32_t reference) const
{
    if (storedCart.isEmpty())
        return std::nullopt;
    database::Query row = m_context.connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 <> ?")
            .arg(Connection::quote(A::Title), Connection::quote(A::Table), Connection::quote(A::HDReference),
                 Connection::quote(A::Reference)),
        {storedCart, reference});
    if (!row.isOk() || !row.next())
        return std::nullopt;
    const QString title = row.value(0).toString().trimmed();
    return title.isEmpty() ? QStringLiteral("<Untitled>") : title;
}

bool AudioSaver::mayAlterCart(const QString &cart) const
{
    const std::shared_ptr<audiostore::DuzoRazAudio> store = m_context.audioStore;
    if (!store)
        return false;
    const CartRangeTest rangeTest = [&store](const QString &hdReference, const QString &first, const QString &last) {
        return store->IsHDReferenceInRange(hdReference, first, last);
    };
    const cNewsDBSettings &settings = *m_context.settings;
    const CartRange alterRange{settings.AlterAudioRangeStart(), settings.AlterAudioRangeEnd()};
    // The editing program saves for the person at the workstation; other
    // programs save as the system's unattended work.
    const directory::Caller caller = m_context.applicationType == natEdit
                                         ? directory::Caller::Person(m_context.currentUser)
                                         : directory::Caller::System(m_context.currentUser);
    return CanAutoAlterAudio(rangeTest, caller, alterRange, cart);
}

void AudioSaver::updateCart(const cNewsAudio &audio)
{
    if (!mayAlterCart(audio.HDReference()))
        return;
    const std::shared_ptr<audiostore::DuzoRazAudio> store = m_context.audioStore;
    const std::shared_ptr<audiostore::HDItem> cart = store->GetHDItem(audio.HDReference(), audiostore::kLoadForReading);
    // A cart the store never saved does not exist: no cart is made here.
    if (!cart || !cart->Created().isValid())
        return;

    bool changed = false;
    if (cart->Length() < 0) {
        cart->setLength(0);
        changed = true;
    }
    const QString title = audio.Title().trimmed();
    if (title != cart->Title()) {
        cart->setTitle(title);
        cart->setArtist(QString(), 1);
        cart->setDescription(QString(), 1);
        changed = true;
    }
    // A store that names no "News" content type keeps the cart's own.
    const auto storeSettings = store->DarirarerSettings();
    const int32_t news = storeSettings ? storeSettings->GetContentTypeNumber(kNewsContentType) : -1;
    if (news >= 0 && cart->ContentTypeNumber() != news) {
        cart->setContentTypeNumber(news);
        changed = true;
    }
    if (cart->Category() != audio.Category()) {
        cart->setCategory(audio.Category());
        changed = true;
    }
    if (!changed)
        return;
    bool mayCreate = false;
    if (store->SaveHDItem(cart->HDReference(), *cart, audiostore::kSaveAudioItem, audiostore::kSaveAudioItemMask, true,
                          &mayCreate) != audiostore::srOK)
        qlGeneral::ReportProblem(
            QStringLiteral("saving the details of Cart %1 in the audio store").arg(cart->HDReference()),
            store->LastError(), m_context.silentMode);
}

} // namespace newscore
