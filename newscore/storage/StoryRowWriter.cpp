/*
 * Turns a story and the values decided for it into an ordered list of columns, then sends that
 * list to the database as an UPDATE or, when no row takes it, as an INSERT. Columns runs no
 * statement, so a caller can build the row before it opens a transaction; RowExists and Write use
 * the caller's connection and leave commit and rollback to the caller. Both answer with an empty
 * optional when a statement fails, which is not the same as "no such row".
 */
#include "StoryRowWriter.h"

#include "SaveConflicts.h"
#include "StoryTextChecks.h"
#include "StoryTextFilter.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "database/Connection.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QDateTime>
#include <QStringList>

namespace newscore::StoryRowWriter {

namespace S = schema::Stories;
using database::Connection;

namespace {

void trace(const char *text)
{
    qlGeneral::WriteTrace(QString::fromLatin1(text), -1);
}

// A null text stays null here; bound turns it into an empty one when the row is written.
QString cut(const QString &text, int32_t size = schema::kTextSize)
{
    return text.left(size);
}

// Texts go in as texts, an empty one too (a null QString would bind NULL).
QVariant bound(const QVariant &value)
{
    // The type is tested first because a null date must reach the database as NULL; without that
    // test it could be taken for a null text and bound as "".
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString::fromLatin1("");
    return value;
}

// A local OLE date as the UTC moment stored; the zero date as NULL.
QVariant dateValue(double local)
{
    // Only exactly 0 means "no date". The null still carries the date-time type, so the parameter
    // is bound as a date.
    if (local == 0)
        return QVariant(QMetaType::fromType<QDateTime>());
    return ql::utcOleToDateTime(ql::dateUtility().LocalToUtc(local));
}

QString soundEx(bool on, const QString &text, const char *traceText)
{
    // Switched off, the code is a null text, which bound stores as "". An update therefore empties
    // the column instead of keeping a code made from an older text.
    if (!on)
        return QString();
    trace(traceText);
    return ql::globalUtility().SoundEx(text, true);
}

// The SoundEx code of an HTML text's plain text.
QString plainSoundEx(bool on, const QString &html, const char *traceText)
{
    // The switch is tested before the call so that the HTML is not converted for a column that
    // stays empty.
    return on ? soundEx(on, StoryTextChecks::PlainText(html), traceText) : QString();
}

} // namespace

SoundExSwitches SoundExSwitches::of(const cNewsDBSettings &settings)
{
    SoundExSwitches on;
    on.title = settings.SoundExTitle();
    on.body = settings.SoundExBody();
    on.webTitle = settings.SoundExWebTitle();
    on.webSubTitle = settings.SoundExWebSubTitle();
    on.webBody = settings.SoundExWebBody();
    on.webBodyShort = settings.SoundExWebBodyShort();
    on.notes = settings.SoundExNotes();
    return on;
}

// Title, GUID, both change dates, the highlight flag and the plain body come from `values`, since
// the story object may still hold a blank title or no GUID at this point. Everything else is read
// from the story.
Row Columns(const cNewsStory &story, const SaveValues &values, const SoundExSwitches &soundExOn)
{
    using StoryTextFilter::StoredText;
    Row row;
    trace("Setting Title");
    row.append({S::Title, cut(values.title)});
    // The code is made from the whole title and then cut, so it can cover words that the cut title
    // column no longer holds.
    row.append({S::TitleSoundEx, cut(soundEx(soundExOn.title, values.title, "Setting Title SoundEx"))});
    trace("Setting Category");
    row.append({S::Category, story.Category()});
    row.append({S::Type, int32_t(story.StoryType())});
    row.append({S::Priority, story.Priority()});
    row.append({S::OutCue, cut(story.OutCue())});
    row.append({S::Cut, cut(story.Cut())});
    row.append({S::OriginalAudioFile, cut(story.OriginalAudioFile())});
    row.append({S::Created, dateValue(values.created)});
    row.append({S::LastModified, dateValue(values.lastModified)});
    row.append({S::StartDate, dateValue(story.StartDate())});
    row.append({S::EndDate, dateValue(story.EndDate())});
    row.append({S::KillDate, dateValue(story.KillDate())});
    row.append({S::ExternalReference, cut(story.ExternalReference())});
    row.append({S::GUID, cut(values.guid, S::GUIDSize)});
    row.append({S::SourceReference, story.SourceReference()});
    row.append({S::Author, cut(story.Author())});
    row.append({S::Hyperlink, story.Hyperlink()});
    trace("Setting Body");
    row.append({S::Body, StoredText(story.Body())});
    // Uses the plain body the save has already made, so the body's HTML is not converted a second
    // time.
    row.append({S::BodySoundEx, soundEx(soundExOn.body, values.plainBody, "Setting Body SoundEx")});
    trace("Setting Short Body");
    row.append({S::BodyShort, StoredText(story.BodyShort())});
    row.append({S::DABBody, story.DABBody()});
    trace("Setting Web Title");
    row.append({S::WebTitle, cut(story.WebTitle())});
    row.append({S::WebTitleSoundEx, cut(soundEx(soundExOn.webTitle, story.WebTitle(), "Setting Web Title Soundex"))});
    trace("Setting Web SubTitle");
    row.append({S::WebSubTitle, cut(story.WebSubTitle())});
    row.append({S::WebSubTitleSoundEx,
                cut(soundEx(soundExOn.webSubTitle, story.WebSubTitle(), "Setting Web SubTitle SoundEx"))});
    trace("Setting Web Body");
    row.append({S::WebBody, StoredText(story.WebBody())});
    row.append({S::WebBodySoundEx, plainSoundEx(soundExOn.webBody, story.WebBody(), "Setting Web Body SoundEx")});
    trace("Setting Web Body Short");
    row.append({S::WebBodyShort, StoredText(story.WebBodyShort())});
    row.append({S::WebBodyShortSoundEx,
                plainSoundEx(soundExOn.webBodyShort, story.WebBodyShort(), "Setting Web Body Short SoundEx")});
    trace("Setting Flags");
    row.append({S::Flags, story.flags()});
    // True is stored as -1, so a reader must test for non-zero and not for 1.
    row.append({S::HasHighlightWords, values.hasHighlightWords ? -1 : 0});
    trace("Setting Notes");
    row.append({S::Notes, StoredText(story.Notes())});
    row.append({S::NotesSoundEx, plainSoundEx(soundExOn.notes, story.Notes(), "Setting Notes SoundEx")});
    return row;
}

std::optional<bool> RowExists(Connection &connection, int32_t reference)
{
    database::Query row = SaveConflicts::HoldRow(connection, S::Table, S::Reference, S::Reference, reference);
    if (!row.isOk())
        return std::nullopt;
    const bool found = row.next();
    // next() is false both at the end of the rows and on a read error; only the first may be
    // answered as "the row has gone".
    if (!found && row.readFailed())
        return std::nullopt;
    return found;
}

std::optional<int32_t> Write(Connection &connection, int32_t reference, const Row &row)
{
    QStringList names, settings, marks;
    QVariantList values;
    // One pass fills all the lists, so names, marks and values stay in step. Columns A and B give
    // "A = ?, B = ?" for the update and "A, B" with "?, ?" for the insert, the names being quoted.
    for (const Column &column : row) {
        names << Connection::quote(column.name);
        settings << Connection::quote(column.name) + QStringLiteral(" = ?");
        marks << QStringLiteral("?");
        values << bound(column.value);
    }
    if (reference > 0) {
        int rows = 0;
        // The key's mark stands after those of the columns, so its value is appended last: two
        // columns make three parameters.
        if (!connection.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                 .arg(Connection::quote(S::Table), settings.join(QStringLiteral(", ")),
                                      Connection::quote(S::Reference)),
                             values + QVariantList{reference}, &rows))
            return std::nullopt;
        // No row changed means no row has this key, which is not an error; control goes on to the
        // insert.
        if (rows > 0)
            return reference;
    }
    // A story without a row (a new one, or one another workstation deleted)
    // gets a new row and the key the database gives it.
    trace("Create new Story record");
    // RETURNING hands back the new key with the insert itself, so no second query has to find the
    // row.
    database::Query inserted =
        connection.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                             .arg(Connection::quote(S::Table), names.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", ")), Connection::quote(S::Reference)),
                         values);
    if (!inserted.isOk())
        return std::nullopt;
    // The statement succeeded, so the connection has no error of its own to tell; the text set
    // here gives the caller a reason to show.
    if (!inserted.next()) {
        connection.setLastError(QStringLiteral("The new story row gave no key"));
        return std::nullopt;
    }
    bool whole = false;
    const int32_t key = inserted.value(0).toInt(&whole);
    // A value that is no number leaves `whole` false. Zero and negative keys are turned down
    // because Write takes them to mean a story without a row.
    if (!whole || key <= 0) {
        connection.setLastError(QStringLiteral("The new story row gave no key"));
        return std::nullopt;
    }
    return key;
}

} // namespace newscore::StoryRowWriter
