/*
 * Builds story objects by laying stored values over a freshly made default story. Single and list
 * reads both end in Record, which takes a NewStory, sets the Reference, and on a full read goes on
 * to query attachments, destinations and carts by that Reference. Values the row lacks keep the
 * defaults, and a full read notes such a gap so that the story is not marked whole. In Story and
 * Stories a failed query is thrown, while a closed database or an absent row gives null or an
 * empty list.
 */
#include "StoryReader.h"

#include "SaveConflicts.h"

#include "StorageErrors.h"

#include "StoredValues.h"

#include "StoryAttachments.h"

#include "newscore/EngineError.h"
#include "newscore/categories/DefaultCategories.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/items/cStoryDestination.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"
#include "database/Connection.h"
#include "directory/DirectoryUser.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/DateUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QDir>
#include <QSqlRecord>
#include <cmath>
#include <limits>
#include <optional>

namespace newscore {

namespace {

namespace S = schema::Stories;
using database::Connection;
using database::Identifier;

// A stored UTC date as a local OLE date; nothing for NULL, a value that is no
// date and the zero date.
std::optional<double> localDate(const database::Query &row, int column)
{
    const QDateTime stored = row.dateValue(column);
    if (!stored.isValid())
        return std::nullopt;
    const double utc = ql::dateTimeToUtcOle(stored);
    // Day 0 is tested while the value is still UTC; at one hour east the conversion would turn 0
    // into about 0.04 and the zero date would pass for a real one.
    if (utc == 0)
        return std::nullopt;
    return ql::dateUtility().UtcToLocal(utc);
}

// The columns of the row a query stands on, by name; a column the query does
// not return is told apart from NULL.
class RowColumns {
public:
    explicit RowColumns(const database::Query &row)
        : m_row(row)
        , m_record(row.record())
    {
    }

    // Gives -1 when the query returned no such column, which value() turns into nullopt; a stored
    // NULL comes back as a null QVariant instead.
    int index(Identifier column) const { return m_record.indexOf(column.toString()); }
    std::optional<QVariant> value(Identifier column) const
    {
        const int i = index(column);
        if (i < 0)
            return std::nullopt;
        return m_row.value(i);
    }

private:
    // Held by reference, so the query must outlive this object; the record is taken once and
    // serves every name lookup.
    const database::Query &m_row;
    QSqlRecord m_record;
};

} // namespace

StoryReader::StoryPtr StoryReader::NewStory() const
{
    // Absent database information and an empty name are treated alike: both throw before a story
    // is made, and Record turns that throw into null.
    const auto info = m_context.databaseInfo;
    if (!info || info->DatabaseName().isEmpty())
        throw RunTimeError(kObjectNotSetError);

    auto story = std::make_shared<cNewsStory>();
    story->setStoryType(stStory);
    story->setCategory(int16_t(dscLocal));
    if (const auto user = m_context.currentUser) {
        story->setAuthor(user->Name());
        const int16_t category = user->Preferences().DefaultStoryCategory();
        // A preference of -1 stands for none, so the local category set above remains.
        if (category != -1)
            story->setCategory(category);
    }
    story->setReadWordsPerMinute(float(m_context.settings->ReadWordsPerMinute()));
    story->setFullStory(true);
    story->setGUID(ql::globalUtility().NewGUID(true));
    // Without a location the path stays unset; a location of /data/news gives
    // /data/news/StoryFiles.
    if (!info->DatabaseLocation().isEmpty())
        story->setStoryFilesPath(QDir(info->DatabaseLocation()).filePath(QStringLiteral("StoryFiles")));
    return story;
}

void StoryReader::AddDefaultDestinations(cNewsStory *story, const directory::DirectoryTree::Ptr &node)
{
    if (!story || !node)
        return;
    // A UserLong of 0 leaves out this node alone; its children are still visited below.
    if (node->UserLong() != 0)
        story->AddDestinationByNumber(node->ItemNumber());
    // The tree refuses a child that would make it loop, so the walk ends.
    for (int16_t position = 1; position <= node->ChildCount(); ++position)
        AddDefaultDestinations(story, node->Child(position));
}

StoryReader::StoryPtr StoryReader::Story(int32_t reference) const
{
    if (!m_context.databaseOpen() || reference <= 0)
        return nullptr;
    qlGeneral::TraceScope trace("cNewsDB", "GetStory");
    Connection &connection = *m_context.connection;
    database::Query row = connection.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                               .arg(Connection::quote(S::Table), Connection::quote(S::Reference)),
                                           {reference});
    if (!row.isOk())
        throw QueryFailed(connection, row);
    if (!row.next())
        return nullptr;
    return Record(row, true);
}

