#pragma once
// The update-information document, shown once after each update: the
// programs remember, per person, the last-write time of the document last
// shown ("UpdateInformationFileDateUTC" under the product's user key, in UTC,
// as FormatISODateTime writes it).

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace qlGeneral {

// The document: "<program name>.rtf" in the shipped-files folder when it
// exists, otherwise "Updates.rtf" there.
QString GetUpdateInformationFile();

// True when the document exists and was written later than the time stored
// under the key (compared to the second); true when nothing usable is stored.
bool HasNewUpdateInformationFile(const QString &documentPath, const QString &registryKey);
bool HasNewUpdateInformation(const QString &registryKey);

// Stores the document's last-write time under the key; nothing when it is missing.
void MarkUpdateInformationFileRead(const QString &documentPath, const QString &registryKey);
void MarkUpdateInformationRead(const QString &registryKey);

// Turns an RTF document into a rich-text document for display. The print
// preview supplies the implementation; this module only reads the file.
class RtfDocumentReader {
public:
    virtual ~RtfDocumentReader() = default;
    // False, with a reason, when the bytes are no RTF it can read.
    virtual bool read(const QByteArray &rtf, QTextDocument &document, QString &error) const = 0;
};

// Reads the document at `path` through the reader; false, with a reason,
// when the file cannot be read or the reader refuses it.
bool ReadUpdateInformationFile(const QString &path, const RtfDocumentReader &reader, QTextDocument &document,
                               QString &error);

} // namespace qlGeneral
