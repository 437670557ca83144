/*
 * Gathers files under a preparation folder and publishes them to a folder or an FTP server.
 * AddFileToPrepared and WritePreparedFile store a file and list its name in m_prepared;
 * PublishFiles then works through that list, either copying or, in transferFiles, uploading under
 * temporary names and renaming afterwards. Local paths are rebuilt from PreparationPath at each
 * use, so it has to stay the same while names are listed. Progress goes out as signals, through
 * which a handler can also cancel. The FTP steps share m_connection, which is replaced between
 * uploading and renaming.
 */
#include "cFilePublisher.h"

#include "newscore/EngineError.h"
#include "FtpConnection.h"
#include "internet/InternetSession.h"
#include "cWinINET.h"

#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include "services/Interaction.h"

namespace newscore {

namespace {

const QString kSessionAgent = QStringLiteral("QL wininet");
// The run time's number for a file that cannot be written.
constexpr int32_t kPathFileAccessError = 75;

QString internetProblem()
{
    return QStringLiteral("opening the connection to the internet, and the problem was reported as \n\n") +
           internet::lastInternetResponse();
}

// The text before the first "/" of an FTP destination, and the text after it.
QString serverOf(const QString &destination)
{
    // "host/news/today" gives "host"; a destination without "/" is the server name as a whole.
    return destination.section(QLatin1Char('/'), 0, 0);
}

QString remoteFolderOf(const QString &destination)
{
    // The first slash ends the server name, so "host/news/today" gives "news/today" with its inner
    // slash kept, and "host" alone gives an empty folder.
    const qsizetype slash = destination.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : destination.mid(slash + 1);
}

} // namespace

cFilePublisher::cFilePublisher(QObject *parent) : QObject(parent)
{
    // A private folder of this user until the settings give the database's
    // own: a fixed name in the shared temporary folder could be anyone's.
    m_privateFolder = qlGeneral::GetTempFolder();
    PreparationPath = m_privateFolder;
    m_session = std::make_unique<internet::InternetSession>(kSessionAgent, internet::iatDirect);
    // Without a session clsWinINET is not created. Publishing to a folder does not need it, and
    // connectToServer tests the session again, so no connection comes about and uploadOne returns
    // before using it.
    if (!m_session->isOpen()) {
        qlGeneral::ReportProblem(internetProblem(), QString(), false);
        return;
    }
    clsWinINET = new cWinINET(this);
    // The slot answers through the `cancel` reference, so it has to run inside the emit; a queued
    // call would come too late for the upload to see the answer.
    connect(clsWinINET, &cWinINET::UploadProgress, this, &cFilePublisher::onUploadProgress, Qt::DirectConnection);
    Clear();
}

cFilePublisher::~cFilePublisher()
{
    // PreparationPath may by now be a folder other than m_privateFolder, which the recursive
    // removal below would not reach, so the listed files are deleted one by one first. The
    // connection is dropped before the members are destroyed because it was built on the session.
    Clear();
    m_connection.reset();
    if (!m_privateFolder.isEmpty())
        QDir(m_privateFolder).removeRecursively();
}

// The name is appended to PreparationPath, so a leading slash, a drive letter or a ".." step is
// refused. Backslashes are turned first so that "a\..\b" splits into "a", ".." and "b". The ".."
// must be a whole part: this test lets "a/..b" pass.
bool cFilePublisher::IsSafePreparedName(const QString &destinationName)
{
    if (destinationName.isEmpty() || FtpConnection::isUnsafeName(destinationName))
        return false;
    QString name = destinationName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch())
        return false;
    return !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString cFilePublisher::GetPreparedFileName(const QString &destinationName)
{
    QString name = destinationName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    qsizetype start = 0;
    // "//site/a.htm" becomes "site/a.htm", so that joining it to a folder leaves one slash between
    // them; a name of slashes alone becomes empty.
    while (start < name.size() && name[start] == QLatin1Char('/'))
        ++start;
    return name.mid(start);
}

QString cFilePublisher::preparedPath(const QString &destinationName) const
{
    // Writing, uploading and deleting go through this mapping, so they meet at the same file for
    // the same name.
    return PreparationPath + QLatin1Char('/') + GetPreparedFileName(destinationName);
}

// Both ways of adding a file ask here before they build a path, since preparedPath itself checks
// nothing.
bool cFilePublisher::acceptName(const QString &destinationName) const
{
    if (IsSafePreparedName(destinationName))
        return true;
    qlGeneral::WriteTrace(QStringLiteral("Refused prepared file name '") + destinationName +
                          QStringLiteral("': it would lie outside the preparation folder"));
    return false;
}

void cFilePublisher::Clear()
{
    // The files go before the list is emptied, because their paths are made from the listed names.
    // A file that cannot be deleted is still dropped from the list.
    for (const QString &name : std::as_const(m_prepared))
        QFile::remove(preparedPath(name));
    m_prepared.clear();
}

void cFilePublisher::RemovePrepared(const QString &destinationName)
{
    // The name must be spelt as it was added. Entries listed twice go together, and a file whose
    // name is not listed is left alone.
    if (m_prepared.removeAll(destinationName) > 0)
        QFile::remove(preparedPath(destinationName));
}

bool cFilePublisher::AddFileToPrepared(const QString &sourceFile, const QString &destinationName)
{
    auto &files = ql::fileSystemUtility();
    if (PreparationPath.isEmpty()) {
        services::msgBox(QStringLiteral("The Preparation Area has not been set so no files can be added"),
                         services::vbExclamation);
        return false;
    }
    if (sourceFile.isEmpty() || destinationName.isEmpty() || files.FileLength(sourceFile) < 0)
        return false;
    if (!acceptName(destinationName))
        return false;
    const QString target = preparedPath(destinationName);
    // A destination name may contain folders, which have to exist before the copy.
    QDir().mkpath(QFileInfo(target).path());
    if (files.CopyFileWithProgress(sourceFile, target, QStringLiteral("Adding ") + files.FileTitle(destinationName),
                                   false) != 0)
        return false;
    // Listed last, so a failed copy adds no entry. Adding a name again lists it twice, and it is
    // then published twice.
    m_prepared.append(destinationName);
    return true;
}

// Refused names and empty contents return false, while a file that cannot be written throws an
// EngineError, so callers have to handle both. The name is listed after the write has succeeded.
bool cFilePublisher::WritePreparedFile(const QString &destinationName, const QString &contents)
{
    if (destinationName.isEmpty() || contents.isEmpty() || !acceptName(destinationName))
        return false;
    const QString target = preparedPath(destinationName);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    const QByteArray bytes = contents.toUtf8() + "\r\n";
    // The flush hands buffered bytes to the system here, so that a write failing at that point is
    // noticed before the name is listed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw EngineError(kPathFileAccessError, qlGeneral::RunTimeErrorText(kPathFileAccessError));
    file.close();
    m_prepared.append(destinationName);
    return true;
}

void cFilePublisher::raiseStatus(const QString &current, const QString &overall)
{
    // Upload progress repeats the same texts at each step; an unchanged pair is not sent again.
    if (current == m_lastCurrent && overall == m_lastOverall)
        return;
    m_lastCurrent = current;
    m_lastOverall = overall;
    emit PublishStatus(current, overall);
}

bool cFilePublisher::raiseProgress(double current, double overall)
{
    bool cancel = false;
    // The fraction is cut off, so 12.6 is kept as 12. raiseProgressKeepOverall sends this value
    // while a single file is under way.
    m_lastOverallPercent = int16_t(overall);
    // `cancel` is read right after the emit, so a handler has to be connected directly for its
    // answer to count.
    emit PublishProgress(current, overall, cancel);
    return cancel;
}

bool cFilePublisher::raiseProgressKeepOverall(double current, bool &cancel)
{
    // The caller's own flag is passed on, not a new one, so the handler's answer travels back
    // through onUploadProgress to the running upload.
    emit PublishProgress(current, m_lastOverallPercent, cancel);
    return cancel;
}

void cFilePublisher::warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation);
    qlGeneral::WriteTrace(text, qlGeneral::kTraceStepLevel);
}