QList<StoryReader::StoryPtr> StoryReader::Stories(const QString &sql, const QVariantList &values, bool full) const
{
    if (!m_context.databaseOpen() || sql.trimmed().isEmpty())
        return {};
    qlGeneral::TraceScope trace("cNewsDB", "GetStories");
    Connection &connection = *m_context.connection;
    database::Query rows = connection.query(sql, values);
    if (!rows.isOk())
        throw QueryFailed(connection, rows);
    QList<StoryPtr> stories;
    // A row whose story cannot be made is left out, so the list may be shorter than the result
    // set.
    while (rows.next())
        if (StoryPtr story = Record(rows, full))
            stories << story;
    return stories;
}

StoryReader::StoryPtr StoryReader::Record(const database::Query &row, bool full) const
{
    StoryPtr story;
    // Only the making of the new story is guarded here. An EngineError from the later cart,
    // attachment or destination queries passes on to the caller, so a partly read story is not
    // handed out.
    try {
        story = NewStory();
    } catch (const EngineError &) {
        return nullptr;
    }
    cNewsStory &s = *story;
    const RowColumns columns(row);
    // Whether every column of the full read was there to be read.
    bool whole = true;
    // Fetches a value and records a gap: in a full read of a row holding only Reference and Title,
    // the first other name looked up sets whole to false, and nothing sets it back. A light read
    // expects gaps and ignores them. A NULL is a value here and leaves whole as it is.
    auto column = [&](Identifier name) {
        std::optional<QVariant> value = columns.value(name);
        if (!value && full)
            whole = false;
        return value;
    };
    // A stored NULL arrives as an empty string and replaces the default, so a story stored without
    // an author does not take the logged-on user's name; just a missing column keeps it.
    auto text = [&](Identifier name, void (cNewsStory::*set)(const QString &)) {
        if (const auto value = column(name))
            (s.*set)(value->toString());
    };
    // Works by index because localDate needs one. A NULL date leaves the member alone without
    // making the story less than whole.
    auto date = [&](Identifier name, void (cNewsStory::*set)(double)) {
        const int index = columns.index(name);
        if (index < 0) {
            if (full)
                whole = false;
            return;
        }
        if (const auto local = localDate(row, index))
            (s.*set)(*local);
    };

    // The key first: a new key empties the attachment and destination lists.
    const auto reference = WholeNumber<int32_t>(column(S::Reference).value_or(QVariant()));
    if (reference)
        s.setReference(*reference);
    else if (full)
        whole = false;

    if (full) {
        text(S::GUID, &cNewsStory::setGUID);
        if (const auto value = column(S::SourceReference))
            s.setSourceReference(WholeNumber<int32_t>(*value).value_or(0));
        StoryAttachments::ReadNames(m_context.connection.get(), &s);
        ReadDestinations(&s);
    }

    // The story ignores a negative category and a priority outside 0 to 9.
    if (const auto value = column(S::Category))
        if (const auto category = WholeNumber<int16_t>(*value))
            s.setCategory(*category);
    if (const auto value = column(S::Type))
        if (const auto type = WholeNumber<int32_t>(*value))
            s.setStoryType(enStoryType(*type));
    if (const auto value = column(S::Priority))
        if (const auto priority = WholeNumber<int16_t>(*value))
            s.setPriority(*priority);
    // Can only raise the mark; the highlight search in the body below may raise it too, even where
    // the stored column is empty.
    if (const auto value = column(S::HasHighlightWords))
        if (!ql::globalUtility().IsEmptyValue(*value))
            s.setHasHighlightWords(true);
    // Flags that do not convert become 0, and so unlocked; the row lock is taken from the flags
    // and must come after them.
    if (const auto value = column(S::Flags))
        s.setflags(WholeNumber<int32_t>(*value).value_or(0));
    s.setRowLocked((s.flags() & sfLocked) != 0);
    text(S::Title, &cNewsStory::setTitle);
    text(S::OutCue, &cNewsStory::setOutCue);
    text(S::Cut, &cNewsStory::setCut);

    if (full) {
        readCarts(s);
        if (const auto value = column(S::Body)) {
            QString body = value->toString();
            // The search works on a local copy and the body is set afterwards, so the story
            // receives the text with the words marked.
            if (m_context.settings->MarkHighlightWords(body))
                s.setHasHighlightWords(true);
            // Sets the reading time at the new story's speed too.
            s.setBody(body);
        }
        text(S::Hyperlink, &cNewsStory::setHyperlink);
        text(S::OriginalAudioFile, &cNewsStory::setOriginalAudioFile);
        text(S::Author, &cNewsStory::setAuthor);
        text(S::BodyShort, &cNewsStory::setBodyShort);
        text(S::WebTitle, &cNewsStory::setWebTitle);
        text(S::WebSubTitle, &cNewsStory::setWebSubTitle);
        text(S::WebBody, &cNewsStory::setWebBody);
        text(S::WebBodyShort, &cNewsStory::setWebBodyShort);
        text(S::DABBody, &cNewsStory::setDABBody);
        text(S::ExternalReference, &cNewsStory::setExternalReference);
        text(S::Notes, &cNewsStory::setNotes);
        date(S::StartDate, &cNewsStory::setStartDate);
        date(S::EndDate, &cNewsStory::setEndDate);
        date(S::KillDate, &cNewsStory::setKillDate);
    }
    date(S::Created, &cNewsStory::setCreated);
    date(S::LastModified, &cNewsStory::setLastModified);
    // Stamped from the stored date as read, not from the local date, so no time-zone conversion
    // enters. A light read gets its stamp too.
    if (const int index = columns.index(S::LastModified); index >= 0)
        s.setRowStamp(SaveConflicts::StampOf(row.dateValue(index)));

    // Only a story read whole may be saved.
    s.setFullStory(full && whole);
    s.setEdited(false);
    return story;
}

