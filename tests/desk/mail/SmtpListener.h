/*
 * Starts a local SMTP server process for a test and turns its record into values the test can
 * compare. The constructor passes the mode, certificate, login and record path as arguments; the
 * server then writes one JSON object per line to a file in a temporary folder. The reading methods
 * filter that file by event kind and parse it afresh at each call, so a test sees what was
 * recorded up to that moment. A test should check that the port is above 0 before it sends.
 */
#pragma once
// Runs the tests' SMTP server (smtp_listener.py, Debian's aiosmtpd under the
// system's Python, as a local server of the tests) on 127.0.0.1 for the life of the object, and reads back
// what it received.

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include "servers/LocalServer.h"

struct ReceivedMessage {
    // The sender and recipients come from the SMTP envelope, not from the headers, so Bcc
    // addresses appear here.
    QString mailFrom;
    QStringList recipients;
    QByteArray content;
    bool tls = false;
};

struct LoginAttempt {
    QString login;
    QString password;
    bool tls = false;
};

class SmtpListener {
public:
    // mode: "plain", "starttls" or "tls"; login: "user:password" it accepts.
    SmtpListener(const QString &mode, const QString &certificate, const QString &key, const QString &login = {})
        : m_record(m_folder.filePath(QStringLiteral("received.jsonl"))),
          m_server(QStringLiteral(NEWSROOM_SMTP_LISTENER), arguments(mode, certificate, key, login, m_record))
    {
    }

    int port() const { return m_server.port(); }
    QString server(const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return host + QLatin1Char(':') + QString::number(port());
    }

    QList<ReceivedMessage> messages() const
    {
        QList<ReceivedMessage> result;
        for (const QJsonObject &entry : entries(QStringLiteral("message"))) {
            ReceivedMessage message;
            message.mailFrom = entry.value(QStringLiteral("mail_from")).toString();
            for (const QJsonValue &to : entry.value(QStringLiteral("rcpt_tos")).toArray())
                message.recipients << to.toString();
            message.content = QByteArray::fromBase64(entry.value(QStringLiteral("content")).toString().toLatin1());
            message.tls = entry.value(QStringLiteral("tls")).toBool();
            result << message;
        }
        return result;
    }
    QList<LoginAttempt> logins() const
    {
        QList<LoginAttempt> result;
        for (const QJsonObject &entry : entries(QStringLiteral("auth")))
            result << LoginAttempt{entry.value(QStringLiteral("login")).toString(),
                                   entry.value(QStringLiteral("password")).toString(),
                                   entry.value(QStringLiteral("tls")).toBool()};
        return result;
    }

private:
    static QStringList arguments(const QString &mode, const QString &certificate, const QString &key,
                                 const QString &login, const QString &record)
    {
        QStringList arguments{QStringLiteral("--mode"), mode, QStringLiteral("--record"), record};
        // A plain server gets no certificate, so both paths are ignored in that mode.
        if (mode != QLatin1String("plain"))
            arguments << QStringLiteral("--cert") << certificate << QStringLiteral("--key") << key;
        if (!login.isEmpty())
            arguments << QStringLiteral("--login") << login;
        return arguments;
    }

    QList<QJsonObject> entries(const QString &kind) const
    {
        QList<QJsonObject> result;
        QFile file(m_record);
        // No file yet means nothing was recorded, so the result is an empty list and not an error.
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // The empty piece after the last line break parses to an empty object, whose event
            // matches no kind.
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("event")).toString() == kind)
                result << entry;
        }
        return result;
    }

    // The order of these members matters: the folder exists before the record path is formed, and
    // the path before the server starts. Destruction runs in reverse, so the server goes before
    // its folder is removed.
    QTemporaryDir m_folder;
    QString m_record;
    testsupport::LocalServer m_server;
};