// An empty destination returns before PublishBegin, so no PublishFinish follows it. A
// DestinationType that is neither of the two leaves `success` false but still ends with
// PublishFinish.
bool cFilePublisher::PublishFiles()
{
    m_failures.clear();
    if (DestinationLocation.isEmpty())
        return false;
    emit PublishBegin();
    raiseStatus(QString(), QStringLiteral("Preparing..."));
    raiseProgress(0, 0);
    bool success = false;
    if (DestinationType == sotftp) {
        if (PrepareFTPUpload()) {
            success = transferFiles();
            // Runs after a failed or cancelled transfer too, so the connection does not outlive
            // the publishing.
            CompleteFTPUpload();
        }
    } else if (DestinationType == sotfile) {
        success = publishToFolder();
    }
    raiseStatusKeepOverall(QStringLiteral("Finished"));
    if (success)
        raiseProgress(100, 100);
    else
        raiseProgress(0, 0);
    emit PublishFinish(success);
    return success;
}

// A failed copy is noted in m_failures and the remaining files are still tried; a cancel returns
// at once and leaves the files already copied in place. With nothing prepared the loop does not
// run and the result is true, whereas transferFiles returns false.
bool cFilePublisher::publishToFolder()
{
    auto &files = ql::fileSystemUtility();
    bool success = true;
    const qsizetype count = m_prepared.size();
    for (qsizetype i = 1; i <= count; ++i) {
        const QString relative = GetPreparedFileName(m_prepared[i - 1]);
        const QString source = PreparationPath + QLatin1Char('/') + relative;
        const QString destination = DestinationLocation + QLatin1Char('/') + relative;
        raiseStatus(QStringLiteral("Copying ") + destination, QStringLiteral("Uploading Files"));
        // The overall figure counts the file about to be copied: the first of four already shows
        // 25.
        if (raiseProgress(0, ql::vbRound(double(i) / double(count) * 100.0)))
            return false;
        // Missing folders of the destination are made, as the site's layout
        // follows the prepared names.
        QDir().mkpath(QFileInfo(destination).path());
        const int32_t failure = files.CopyFileWithProgress(
            source, destination, QStringLiteral("Publishing ") + files.FileTitle(destination) + QStringLiteral("..."),
            false);
        // The copy returns zero for success and otherwise an errno value, which is mapped to a
        // run-time error number for its text.
        if (failure != 0) {
            success = false;
            m_failures << QStringLiteral("'") + relative + QStringLiteral("' could not be copied to '") +
                              destination + QStringLiteral("': ") +
                              qlGeneral::RunTimeErrorText(qlGeneral::RunTimeErrorOfErrno(failure)) +
                              QLatin1Char('.');
        }
        if (raiseProgress(100, double(i) / double(count) * 100.0))
            return false;
    }
    return success;
}

