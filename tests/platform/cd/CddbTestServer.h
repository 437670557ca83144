#pragma once
// A CDDB server for the tests on 127.0.0.1.
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>
#include <map>
#include <thread>

namespace cdtest {

// Answers HTTP requests on its own thread: the body of the first table entry
// whose key the request line contains; records the request lines.
class CddbServer {
public:
    explicit CddbServer(std::map<QString, QString> answers, int requests)
        : m_answers(std::move(answers))
    {
        std::promise<quint16> port;
        auto ready = port.get_future();
        m_thread = std::thread([this, requests, &port] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost);
            port.set_value(server.serverPort());
            for (int i = 0; i < requests && server.waitForNewConnection(5000); ++i) {
                QTcpSocket *socket = server.nextPendingConnection();
                QByteArray request;
                while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(5000))
                    request += socket->readAll();
                const QString line = QString::fromUtf8(request.left(request.indexOf("\r\n")));
                m_requests << line;
                QString body = QStringLiteral("500 Unknown command\r\n");
                for (const auto &[key, answer] : m_answers)
                    if (line.contains(key)) {
                        body = answer;
                        break;
                    }
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" + body.toUtf8());
                socket->waitForBytesWritten(5000);
                socket->disconnectFromHost();
                delete socket;
            }
        });
        m_port = ready.get();
    }
    ~CddbServer() { m_thread.join(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(m_port); }
    QStringList requests() const { return m_requests; }

private:
    std::map<QString, QString> m_answers;
    std::thread m_thread;
    quint16 m_port = 0;
    QStringList m_requests;
};

} // namespace cdtest