void StoryReader::readCarts(cNewsStory &story) const
{
    namespace A = schema::StoriesAudio;
    const auto connection = m_context.connection;
    // Throws instead of returning, since an empty cart list on a story marked whole would be taken
    // for the stored one.
    if (!connection)
        throw RunTimeError(kObjectNotSetError);
    database::Query rows =
        connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                              .arg(Connection::quote(A::HDReference), Connection::quote(A::Table),
                                   Connection::quote(A::StoryReference), Connection::quote(A::Position)),
                          {story.Reference()});
    if (!rows.isOk())
        throw QueryFailed(*connection, rows);
    const auto store = m_context.audioStore;
    while (rows.next()) {
        const QString cart = rows.value(0).toString();
        // With no store every cart takes the fallback below; a failed lookup takes it too and is
        // also traced.
        std::shared_ptr<audiostore::HDItem> item =
            store ? store->GetHDItem(cart, audiostore::kLoadForReading) : nullptr;
        if (!item) {
            // The cart stays on the story by its number, so that a save keeps
            // its row; a later refresh from the store fills in the rest.
            if (store)
                qlGeneral::WriteTrace(
                    QStringLiteral("Cart %1 could not be looked up : %2").arg(cart, store->LastError()));
            item = std::make_shared<audiostore::HDItem>();
            item->setReference(cart);
        }
        story.HDItems()->Add(item, 1, 0, QString(), 0, false);
    }
}

bool StoryReader::ReadDestinations(cNewsStory *story) const
{
    namespace D = schema::StoryDestinations;
    const auto connection = m_context.connection;
    // False means that nothing was looked up; a story with no stored destinations still gives
    // true.
    if (!connection || !story || story->Reference() <= 0)
        return false;
    database::Query rows = connection->query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %1")
            .arg(Connection::quote(D::DestinationItemNumber), Connection::quote(D::DateSent),
                 Connection::quote(D::Status), Connection::quote(D::Table), Connection::quote(D::StoryReference)),
        {story->Reference()});
    if (!rows.isOk())
        throw QueryFailed(*connection, rows);
    while (rows.next()) {
        auto destination = std::make_shared<cStoryDestination>();
        // Index 1 is DateSent in the SELECT list above; a reordered list must change these indexes
        // with it.
        if (const auto sent = localDate(rows, 1))
            destination->DateSent = *sent;
        if (const auto number = WholeNumber<int16_t>(rows.value(0)))
            destination->DestinationItemNumber = *number;
        if (const auto status = WholeNumber<int32_t>(rows.value(2)))
            destination->Status = *status;
        // The story passes over item number 0 and a number it holds already.
        story->AddDestination(destination);
    }
    return true;
}

} // namespace newscore