bool cFilePublisher::PrepareFTPUpload()
{
    m_transfers.clear();
    return connectToServer();
}

bool cFilePublisher::connectToServer()
{
    if (!m_session || !m_session->isOpen()) {
        qlGeneral::ReportProblem(internetProblem(), QString(), false);
        return false;
    }
    // The old connection goes first, so after a failure m_connection is empty and the later steps
    // see that there is none.
    m_connection.reset();
    const QString server = serverOf(DestinationLocation);
    raiseStatusKeepOverall(QStringLiteral("Connecting to the FTP Server '") + server + QStringLiteral("'..."));
    // The port is kept in a 16-bit field; ports above 32767 are read back
    // as the unsigned number they were.
    auto connection = std::make_unique<FtpConnection>(*m_session, server, int(quint16(Portnumber)), Username,
                                                      Password, FTPPassiveMode);
    // Cleared so that the text read after a failed open does not come from an earlier operation.
    internet::setLastInternetResponse(QString());
    if (!connection->open()) {
        QString action = QStringLiteral("opening the connection to the FTP server");
        const QString response = internet::lastInternetResponse();
        if (!response.isEmpty())
            action += QStringLiteral(", and the problem was reported as \n\n") + response;
        qlGeneral::ReportProblem(action, QString(), false);
        return false;
    }
    m_connection = std::move(connection);
    return true;
}

