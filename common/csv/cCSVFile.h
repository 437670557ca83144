#pragma once
// Delimited text files (comma- or tab-separated) that may begin with "#"
// header lines: "#Software: ", "#Version: ", "#Separator: ", "#Date: ",
// "#Fields: " and any further "#Name: value" lines.
//
// Written as UTF-8 with CR LF line ends; read line by line, each line UTF-8
// when valid, else Windows-1252, carriage returns dropped and form feeds
// removed. A field holding the separator or a double quote is written between
// double quotes with its quotes doubled, and read back as RFC 4180 reads it;
// so is a first field beginning with "#" and an empty last field, so every
// record reads back as written. Line breaks inside a value are written as
// spaces, so a record is one line, and form feeds are left out.
//
// One object handles one file at a time, for reading or for writing; every
// routine reports through a result code (see GetErrorSring).

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

namespace ql {

// Result codes.
enum CSVResult : int32_t {
    csvNoError = 0,
    csvAlreadyOpen = 1,
    csvInvalidParameter = 2,
    csvOpenFailed = 3,
    csvWrongMode = 4,
    csvDeleteFailed = 100,
    csvFileExists = 101,
    csvFileMissing = 102,
    csvWriteFailed = 103,
    csvReadFailed = 105,
    csvEndOfFile = 106,
};

// FileMode values.
enum CSVFileMode : int32_t {
    csvClosed = 0,
    csvReading = 1,
    csvWriting = 2,
};

// The running program's name and version, for the "#Software" header.
struct ApplicationObject {
    QString ProductName;
    int Major = 0;
    int Minor = 0;
    int Revision = 0;

    // This program: its application name and version.
    static ApplicationObject current();
};

class cCSVFile {
public:
    cCSVFile();
    ~cCSVFile();
    cCSVFile(const cCSVFile &) = delete;
    cCSVFile &operator=(const cCSVFile &) = delete;

    QString Filename() const { return m_filename; }
    int32_t FileMode() const { return m_fileMode; }
    QString FormatVersion() const { return m_formatVersion; }
    QString Software() const { return m_software; }
    QString DateCreated() const { return m_dateCreated; }
    QStringList Fields() const { return m_fieldNames; }
    // The name of column `index` (from 0); "" outside the columns.
    QString FieldName(int32_t index) const;
    int16_t NumberFields() const;
    // The other "#" lines, without their "#", in file order.
    QStringList &UnknownHeaders() { return m_unknownHeaders; }

    QString Separator() const { return m_separator; }
    void setSeparator(const QString &separator) { m_separator = separator; }
    // When not empty, a column named like a wanted name followed by this
    // suffix also matches the name. Kept from file to file.
    QString OptionalFieldSuffix() const { return m_optionalFieldSuffix; }
    void setOptionalFieldSuffix(const QString &suffix) { m_optionalFieldSuffix = suffix; }

    // The index of the first column named `fieldName` (trimmed, ignoring
    // case), or named so with the optional suffix (then `suffixFound` is set;
    // it is never cleared here); -1 when none or for an empty name.
    int16_t GetFieldIndex(const QString &fieldName, bool &suffixFound) const;
    // The record's value in that column; "" when the name is empty, no column
    // matches or the record is shorter.
    QString GetFieldFromRecordData(const QString &fieldName, const QStringList &record, bool &suffixFound) const;
    // That value read as a time, in seconds: "" gives 0; "'" counts as ":";
    // a text without ":" is a number of seconds; "m:ss", "h:mm:ss" and
    // fractions are read as a clock would. A text too short to be a time
    // (":", ":5") gives -1.
    float GetFieldAsTimeFromRecordData(const QString &fieldName, const QStringList &record,
                                       bool &suffixFound) const;

    // A new file for writing. Without a separator: "," for .csv, a tab for
    // .tsv, "," otherwise. An existing file gives csvFileExists unless
    // `overwrite`, when it is deleted first.
    int32_t CreateFile(const QString &fileName, bool overwrite, const QString &formatVersion,
                       const QString &separator = {});
    // Appends to a file (made when missing). Header lines are written only
    // when the file held at most 20 bytes. Without a separator, as CreateFile.
    int32_t AppendFile(const QString &fileName, const QString &formatVersion, const QString &separator = {});
    // Opens a file for reading and reads its header lines. Without a
    // separator: "," for .csv, a tab for .tsv; otherwise the "#Separator"
    // header or the first data line decides (a tab when it holds one).
    int32_t OpenFile(const QString &fileName, const QString &separator = {});
    void CloseFile();

    // "#Software", "#Version", "#Separator" and "#Date" lines.
    int32_t WriteHeader(const ApplicationObject &app = ApplicationObject::current());
    int32_t WriteFields(const QStringList &fieldNames);
    int32_t WriteCustomHeader(const QString &name, const QString &value);
    int32_t WriteRecord(const QVariantList &fieldData);
    // Replaces `fieldData` with the next record; csvEndOfFile after the last.
    int32_t ReadRecord(QStringList &fieldData);
    // The next line as it stands (form feeds removed); "" at the end.
    QString ReadRecordAsString();

    QString GetErrorSring(int32_t errorCode) const;

private:
    void ClearFileDetails();
    void ParseFieldNames();
    void readHeaderSection();
    int32_t writeLine(const QString &line);
    QStringList splitRecord(const QString &line) const;
    QString fieldText(const QVariant &value, bool first, bool last) const;

    QFile m_file;
    bool m_headersSuppressed = false;
    QString m_filename;
    int32_t m_fileMode = csvClosed;
    QString m_separator = QStringLiteral(",");
    QString m_optionalFieldSuffix;
    QString m_formatVersion;
    QString m_software;
    QString m_dateCreated;
    QString m_fieldNamesLine;
    QStringList m_fieldNames;
    QStringList m_unknownHeaders;
};

} // namespace ql
