#pragma once
// An FTP server of the test's own on 127.0.0.1 (ftp_server.py, Debian's
// pyftpdlib), serving a fresh temporary root to one user with a password;
// with TLS it uses the shared test certificate and insists on TLS.

#include "servers/LocalServer.h"
#include "servers/TestCertificate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class FtpTestServer {
public:
    static inline const QString kUser = QStringLiteral("newsdesk");
    static inline const QString kPassword = QStringLiteral("s3cret&pass word");

    explicit FtpTestServer(bool tls = false)
    {
        QStringList arguments{QStringLiteral("--root"), m_root.path(), QStringLiteral("--user"), kUser,
                              QStringLiteral("--password"), kPassword, QStringLiteral("--record"),
                              m_record.filePath(QStringLiteral("commands.txt"))};
        if (tls)
            arguments << QStringLiteral("--cert") << TestCertificate::shared().certificate()
                      << QStringLiteral("--key") << TestCertificate::shared().key();
        m_server = std::make_unique<LocalServer>(LocalServer::supportFolder() + QStringLiteral("/ftp/ftp_server.py"),
                                                 arguments);
    }

    int port() const { return m_server->port(); }
    // "127.0.0.1:<port>", a server name with its port.
    QString address() const { return QStringLiteral("127.0.0.1:") + QString::number(port()); }
    QString root() const { return m_root.path(); }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString &relative, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
    // The commands the server received, one a line (never the password's).
    QStringList commands() const
    {
        QFile file(m_record.filePath(QStringLiteral("commands.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Every file below the root, as paths relative to it, sorted.
    QStringList files() const
    {
        QStringList result;
        listInto(QString(), result);
        result.sort();
        return result;
    }

private:
    void listInto(const QString &folder, QStringList &result) const
    {
        const QDir dir(path(folder));
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString relative = folder.isEmpty() ? entry.fileName() : folder + QLatin1Char('/') + entry.fileName();
            if (entry.isDir())
                listInto(relative, result);
            else
                result << relative;
        }
    }

    QTemporaryDir m_root;
    QTemporaryDir m_record;
    std::unique_ptr<LocalServer> m_server;
};

} // namespace testsupport
