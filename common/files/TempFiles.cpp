/*
 * Makes uniquely named temporary files and folders by handing a name template to mkstemps or
 * mkdtemp, which fill in the six X's and create the entry in one step. The template is built from
 * the chosen folder and a short prefix taken from the program's title. Entries in the user's
 * temporary folder keep the private mode the C library gives them; in a folder named by the caller
 * the mode is widened to what the umask allows. Failure is reported as an empty string.
 */
#include "TempFiles.h"

#include "Deliverable.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "services/Interaction.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace qlGeneral {

namespace {

// The first three characters of the program's title, upper case, without
// spaces or characters a file name cannot hold.
QString namePrefix()
{
    QString title = ql::globalUtility().ApplicationTitle();
    if (title.isEmpty())
        title = services::applicationTitle();
    if (title.isEmpty())
        title = QString::fromLatin1(ql::deliverableName());
    QString prefix;
    for (const QChar c : title.toUpper())
        if (c != ' ' && ql::globalUtility().IsCharacterOfClass(c, ql::ccFileName))
            prefix += c;
    return prefix.left(3);
}

// The mode bits the process's umask clears, as /proc reports it (reading it
// with umask() would change it for other threads for a moment).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The text after the six characters of "Umask:" is octal: "0022" parses to 18, the
                // mode 022. A kernel that does not report the line leaves the fallback below.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask);
            }
        }
    }
    return 022;
}

QString folderOrTemp(const QString &folder)
{
    QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
    // Callers add their own '/', so trailing ones go: "/tmp//" becomes "/tmp". The size test keeps
    // the root folder "/" from becoming empty.
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}

} // namespace

QString GetTempFile(const QString &folder, const QString &extension)
{
    WriteTrace(QStringLiteral("Start GetTempFile"), kTraceStepLevel, tiIndent);
    if (folder.isEmpty())
        WriteTrace(QStringLiteral("Get the user's temp path"), -1);
    const QString dir = folderOrTemp(folder);
    const QString suffix = '.' + extension;
    QByteArray path = QFile::encodeName(dir + '/' + namePrefix() + QStringLiteral("XXXXXX") + suffix);
    // mkstemps counts the suffix in bytes, so the encoded form is measured; a letter outside ASCII
    // can take more than one.
    const int suffixLength = static_cast<int>(QFile::encodeName(suffix).size());

    WriteTrace(QStringLiteral("Call mkstemps in ") + dir, -1);
    const int fd = mkstemps(path.data(), suffixLength);
    if (fd < 0) {
        // Saved at once, because the tracing below may change errno.
        const int error = errno;
        WriteTrace(QStringLiteral("End GetTempFile - error ") + QString::number(error), kTraceStepLevel, tiOutdent);
        if (folder.isEmpty())
            services::msgBox(QStringLiteral("Error getting a temporary file name :") + QString::number(error),
                             services::vbCritical);
        return {};
    }
    // mkstemps creates the file as 0600; with a umask of 022 this makes it 0644.
    if (!folder.isEmpty())
        fchmod(fd, 0666 & ~currentUmask());
    ::close(fd);
    const QString name = QFile::decodeName(path);
    WriteTrace(QStringLiteral("End GetTempFile: ") + name, kTraceStepLevel, tiOutdent);
    return name;
}

QString GetTempFolder(const QString &folder)
{
    const QString dir = folderOrTemp(folder);
    QByteArray path = QFile::encodeName(dir + '/' + namePrefix() + QStringLiteral("XXXXXX"));
    if (!mkdtemp(path.data())) {
        WriteTrace(QStringLiteral("GetTempFolder failed in ") + dir + QStringLiteral(": error ") +
                   QString::number(errno));
        return {};
    }
    // mkdtemp creates the folder as 0700; a umask of 022 turns that into 0755.
    if (!folder.isEmpty())
        chmod(path.constData(), 0777 & ~currentUmask());
    return QFile::decodeName(path);
}

} // namespace qlGeneral
