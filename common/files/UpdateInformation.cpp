/*
 * Decides whether the update document is newer than the one the user last saw, and records its
 * time once it has been shown. The check compares the document's last-write time with a text
 * stored for the current user; marking writes that time back under the same key and value name.
 * The forms without a path look the document up through GetUpdateInformationFile(), so checking
 * and marking agree on the file. Parsing the RTF is left to the reader the caller passes in.
 */
#include "UpdateInformation.h"

#include "ShippedFiles.h"
#include "text/TextRoutines.h"
#include "utility/UtilityObjects.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace qlGeneral {

namespace {

const QString kValueName = QStringLiteral("UpdateInformationFileDateUTC");

// The document's last-write time in UTC, to the whole second (the stored
// text holds no fraction); invalid when the document is missing.
QDateTime documentTimeUtc(const QString &documentPath)
{
    const QFileInfo info(documentPath);
    if (documentPath.isEmpty() || !info.isFile())
        return {};
    const QDateTime written = info.lastModified().toUTC();
    // Without this cut a document written at 10:00:05.700 would look newer than its own stored
    // time of 10:00:05 at every check.
    return QDateTime::fromSecsSinceEpoch(written.toSecsSinceEpoch(), Qt::UTC);
}

// The stored time in UTC: the ISO text this module writes, or a date text in
// the locale's own form (local time) as older versions kept it; invalid
// when the text is neither.
QDateTime storedTimeUtc(const QString &stored)
{
    ql::DateUtility &dates = ql::dateUtility();
    // ISO text is tried first: it is already UTC, while the locale forms below are local time and
    // need converting.
    const ql::DayAndTime iso = dates.ParseIsoDateTime(stored);
    if (iso.isValid())
        return ql::utcOleToDateTime(dates.DayAndTimeToDate(iso));
    const QLocale locale;
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime local = locale.toDateTime(stored, format);
        if (local.isValid())
            return ql::utcOleToDateTime(dates.LocalToUtc(ql::dateTimeToOle(local)));
    }
    return {};
}

} // namespace

QString GetUpdateInformationFile()
{
    const QString folder = ql::ShippedFilesFolder();
    // The program's path is known only while an application object exists; without one the name
    // stays empty and the common document is used.
    const QString programName = QCoreApplication::instance()
                                    ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                    : QString();
    const QString own = folder + '/' + programName + QStringLiteral(".rtf");
    if (!programName.isEmpty() && QFileInfo(own).isFile())
        return own;
    // Returned without checking that it exists; documentTimeUtc() gives an invalid time for a
    // missing file, which the routines below treat as nothing new and nothing to mark.
    return folder + QStringLiteral("/Updates.rtf");
}

bool HasNewUpdateInformationFile(const QString &documentPath, const QString &registryKey)
{
    const QDateTime written = documentTimeUtc(documentPath);
    if (!written.isValid())
        return false;
    const QString stored =
        ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser, registryKey, kValueName, QString());
    if (stored.isEmpty())
        return true;
    const QDateTime shown = storedTimeUtc(stored);
    // Text that cannot be read counts as not shown. The comparison is strict, so an equal time, as
    // just after marking, is not new.
    return !shown.isValid() || written > shown;
}

bool HasNewUpdateInformation(const QString &registryKey)
{
    return HasNewUpdateInformationFile(GetUpdateInformationFile(), registryKey);
}

void MarkUpdateInformationFileRead(const QString &documentPath, const QString &registryKey)
{
    const QDateTime written = documentTimeUtc(documentPath);
    if (!written.isValid())
        return;
    const QString text = FormatISODateTime(ql::oleToDayAndTime(ql::dateTimeToOle(written)));
    ql::registryUtility().WriteString(config::RegistryRoot::CurrentUser, registryKey, kValueName, text);
}

void MarkUpdateInformationRead(const QString &registryKey)
{
    MarkUpdateInformationFileRead(GetUpdateInformationFile(), registryKey);
}

bool ReadUpdateInformationFile(const QString &path, const RtfDocumentReader &reader, QTextDocument &document,
                               QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The update information '%1' could not be read: %2").arg(path, file.errorString());
        return false;
    }
    return reader.read(file.readAll(), document, error);
}

} // namespace qlGeneral