// Works in two stages, so that no published name is touched until all uploads have succeeded: a
// failed or cancelled upload returns before the first rename. The second stage uses the paths the
// first one stored in m_transfers.
bool cFilePublisher::transferFiles()
{
    auto &files = ql::fileSystemUtility();
    const qsizetype n = m_prepared.size();
    if (n == 0 || !m_connection)
        return false;
    // Entry i - 1 belongs to the prepared name at the same index, so handlers of the signals sent
    // below must not add or remove prepared names.
    m_transfers = QList<Transfer>(n);
    raiseStatus(QString(), QStringLiteral("Uploading Files..."));
    if (raiseProgress(0, 0))
        return false;
    QString remoteFolder = remoteFolderOf(DestinationLocation);
    // A folder and a name are joined with "/" (a folder written without its
    // final "/" would otherwise run into the name).
    if (!remoteFolder.isEmpty() && !remoteFolder.endsWith(QLatin1Char('/')))
        remoteFolder += QLatin1Char('/');

    for (qsizetype i = 1; i <= n; ++i) {
        Transfer &t = m_transfers[i - 1];
        const QString &name = m_prepared[i - 1];
        raiseStatusKeepOverall(QStringLiteral("Uploading ") + name + QStringLiteral("..."));
        // Uploading fills the first half of the overall bar and renaming the second: the second of
        // five files shows 20 here and 70 in the loop below.
        if (raiseProgress(0, ql::vbRound(double(i) / double(n) * 50.0)))
            return false;
        t.localPath = preparedPath(name);
        t.remotePath = remoteFolder + name;
        if (files.FileLength(t.localPath) > 0) {
            // The running number keeps files apart that differ in their extension alone:
            // "index.htm" and "index.xml" as first and second end in ".tmp1" and ".tmp2".
            t.tempName = files.RemoveExtension(t.remotePath) + QStringLiteral(".tmp") + QString::number(i);
            qlGeneral::WriteTrace(QStringLiteral("Uploading Temp File to ") + t.tempName, qlGeneral::kTraceStepLevel);
            if (!uploadOne(t.localPath, t.tempName)) {
                warn(QStringLiteral("There was a problem uploading '") + t.localPath + QStringLiteral("' to '") +
                     t.tempName + QStringLiteral("' and the response was : ") + internet::lastInternetResponse());
                return false;
            }
            if (raiseProgress(100, ql::vbRound(double(i) / double(n) * 50.0)))
                return false;
        }
    }

    raiseStatus(QString(), QStringLiteral("Publishing Files..."));
    if (raiseProgress(0, 50))
        return false;
    // Closes the connection used for uploading and opens a new one for the renames.
    if (!connectToServer())
        return false;

    bool result = true;
    for (qsizetype i = 1; i <= n; ++i) {
        Transfer &t = m_transfers[i - 1];
        raiseStatusKeepOverall(QStringLiteral("Publishing ") + m_prepared[i - 1] + QStringLiteral("..."));
        const double overall = ql::vbRound(double(i) / double(n) * 50.0 + 50.0);
        if (raiseProgress(0, overall))
            return false;
        qlGeneral::WriteTrace(QStringLiteral("Renaming uploaded page - ") + t.tempName + QStringLiteral(" to ") +
                                  t.remotePath,
                              qlGeneral::kTraceStepLevel);
        if (!renameRemote(t.tempName, t.remotePath)) {
            warn(QStringLiteral("There was a problem renaming '") + t.tempName + QStringLiteral("' to '") +
                 t.remotePath + QStringLiteral("' and the response was : ") + internet::lastInternetResponse());
            // One failed rename makes the whole result false, but the loop goes on so that the
            // other uploaded files still get their final names.
            result = false;
        }
        if (result && raiseProgress(100, overall))
            return false;
        t.tempName.clear();
    }
    raiseStatus(QString(), QStringLiteral("Finished Publishing Files..."));
    raiseProgress(0, 100);
    return result;
}

