/*
 * Opens a package, extracts the entries that match a mask, and closes the reader on success and
 * failure alike, tracing errors.
 */
#include "zip/ZIPFunctions.h"

#include "trace/Trace.h"
#include "utility/FileSystemUtility.h"

#include "zip/ZipReader.h"

namespace ZIPFunctions {

int16_t UnzipFiles(const QString &ZipFile, const QString &DestinationFolder, const QString &FileMask,
                   zipfile::ZipReader &Unzipper)
{
    int16_t result = Unzipper.Open(ZipFile);
    if (result == zipfile::zeOK) {
        const bool byFolder = FileMask.contains(QLatin1Char('/')) || FileMask.contains(QLatin1Char('\\'));
        result = Unzipper.Extract(DestinationFolder, [&FileMask, byFolder](const QString &entry) {
            QString name = entry;
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // With mask "*.XML" the entry "a/b/x.xml" is compared as "x.xml". A folder entry such
            // as "a/b/" leaves an empty name and is skipped below.
            if (!byFolder)
                name = name.section(QLatin1Char('/'), -1);
            return !name.isEmpty() && ql::FileSystemUtility::MatchesPattern(name, FileMask);
        });
    }
    Unzipper.Close();
    if (result != zipfile::zeOK)
        qlGeneral::WriteTrace(QStringLiteral("ZIPFunctions:UnzipFiles '%1' - %2").arg(ZipFile, Unzipper.ErrorText()), 5);
    return result;
}

} // namespace ZIPFunctions
