#include "AudioReader.h"

#include "StorageErrors.h"

#include "ListQuery.h"

#include "StoredValues.h"

#include "StoredCartNumber.h"

#include "newscore/EngineError.h"
#include "newscore/categories/DefaultCategories.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsAudio.h"

#include "database/Connection.h"
#include "directory/DirectoryUser.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QSqlRecord>
#include <cmath>
#include <limits>

namespace newscore {

namespace {

namespace A = schema::Audio;
using database::Connection;
using database::Identifier;

const QString kAudioDefaultCategory = QStringLiteral("AudioDefaultCategory");
const QString kListAction = QStringLiteral("reading the Audios for Display from the database");

// The audio list's columns, ending with the table name.
QString listStatement()
{
    return QStringLiteral("SELECT ") +
           ColumnList({A::Reference, A::Category, A::Title, A::HDReference, A::Created, A::LastModified}) +
           QStringLiteral(" FROM ") + Connection::quote(A::Table);
}

} // namespace

AudioReader::AudioPtr AudioReader::NewAudio() const
{
    auto audio = std::make_shared<cNewsAudio>();
    audio->setCategory(int16_t(dacLocal));
    if (const auto user = m_context.currentUser) {
        audio->setAuthor(user->Name());
        // 0, a negative number (none) or no number at all keep local audio.
        const auto category = WholeNumber<int16_t>(user->Preferences().GetValue(kAudioDefaultCategory, 0));
        if (category && *category > 0)
            audio->setCategory(*category);
    }
    return audio;
}

AudioReader::AudioPtr AudioReader::Record(const database::Query &row) const
{
    AudioPtr audio = NewAudio();
    cNewsAudio &a = *audio;
    const QSqlRecord record = row.record();
    auto column = [&](Identifier name) -> std::optional<QVariant> {
        const int index = record.indexOf(name.toString());
        if (index < 0)
            return std::nullopt;
        return row.value(index);
    };
    auto text = [&](Identifier name, void (cNewsAudio::*set)(const QString &)) {
        if (const auto value = column(name))
            (a.*set)(value->isNull() ? QString() : value->toString());
    };
    auto date = [&](Identifier name, void (cNewsAudio::*set)(double)) {
        const int index = record.indexOf(name.toString());
        if (index < 0)
            return;
        const QDateTime stored = row.dateValue(index);
        if (!stored.isValid())
            return;
        const double utc = ql::dateTimeToUtcOle(stored);
        if (utc != 0)
            (a.*set)(ql::dateUtility().UtcToLocal(utc));
    };

    if (const auto value = column(A::Reference))
        if (const auto reference = WholeNumber<int32_t>(*value))
            a.setReference(*reference);
    // A NULL category keeps the new item's default.
    if (const auto value = column(A::Category))
        if (const auto category = WholeNumber<int16_t>(*value))
            a.setCategory(*category);
    text(A::Title, &cNewsAudio::setTitle);
    text(A::HDReference, &cNewsAudio::setHDReference);
    text(A::Author, &cNewsAudio::setAuthor);
    text(A::OutCue, &cNewsAudio::setOutCue);
    if (const auto value = column(A::AudioDuration)) {
        if (ql::globalUtility().IsEmptyValue(*value)) {
            a.setAudioDuration(0);
        } else {
            bool isNumber = false;
            const float seconds = value->toFloat(&isNumber);
            if (isNumber && std::isfinite(seconds))
                a.setAudioDuration(seconds);
        }
    }
    date(A::Created, &cNewsAudio::setCreated);
    date(A::LastModified, &cNewsAudio::setLastModified);
    a.setEdited(false);
    return audio;
}

AudioReader::AudioPtr AudioReader::Audio(int32_t reference) const
{
    if (!m_context.databaseOpen() || reference <= 0)
        return nullptr;
    Connection &connection = *m_context.connection;
    database::Query row = connection.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                               .arg(Connection::quote(A::Table), Connection::quote(A::Reference)),
                                           {reference});
    if (!row.isOk())
        throw QueryFailed(connection, row);
    if (!row.next())
        return nullptr;
    return Record(row);
}

int32_t AudioReader::ReferenceByCart(const QString &hdReference) const
{
    if (!m_context.databaseOpen() || hdReference.isEmpty())
        return 0;
    const QString cart = StoredCartNumber(m_context.audioStore.get(), hdReference);
    // A blank cart number names no cart (and must not find the rows of items
    // that have none).
    if (cart.isEmpty())
        return 0;
    database::Query row = m_context.connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Connection::quote(A::Reference), Connection::quote(A::Table), Connection::quote(A::HDReference)),
        {cart});
    if (!row.isOk() || !row.next())
        return 0;
    return WholeNumber<int32_t>(row.value(0)).value_or(0);
}

std::optional<database::Query> AudioReader::DisplayRows(const QString &where, const QString &order,
                                                        const QVariantList &values) const
{
    auto makeSql = [&](Connection &) { return WithClauses(listStatement(), where, order); };
    return RunListQuery("GetAudiosDisplayRS", m_context.connection, makeSql, values, kListAction,
                        m_context.silentMode);
}

std::optional<ListReading> AudioReader::DisplayRows(const ItemListFilter &filter, const ListSource &source) const
{
    auto makeSql = [](Connection &, ListClauses &clauses) {
        return WithClauses(listStatement(), clauses.where, clauses.order);
    };
    return RunFilteredList("GetAudiosDisplayRS", source, filter, nitAudio, m_context.audioStore.get(), makeSql,
                           kListAction, m_context.silentMode);
}

std::optional<database::Query> AudioReader::DisplayRow(int32_t reference) const
{
    if (!m_context.databaseOpen() || reference <= 0)
        return std::nullopt;
    return ListRow(*m_context.connection,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(ColumnList({A::Reference, A::Category, A::Title, A::OutCue, A::HDReference, A::Created,
                                        A::LastModified}),
                            Connection::quote(A::Table), Connection::quote(A::Reference)),
                   {reference});
}

} // namespace newscore
