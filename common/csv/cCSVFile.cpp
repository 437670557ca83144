/*
 * Reads and writes text files of separated values, one file and one direction at a time.
 * CreateFile, AppendFile or OpenFile sets `m_fileMode`, which the record calls check before
 * touching `m_file`; CloseFile returns the object to the closed state, ready for another file.
 * Header lines begin with "#" and carry the software, version, separator, date and field names;
 * OpenFile takes them in before the first ReadRecord. Written lines go through writeLine, and
 * records are quoted by fieldText so that splitRecord gets the same columns back. Field lookups by
 * name work on the list that ParseFieldNames builds from the header, whether it was read or just
 * written.
 */
#include "cCSVFile.h"

#include "files/FileOperations.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QCoreApplication>
#include <QVersionNumber>

namespace ql {

namespace {

const QString kTab = QStringLiteral("\t");
const QString kComma = QStringLiteral(",");

// The separator a file's extension implies; `otherwise` for other extensions.
QString separatorForExtension(const QString &fileName, const QString &otherwise)
{
    const QString extension = fileSystemUtility().FileExtension(fileName);
    if (extension.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return kComma;
    if (extension.compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0)
        return kTab;
    return otherwise;
}

// Spaces (not tabs: a tab may be the separator's own value) trimmed at both ends.
QString trimSpaces(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

// Takes the line by value because `remove` edits in place; the caller's string stays as it was.
QString withoutFormFeeds(QString line)
{
    return line.remove(QChar(12));
}

} // namespace

ApplicationObject ApplicationObject::current()
{
    // Without a QCoreApplication there is no name or version to ask for, so the object goes back
    // as constructed.
    ApplicationObject app;
    if (!QCoreApplication::instance())
        return app;
    app.ProductName = QCoreApplication::applicationName();
    // A version text of "2.5.7" gives 2, 5 and 7; segments that are absent count as 0, so "2.5"
    // has Revision 0.
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    app.Major = version.majorVersion();
    app.Minor = version.minorVersion();
    app.Revision = version.microVersion();
    return app;
}

cCSVFile::cCSVFile()
{
    ClearFileDetails();
}

cCSVFile::~cCSVFile()
{
    CloseFile();
}

// Resets what describes the current file and marks the object closed. It does not touch `m_file`,
// so an open file has to be closed first, as CloseFile does. `m_optionalFieldSuffix` is a setting
// rather than a file detail and survives.
void cCSVFile::ClearFileDetails()
{
    m_headersSuppressed = false;
    m_filename.clear();
    m_fileMode = csvClosed;
    m_separator = kComma;
    m_formatVersion.clear();
    m_software.clear();
    m_dateCreated.clear();
    m_fieldNamesLine.clear();
    m_fieldNames.clear();
    m_unknownHeaders.clear();
}

// An index outside the list gives an empty string, so callers may probe without checking the
// count.
QString cCSVFile::FieldName(int32_t index) const
{
    return index >= 0 && index < m_fieldNames.size() ? m_fieldNames[index] : QString();
}

int16_t cCSVFile::NumberFields() const
{
    return m_fieldNamesLine.isEmpty() ? int16_t(0) : static_cast<int16_t>(m_fieldNames.size());
}

// Finds a column by name, ignoring case and outer spaces, or returns -1. Each column is tried with
// the plain name and then with the optional suffix added, so the leftmost match wins, whichever
// form it has. `suffixFound` is only ever set to true here: the caller must set it to false
// beforehand.
int16_t cCSVFile::GetFieldIndex(const QString &fieldName, bool &suffixFound) const
{
    const QString wanted = fieldName.trimmed().toUpper();
    if (wanted.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int16_t>(i);
        if (!m_optionalFieldSuffix.isEmpty() &&
            m_fieldNames[i].compare(wanted + m_optionalFieldSuffix, Qt::CaseInsensitive) == 0) {
            suffixFound = true;
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

QString cCSVFile::GetFieldFromRecordData(const QString &fieldName, const QStringList &record,
                                         bool &suffixFound) const
{
    if (fieldName.isEmpty() || record.isEmpty())
        return {};
    const int16_t index = GetFieldIndex(fieldName, suffixFound);
    // A record may have fewer values than the header has names; the columns it lacks read as
    // empty, like an unknown field.
    return index >= 0 && index < record.size() ? record[index] : QString();
}

// Returns the seconds in a time field: 0 when the field is absent or empty, -1 when its text is
// too short to be a time. For example "3'05" becomes "3:05", "03:05", "03:05.00" and finally
// "00:03:05.00", which is then converted.
float cCSVFile::GetFieldAsTimeFromRecordData(const QString &fieldName, const QStringList &record,
                                             bool &suffixFound) const
{
    QString t = GetFieldFromRecordData(fieldName, record, suffixFound);
    if (t.isEmpty())
        return 0;
    t.replace(u'\'', u':');
    // A value without a colon is a plain number of seconds; it is turned into time text first so
    // that one path handles both.
    if (!t.contains(u':'))
        t = formatSeconds(vbVal(t), tsHundredths);

    // Completes "m:ss", "h:mm:ss.h" and the like into "hh:mm:ss.hh". A text
    // too short for these steps (":", ":5") is no time.
    auto tooShort = [&]() {
        qlGeneral::WriteTrace(QStringLiteral("cCSVFile: '") + t + QStringLiteral("' in the field ") + fieldName +
                              QStringLiteral(" is no time"));
        return -1.0f;
    };
    // The next two steps look at the second character from the end and the second from the start,
    // so at least two are needed.
    if (t.size() < 2)
        return tooShort();
    // One decimal is padded to two: "5:03.5" becomes "5:03.50". This must come before the test for
    // ".hh" below, which would otherwise add a second fraction.
    if (t[t.size() - 2] == u'.')
        t += u'0';
    if (t[1] == u':')
        t.prepend(u'0');
    if (t.size() < 3)
        return tooShort();
    if (t[t.size() - 3] != u'.')
        t += QStringLiteral(".00");
    // The two length tests build on each other: a five-character "ss.hh" gains minutes here,
    // becomes eight characters long and gains hours in the next step.
    if (t.size() == 5)
        t.prepend(QStringLiteral("00:"));
    if (t.size() == 8)
        t.prepend(QStringLiteral("00:"));
    return static_cast<float>(timeTextToSeconds(t, ttfHMSHundredths));
}

// Starts a new file for writing. The old details are dropped before the file is tried, and
// `m_fileMode` changes only once the open has worked, so after a failure the object is still
// closed and can be used again.
int32_t cCSVFile::CreateFile(const QString &fileName, bool overwrite, const QString &formatVersion,
                             const QString &separator)
{
    if (fileName.isEmpty())
        return csvInvalidParameter;
    if (m_fileMode != csvClosed)
        return csvAlreadyOpen;
    ClearFileDetails();
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (fileSystemUtility().FileExists(fileName)) {
        if (!overwrite)
            return csvFileExists;
        if (!QFile::remove(fileName))
            return csvDeleteFailed;
    }
    if (!overwrite)
        mode |= QIODevice::NewOnly; // a file that appeared since the check is never replaced
    m_file.setFileName(fileName);
    // When the exclusive open fails and the file now exists, another writer created it after the
    // check above; that is reported as an existing file rather than as a failed open.
    if (!m_file.open(mode))
        return !overwrite && fileSystemUtility().FileExists(fileName) ? csvFileExists : csvOpenFailed;
    m_separator = separator.isEmpty() ? separatorForExtension(fileName, kComma) : separator;
    m_formatVersion = formatVersion;
    m_filename = fileName;
    m_fileMode = csvWriting;
    return csvNoError;
}

// Opens a file for adding lines at its end, creating it if need be. The separator comes from the
// argument or the extension, not from the file's own header, so a caller adding to a file with
// another separator must pass it.
int32_t cCSVFile::AppendFile(const QString &fileName, const QString &formatVersion, const QString &separator)
{
    if (fileName.isEmpty())
        return csvInvalidParameter;
    if (m_fileMode != csvClosed)
        return csvAlreadyOpen;
    ClearFileDetails();
    // A file longer than this is taken to have its headers already: WriteHeader, WriteFields and
    // WriteCustomHeader then report success without writing, so callers can use the same sequence
    // for new and existing files.
    m_headersSuppressed = fileSystemUtility().FileLength(fileName) > 20;
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_headersSuppressed = false;
        return csvOpenFailed;
    }
    m_separator = separator.isEmpty() ? separatorForExtension(fileName, kComma) : separator;
    m_formatVersion = formatVersion;
    m_filename = fileName;
    m_fileMode = csvWriting;
    return csvNoError;
}

int32_t cCSVFile::OpenFile(const QString &fileName, const QString &separator)
{
    if (m_fileMode != csvClosed)
        return csvAlreadyOpen;
    if (fileName.isEmpty())
        return csvInvalidParameter;
    if (!fileSystemUtility().FileExists(fileName))
        return csvFileMissing;
    ClearFileDetails();
    // With neither an argument nor a known extension the separator stays empty, which tells
    // readHeaderSection to work it out from the file.
    m_separator = separator.isEmpty() ? separatorForExtension(fileName, QString()) : separator;
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly)) {
        // The empty "not known yet" value must not outlive the failed open.
        m_separator = kComma;
        return csvOpenFailed;
    }
    readHeaderSection();
    m_filename = fileName;
    m_fileMode = csvReading;
    return csvNoError;
}

// Reads the "#" lines up to the first other line and leaves the file at the first record. A
// "#Separator" header overrides the separator OpenFile chose. Names are split only after the loop,
// so "#Separator" may stand before or after "#Fields".
void cCSVFile::readHeaderSection()
{
    while (!m_file.atEnd()) {
        // Remembered so that a line which turns out to be a record can be handed back to
        // ReadRecord.
        const qint64 mark = m_file.pos();
        const QString line = qlGeneral::ReadFileLine(m_file);
        if (!line.startsWith(u'#')) {
            // A tab anywhere in the first data line decides for tabs, otherwise a comma is
            // assumed.
            if (m_separator.isEmpty() && !line.isEmpty())
                m_separator = line.contains(u'\t') ? kTab : kComma;
            if (!m_fieldNamesLine.isEmpty())
                m_file.seek(mark); // this line is the first record
            else
                m_fieldNamesLine = withoutFormFeeds(line);
            break;
        }
        const qsizetype colon = line.indexOf(u':');
        // For "#Date: x" the colon is at 5, so four characters from position 1 give "Date".
        // Without a colon the length -1 takes the whole rest of the line as the key and the value
        // is empty.
        const QString key = trimSpaces(line.mid(1, colon < 0 ? -1 : colon - 1)).toLower();
        const QString value = colon < 0 ? QString() : trimSpaces(line.mid(colon + 1));
        if (key == QLatin1String("software"))
            m_software = value;
        else if (key == QLatin1String("version"))
            m_formatVersion = value;
        else if (key == QLatin1String("date"))
            m_dateCreated = value;
        else if (key == QLatin1String("separator"))
            m_separator = value;
        else if (key == QLatin1String("fields"))
            m_fieldNamesLine = value;
        else
            m_unknownHeaders.append(line.mid(1));
    }
    // A file with neither a "#Separator" header nor a data line.
    if (m_separator.isEmpty())
        m_separator = kComma;
    ParseFieldNames();
}

void cCSVFile::ParseFieldNames()
{
    m_fieldNames.clear();
    if (m_fieldNamesLine.isEmpty())
        return;
    // Splits at the final separator, so `m_separator` must be settled and not empty by now.
    for (QString name : m_fieldNamesLine.split(m_separator)) {
        if (name.startsWith(u'"'))
            name.remove(u'"');
        m_fieldNames.append(trimSpaces(name));
    }
}

// Also forgets the field names and header values, so anything still needed from them must be
// fetched before closing.
void cCSVFile::CloseFile()
{
    if (m_file.isOpen())
        m_file.close();
    ClearFileDetails();
}

int32_t cCSVFile::writeLine(const QString &line)
{
    // The length is compared in encoded bytes, since a character outside ASCII takes more than one
    // in UTF-8. Flushing after each line lets a failed write show up in the call that caused it,
    // not in a later one.
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        return csvWriteFailed;
    return csvNoError;
}

int32_t cCSVFile::WriteHeader(const ApplicationObject &app)
{
    if (m_headersSuppressed)
        return csvNoError;
    if (m_fileMode != csvWriting)
        return csvWrongMode;
    if (app.ProductName.isEmpty())
        return csvInvalidParameter;
    m_software = app.ProductName + QStringLiteral(" v") + QString::number(app.Major) + '.' +
                 QString::number(app.Minor) + '.' + QString::number(app.Revision);
    DateUtility &dates = dateUtility();
    const QString lines[] = {
        QStringLiteral("#Software: ") + m_software,
        QStringLiteral("#Version: ") + m_formatVersion,
        QStringLiteral("#Separator: ") + m_separator,
        QStringLiteral("#Date: ") + dates.FormatDateTime(dates.CurrentDateTime()),
    };
    // Stops at the first line that fails; the lines before it are already in the file.
    for (const QString &line : lines)
        if (const int32_t result = writeLine(line); result != csvNoError)
            return result;
    return csvNoError;
}

int32_t cCSVFile::WriteFields(const QStringList &fieldNames)
{
    if (m_headersSuppressed)
        return csvNoError;
    if (m_fileMode != csvWriting)
        return csvWrongMode;
    if (fieldNames.isEmpty())
        return csvInvalidParameter;
    // The names are joined as they are, without quoting, so none may contain the separator.
    m_fieldNamesLine = fieldNames.join(m_separator);
    const int32_t result = writeLine(QStringLiteral("#Fields: ") + m_fieldNamesLine);
    // Parsed back from the joined line so that GetFieldIndex and NumberFields work while writing
    // just as they do after reading.
    ParseFieldNames();
    return result;
}

int32_t cCSVFile::WriteCustomHeader(const QString &name, const QString &value)
{
    if (m_headersSuppressed)
        return csvNoError;
    if (m_fileMode != csvWriting)
        return csvWrongMode;
    QString oneLine = value;
    // A line break in the value would end the header line early and leave the rest to be read as
    // data.
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    return writeLine('#' + name + QStringLiteral(": ") + oneLine);
}

QString cCSVFile::fieldText(const QVariant &value, bool first, bool last) const
{
    QString t = value.toString();
    // A record is one line: every line break (CR LF, LF or a lone CR) becomes
    // a space; form feeds go, as the reader drops them.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', u' ').replace(u'\r', u' ');
    t.remove(QChar(12));
    // Doubling has to come before the enclosing quotes are added, or those would be doubled too:
    // 5" nail becomes 5"" nail and is then wrapped as "5"" nail".
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    // Quoted as well: a first value beginning with "#", which would read as a
    // header line, or with a byte-order mark, which the line reading drops;
    // and an empty last value, which the reader would not see after the last
    // separator (or on an empty line).
    const bool firstMisread = first && (t.startsWith(u'#') || t.startsWith(QChar(0xFEFF)));
    if (t.contains(m_separator) || t.contains(u'"') || firstMisread || (last && t.isEmpty()))
        t = '"' + t + '"';
    return t;
}

int32_t cCSVFile::WriteRecord(const QVariantList &fieldData)
{
    if (m_fileMode != csvWriting)
        return csvWrongMode;
    if (fieldData.isEmpty())
        return csvInvalidParameter;
    QStringList fields;
    fields.reserve(fieldData.size());
    // A single value is both first and last, so an empty one is written as "" and reads back as
    // one field, not as an empty record.
    for (qsizetype i = 0; i < fieldData.size(); ++i)
        fields.append(fieldText(fieldData[i], i == 0, i == fieldData.size() - 1));
    return writeLine(fields.join(m_separator));
}

// Cuts a line into its values, undoing fieldText. The line "a ""b""",c gives a "b" and c. A
// separator at the very end adds no empty field: a,b, gives two values. An empty line gives none.
QStringList cCSVFile::splitRecord(const QString &line) const
{
    QStringList fields;
    const qsizetype n = line.size();
    const qsizetype separatorLength = m_separator.size();
    if (separatorLength == 0)
        return line.isEmpty() ? fields : QStringList{line}; // nothing to split at
    qsizetype p = 0;
    while (p < n) {
        // A quote that is the last character of the line cannot open a field, so it is kept as
        // ordinary text.
        if (line[p] == u'"' && p != n - 1) {
            // Quoted field: a doubled quote stands for one; a single quote
            // closes the field, and anything up to the next separator
            // (nothing, in a well-formed file) is kept after it.
            QString field;
            qsizetype q = p + 1;
            bool closed = false;
            while (q < n) {
                if (line[q] == u'"') {
                    if (q + 1 < n && line[q + 1] == u'"') {
                        field += u'"';
                        q += 2;
                        continue;
                    }
                    closed = true;
                    ++q;
                    break;
                }
                field += line[q++];
            }
            // A quote that never closes takes the rest of the line as its field, and this ends the
            // loop.
            p = n;
            if (closed) {
                const qsizetype next = line.indexOf(m_separator, q);
                field += line.mid(q, next < 0 ? -1 : next - q);
                if (next >= 0)
                    p = next + separatorLength;
            }
            fields.append(field);
        } else {
            const qsizetype next = line.indexOf(m_separator, p);
            QString field = line.mid(p, next < 0 ? -1 : next - p);
            // Doubled quotes are reduced to one in unquoted values as well.
            fields.append(field.replace(QStringLiteral("\"\""), QStringLiteral("\"")));
            p = next < 0 ? n : next + separatorLength;
        }
    }
    return fields;
}

// Reads the next line as a record. An empty line returns csvNoError with an empty list, so a
// reading loop should stop on the code, not on an empty `fieldData`.
int32_t cCSVFile::ReadRecord(QStringList &fieldData)
{
    fieldData.clear();
    if (m_fileMode != csvReading)
        return csvWrongMode;
    if (m_file.atEnd())
        return csvEndOfFile;
    const QString line = withoutFormFeeds(qlGeneral::ReadFileLine(m_file));
    if (m_file.error() != QFileDevice::NoError)
        return csvReadFailed;
    fieldData = splitRecord(line);
    return csvNoError;
}

// Hands out the next line unsplit, quotes included, and moves the same file position as
// ReadRecord. An empty result may mean an empty line, the end of the file or a file not open for
// reading.
QString cCSVFile::ReadRecordAsString()
{
    if (m_fileMode != csvReading || m_file.atEnd())
        return {};
    return withoutFormFeeds(qlGeneral::ReadFileLine(m_file));
}

QString cCSVFile::GetErrorSring(int32_t errorCode) const
{
    switch (errorCode) {
    case csvNoError:
        return QStringLiteral("No Error");
    case csvAlreadyOpen:
        return QStringLiteral("You already have a CSV file open.");
    case csvInvalidParameter:
        return QStringLiteral("Invalid Parameter");
    case csvOpenFailed:
        return {};
    case csvWrongMode:
        // The text depends on the mode at the time of this call, not of the failed one, so ask for
        // it before CloseFile or another open changes the mode.
        switch (m_fileMode) {
        case csvReading:
            return QStringLiteral("You tried to write to file open for reading");
        case csvWriting:
            return QStringLiteral("You tried to read from a file open for writing");
        default:
            return QStringLiteral("There is no file open to read or write from");
        }
    case csvDeleteFailed:
        return QStringLiteral("The file you are overwriting could not be deleted.");
    case csvFileExists:
        return QStringLiteral("The file you are opening already exists");
    case csvFileMissing:
        return QStringLiteral("The file does not exist");
    case csvWriteFailed:
        return QStringLiteral("Error writing data to the file");
    case csvReadFailed:
        return QStringLiteral("Error reading data from the file");
    default:
        return QStringLiteral("Unknown Error Code");
    }
}

} // namespace ql
