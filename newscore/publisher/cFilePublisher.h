#pragma once
// The file mover of the web content publisher. Page generation puts every
// file of a publication into the preparation folder through it; PublishFiles
// then delivers the whole list by copying it into a destination folder or by
// uploading it to an FTP server in two passes: every file first goes up under
// a temporary name, and only when all arrived do they take their final names,
// so a failed upload leaves the published site as it was.
//
// Prepared names are paths relative to the preparation folder (and to the
// destination); a name that is absolute or climbs out with ".." is refused.

#include "cNewsWKX.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace internet {
class InternetSession;
}

namespace newscore {

class cWinINET;
class FtpConnection;

class cFilePublisher : public QObject {
    Q_OBJECT
public:
    explicit cFilePublisher(QObject *parent = nullptr);
    ~cFilePublisher() override;

    QString PreparationPath;
    int32_t DestinationType = sotftp;
    QString DestinationLocation;
    int16_t Portnumber = 0;
    QString Username;
    QString Password;
    bool FTPPassiveMode = false;

    void Clear();
    int16_t PreparedFilesCount() const { return int16_t(m_prepared.size()); }
    bool AddFileToPrepared(const QString &sourceFile, const QString &destinationName);
    bool WritePreparedFile(const QString &destinationName, const QString &contents);
    // The prepared name as a path relative to the preparation folder: "\"
    // becomes "/" and leading "/" are dropped.
    static QString GetPreparedFileName(const QString &destinationName);
    bool PublishFiles();
    bool PrepareFTPUpload();
    bool CompleteFTPUpload();
    bool DestinationFTPFileExists(const QString &remoteName);

    // Takes a name off the list and deletes its prepared file; nothing for a
    // name not listed.
    void RemovePrepared(const QString &destinationName);
    // Each file the last folder publication could not copy, and why.
    const QStringList &PublishFailures() const { return m_failures; }

    // The prepared names, in the order added.
    const QList<QString> &PreparedFiles() const { return m_prepared; }
    // False for a name that would leave the preparation or destination folder.
    static bool IsSafePreparedName(const QString &destinationName);

signals:
    void PublishBegin();
    void PublishStatus(const QString &currentStatus, const QString &overallStatus);
    void PublishProgress(double currentProgress, double overallProgress, bool &cancel);
    void PublishFinish(bool success);

private:
    struct Transfer {
        QString localPath, remotePath, tempName;
    };

    QString preparedPath(const QString &destinationName) const;
    bool acceptName(const QString &destinationName) const;
    void raiseStatus(const QString &current, const QString &overall);
    void raiseStatusKeepOverall(const QString &current) { raiseStatus(current, m_lastOverall); }
    bool raiseProgress(double current, double overall);
    bool raiseProgressKeepOverall(double current, bool &cancel);
    bool connectToServer();
    bool transferFiles();
    bool uploadOne(const QString &localPath, const QString &tempName);
    bool renameRemote(const QString &from, const QString &to);
    bool freeRemoteName(const QString &name);
    bool publishToFolder();
    void warn(const QString &text);
    void onUploadProgress(int16_t percent, bool &cancel);

    QList<QString> m_prepared;
    QStringList m_failures;
    QList<Transfer> m_transfers;
    QString m_displayName;
    QString m_lastCurrent, m_lastOverall;
    bool m_statusRaised = false;
    int16_t m_lastOverallPercent = 0;
    QString m_privateFolder;
    std::unique_ptr<internet::InternetSession> m_session;
    std::unique_ptr<FtpConnection> m_connection;
    cWinINET *clsWinINET = nullptr;
};

} // namespace newscore
