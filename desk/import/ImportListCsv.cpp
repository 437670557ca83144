/*
 * Turns each record of a separated-value list into a row request and hands it to the load. A small
 * reader wraps the current record and tries alternative column names in order, for texts and for
 * times. The audio start is read before the other points because they may be counted from it. The
 * path is completed last, and a record without an existing file is passed over. Answers to
 * questions live in the load, so they hold for the records that follow.
 */
#include "ImportListCsv.h"

#include "csv/cCSVFile.h"
#include "services/Interaction.h"

#include <QFileInfo>
#include <QStringList>
#include <initializer_list>

namespace desk::importwizard {

namespace {

using Names = std::initializer_list<const char *>;

// The order within each of these lists is a preference: the first column with a usable value wins,
// so a record with both Cart and CutID filled takes its cut ID from Cart.
const Names kCutID = {"CartNumber", "Cart", "CutID", "Cut", "ID"};
const Names kArtist = {"Artist", "ArtistName", "ArtistID", "Artist1", "Artist 1", "Agency"};
const Names kDescription = {"Description", "Desc"};
const Names kCategory = {"Genre", "ItemGenre", "Category", "ItemCategory", "CAT", "CT"};
const Names kAudioStart = {"AudioStart", "Audio Start", "StartTime", "TrimStart", "Trim Start"};
const Names kAudioEnd = {"AudioEnd", "Audio End", "EndTime", "TrimEnd", "Trim End"};
const Names kIntroStart = {"IntroStart", "Intro Start", "StartTalk", "Intro1", "Intro 1", "I1"};
const Names kIntroEnd = {"IntroEnd", "Intro End", "EndTalk", "Intro3", "Intro 3", "I3", "Intro"};
const Names kHookStart = {"HookStart", "Hook Start"};
const Names kHookEnd = {"HookEnd", "Hook End"};
const Names kExtro = {"Extro", "Segue Start", "SegueStart", "RunTime", "Time"};
const Names kEndType = {"EndType", "Ending", "AudioEnding", "ED"};
const Names kFile = {"FileName", "File"};

class RecordReader {
public:
    RecordReader(const ql::cCSVFile &csv, const QStringList &record)
        : m_csv(csv)
        , m_record(record)
    {
    }

    // The first non-empty value of the columns.
    QString text(Names names) const
    {
        for (const char *name : names) {
            bool suffix = false;
            const QString value = m_csv.GetFieldFromRecordData(QString::fromLatin1(name), m_record, suffix);
            if (!value.isEmpty())
                return value;
        }
        return {};
    }

    // The first time above 0 of the columns, -1 when none; `relative` is set
    // when a column tried was named with the suffix.
    double time(Names names, bool &relative) const
    {
        for (const char *name : names) {
            const float value = m_csv.GetFieldAsTimeFromRecordData(QString::fromLatin1(name), m_record, relative);
            if (value > 0)
                return value;
        }
        return -1;
    }

    // A time that may count from the audio start.
    double timeFromStart(Names names, double audioStart) const
    {
        bool relative = false;
        double value = time(names, relative);
        // An audio start of -1 means none was given and must not be added. A relative 12 with an
        // audio start of 1.5 becomes 13.5; without an audio start it stays 12.
        if (value > 0 && relative && audioStart > 0)
            value += audioStart;
        return value > 0 ? value : -1;
    }

private:
    // Both members are references, so a reader is good only while the file object and the record
    // live; the read loop builds a new one for each record.
    const ql::cCSVFile &m_csv;
    const QStringList &m_record;
};

} // namespace

ListRead ReadSeparatedValueList(ImportListLoad &load)
{
    ql::cCSVFile csv;
    if (csv.OpenFile(load.listPath) != ql::csvNoError) {
        AskWithNormalPointer(QStringLiteral("The CSV File '") + load.listPath +
                                 QStringLiteral("' could not be opened for import"),
                             services::vbOKOnly | services::vbExclamation);
        return ListRead::Completed;
    }
    // Set before the first record is read, so that the time lookups can tell a column such as
    // "Extro-" from "Extro".
    csv.setOptionalFieldSuffix(QStringLiteral("-"));

    QStringList record;
    while (csv.ReadRecord(record) == ql::csvNoError) {
        const RecordReader fields(csv, record);
        ImportRowRequest row;
        bool suffix = false;
        row.Title = csv.GetFieldFromRecordData(QStringLiteral("Title"), record, suffix);
        if (row.Title.contains(QLatin1Char('/'))) {
            // The optional is empty until the first title with a "/" appears, so a list without
            // such titles never asks. After a yes, "One / Two" becomes "One".
            if (!load.cropTitles)
                load.cropTitles =
                    AskWithNormalPointer(QStringLiteral("Do you want the Titles to be cropped at the '/' character?"),
                                         services::vbYesNo | services::vbQuestion) == services::vbYes;
            if (*load.cropTitles)
                row.Title = row.Title.section(QLatin1Char('/'), 0, 0).trimmed();
        }
        row.Artist = fields.text(kArtist);
        row.Description = fields.text(kDescription);
        row.Category = fields.text(kCategory);
        row.CutID = fields.text(kCutID);
        // The audio start is always counted from the start of the file.
        bool ignored = false;
        row.AudioStart = fields.time(kAudioStart, ignored);
        // Needs row.AudioStart to be filled already, as do the points below; moving them above it
        // would leave relative times unshifted.
        row.AudioEnd = fields.timeFromStart(kAudioEnd, row.AudioStart);
        row.IntroStart = fields.timeFromStart(kIntroStart, row.AudioStart);
        row.IntroEnd = fields.timeFromStart(kIntroEnd, row.AudioStart);
        row.HookStart = fields.timeFromStart(kHookStart, row.AudioStart);
        row.HookEnd = fields.timeFromStart(kHookEnd, row.AudioStart);
        row.Extro = fields.timeFromStart(kExtro, row.AudioStart);
        row.EndType = fields.text(kEndType).trimmed();

        const QString entry = fields.text(kFile);
        if (entry.isEmpty())
            continue;
        // No value means the person cancelled the folder question, which ends the whole load; a
        // path that names no file only skips this record.
        const std::optional<QString> path = CompleteListPath(load, entry, ExtensionSearch::AudioOnly);
        if (!path)
            return ListRead::Ended;
        if (!QFileInfo(*path).isFile())
            continue;
        row.FileName = *path;
        load.add(row);
        if (load.stopped())
            break;
    }
    return ListRead::Completed;
}

} // namespace desk::importwizard