bool cFilePublisher::uploadOne(const QString &localPath, const QString &tempName)
{
    if (!m_connection || localPath.isEmpty() || tempName.isEmpty())
        return false;
    // Clears away a file already standing under the temporary name before the upload begins.
    if (!freeRemoteName(tempName))
        return false;
    // Set before the upload because onUploadProgress reads it while UploadFile is running.
    m_displayName = ql::fileSystemUtility().FileTitle(localPath);
    bool passive = true;
    const int32_t result = clsWinINET->UploadFile(localPath, tempName, QString(), QString(), m_session.get(),
                                                  m_connection.get(), false, passive);
    m_displayName.clear();
    return result == wirSuccess;
}

bool cFilePublisher::renameRemote(const QString &from, const QString &to)
{
    if (!m_connection || from.isEmpty() || to.isEmpty())
        return false;
    // The published file of the last run usually still has this name, so it is moved away before
    // the new one takes its place.
    if (!freeRemoteName(to))
        return false;
    return m_connection->rename(from, to);
}

// Makes a remote name available and returns true when nothing stands there any more. An existing
// file is first renamed to an unused name in the same folder and then deleted under it, so success
// needs both steps.
bool cFilePublisher::freeRemoteName(const QString &name)
{
    if (!m_connection || name.isEmpty())
        return false;
    if (!DestinationFTPFileExists(name))
        return true;
    const QString folder = ql::fileSystemUtility().FolderPart(name);
    QString candidate;
    do {
        // The number is padded with zeros to five digits, so 42 gives "WKX00042.TMP"; another is
        // drawn while the name is taken.
        const int k = ql::vbRoundToInt(QRandomGenerator::global()->generateDouble() * 99999.0 + 1.0);
        candidate = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("WKX") +
                    QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0')) + QStringLiteral(".TMP");
    } while (m_connection && DestinationFTPFileExists(candidate));
    // DestinationFTPFileExists also answers false without a connection, so the end of the loop
    // alone does not prove the candidate free.
    if (!m_connection)
        return false;
    if (!m_connection->rename(name, candidate))
        return false;
    return m_connection->remove(candidate);
}

bool cFilePublisher::DestinationFTPFileExists(const QString &remoteName)
{
    // False means either that the file is not there or that there is no connection; callers who
    // need the difference test m_connection themselves.
    return m_connection && m_connection->exists(remoteName);
}

bool cFilePublisher::CompleteFTPUpload()
{
    raiseStatus(QString(), QStringLiteral("Closing Connections..."));
    raiseProgress(0, 100);
    raiseStatusKeepOverall(QStringLiteral("Closing Connection to FTP Server..."));
    m_connection.reset();
    raiseProgress(100, 100);
    return true;
}

void cFilePublisher::onUploadProgress(int16_t percent, bool &cancel)
{
    // Called during UploadFile. The percentage is that of the current file, and the overall figure
    // stays at the last one transferFiles sent.
    raiseStatusKeepOverall(QStringLiteral("Uploading ") + m_displayName);
    raiseProgressKeepOverall(percent, cancel);
}

} // namespace newscore
