#pragma once
// Runs the tests' SMTP server (smtp_listener.py, Debian's aiosmtpd under the
// system's Python) on 127.0.0.1 for the life of the object, and reads back
// what it received.

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct ReceivedMessage {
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
        : m_record(m_folder.filePath(QStringLiteral("received.jsonl")))
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        QStringList arguments{QStringLiteral(NEWSROOM_SMTP_LISTENER), QStringLiteral("--mode"), mode,
                              QStringLiteral("--record"), m_record};
        if (mode != QLatin1String("plain"))
            arguments << QStringLiteral("--cert") << certificate << QStringLiteral("--key") << key;
        if (!login.isEmpty())
            arguments << QStringLiteral("--login") << login;
        m_process.setArguments(arguments);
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
    ~SmtpListener()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    int port() const { return m_port; }
    QString server(const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return host + QLatin1Char(':') + QString::number(m_port);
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
    QList<QJsonObject> entries(const QString &kind) const
    {
        QList<QJsonObject> result;
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("event")).toString() == kind)
                result << entry;
        }
        return result;
    }

    QTemporaryDir m_folder;
    QString m_record;
    QProcess m_process;
    int m_port = 0;
};
