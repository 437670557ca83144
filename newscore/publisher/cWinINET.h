#pragma once
// The transfer class of the web content publisher: FTP uploads with an
// optional temporary name, HTTP and HTTPS downloads, the URL encoders and
// decoders, an ICMP ping, the server's last response and the texts of the
// transfer result codes. It keeps no state between calls; a session or a
// connection the caller passes in stays open.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

namespace internet {
class InternetSession;
}

namespace newscore {

class FtpConnection;

// What UploadFile and DownloadFile return.
enum enWinINETResult : int32_t {
    wirSuccess = 0,
    wirNoInternet = 1,
    wirNoServer = 2,
    wirDestinationFailed = 3,
    wirSourceFailed = 4,
    wirCancelled = 5,
};

class cWinINET : public QObject {
    Q_OBJECT
public:
    explicit cWinINET(QObject *parent = nullptr);

    // Uploads a local file. Without a connection, `destination` is a server
    // name ("host" or "host:port"; port 21 otherwise), "/" and a remote path;
    // with one, it is the remote path. A temporary name takes the upload
    // first and then replaces the final name, which keeps its old content
    // under ".old" until the new one is in place.
    int32_t UploadFile(const QString &localFile, const QString &destination, const QString &userName,
                       const QString &password, internet::InternetSession *session, FtpConnection *connection,
                       bool useTempName, bool &passive);
    // Downloads a URL into a local file, which is replaced only by a complete
    // download. `yieldPeriodically` lets pending events run every tenth block.
    int32_t DownloadFile(const QString &sourceUrl, const QString &localFile, QObject *caller,
                         const QString &userName, const QString &password, internet::InternetSession *session,
                         FtpConnection *connection, bool &yieldPeriodically);
    static QString URLEncode(const QString &text, bool spaceAsPlus);
    QString GetLastInternetResponse() const;
    int32_t PingComputer(QString &hostName);
    static QString GetUploadResultDescription(int32_t result);
    static QString URLEncode2(const QString &text);
    // A byte string from "%XX", "+" and plain characters; `ok` false (and an
    // empty result) when a "%" is not followed by two hexadecimal digits.
    static QByteArray URLDecodeB2(const QString &text, bool *ok = nullptr);
    static QString URLDecode2(const QString &text);
    static QString URLEncodeB2(const QByteArray &bytes);

    static constexpr int kBlockSize = 2048;
    static constexpr int kFtpPort = 21;

signals:
    // After every block sent; set `cancel` to stop after it.
    void UploadProgress(int16_t percent, bool &cancel);
};

} // namespace newscore
