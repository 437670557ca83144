#pragma once
// A server of the tests' own (a Python script under the system's Python)
// listening on 127.0.0.1 for the life of the object. The script prints
// "PORT <n>" once it listens; port() is 0 when it never did.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class LocalServer {
public:
    LocalServer(const QString &script, const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(QStringList{script} + arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        while (m_process.waitForReadyRead(10000)) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                m_port = line.mid(5).toInt();
                break;
            }
        }
    }
    ~LocalServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    int port() const { return m_port; }

    // The folder of the tests' support scripts (ftp/, http/ ...).
    static QString supportFolder();

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace testsupport
