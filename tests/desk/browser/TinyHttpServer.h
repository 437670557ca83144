#pragma once
// A web server of the test's own on 127.0.0.1: answers every request with a
// small page and records the request (method, target, headers, body).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

class TinyHttpServer : public QObject {
public:
    TinyHttpServer()
    {
        // Port 0 lets the system pick a free port, which address() then reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    QString address(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QList<HttpRequest> requests;
    QByteArray page = "<html><head><title>Artist Lookup</title></head><body><p>Found</p></body></html>";

private:
    void read(QTcpSocket *socket)
    {
        // TCP may deliver one request over several readyRead signals, so each call adds to the
        // socket's own buffer and parses again from its start.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        HttpRequest request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The 4 steps over CR LF CR LF: a 200-byte head with a body of 27 needs 231 bytes.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.clear();
        const bool icon = request.target.endsWith("favicon.ico");
        if (!icon) // the browser asks for the page's icon on its own
            requests.append(request);
        const QByteArray content = icon ? QByteArray() : page;
        socket->write((icon ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n") +
                      QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: ") +
                      QByteArray::number(content.size()) + "\r\n\r\n" + content);
        // Closes only after the pending reply is written, as Connection: close announces.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
