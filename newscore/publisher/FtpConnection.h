#pragma once
// A connection to one FTP server: one transfer handle that keeps its control
// connection open, so every command and transfer of one publication reuses
// the login; closing it ends the control connection. Every connection asks
// the server for TLS and uses it when offered, with the certificate and the
// host name checked; a server that offers none is spoken to in plain FTP.
//
// Remote names are paths relative to the folder the server starts the
// session in; the connection never changes folder, so every name means the
// same thing in every command.

#include <QString>
#include <functional>

class QIODevice;
typedef void CURL;

namespace internet {
class InternetSession;
}

namespace newscore {

class FtpConnection {
public:
    // `server` may carry a port of its own ("host:2121"); otherwise `port`.
    FtpConnection(const internet::InternetSession &session, const QString &server, int port, const QString &userName,
                  const QString &password, bool passive);
    ~FtpConnection();
    FtpConnection(const FtpConnection &) = delete;
    FtpConnection &operator=(const FtpConnection &) = delete;

    // Connects and logs in; false when the server cannot be reached or
    // refuses the login (its response is the last Internet response).
    bool open();
    bool isOpen() const { return m_handle != nullptr; }
    void close();

    enum class UploadResult { Sent, Cancelled, ReadFailed, WriteFailed };
    // Stores `length` bytes of `source` as `remoteName` (binary), handing them
    // over in blocks of at most `blockSize`; `afterBlock` gets the bytes sent
    // so far and answers true to stop after that block.
    UploadResult upload(const QString &remoteName, QIODevice &source, qint64 length, int blockSize,
                        const std::function<bool(qint64)> &afterBlock);
    bool rename(const QString &from, const QString &to);
    bool remove(const QString &remoteName);
    // Whether the exact name is in its folder's listing (false also when the
    // folder cannot be listed).
    bool exists(const QString &remoteName);

    // A name that could carry a second command (line breaks, NUL) or is empty.
    static bool isUnsafeName(const QString &remoteName);

private:
    void prepare(const QString &remotePath);
    QByteArray url(const QString &remotePath) const;
    bool command(const QList<QByteArray> &commands);

    const internet::InternetSession &m_session;
    QString m_host;
    int m_port;
    QByteArray m_user, m_password;
    bool m_passive;
    CURL *m_handle = nullptr;
    QByteArray m_url;
};

} // namespace newscore
