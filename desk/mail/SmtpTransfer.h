#pragma once
// Hands one message to an SMTP server with libcurl.
//
// The server is a host name or address, optionally with a port
// ("mail.example.org:587") or a scheme: "smtp://" (port 25 unless given) or
// "smtps://" (TLS from the start, port 465 unless given). Nothing else is
// accepted, so the text cannot steer the connection anywhere but to that
// server.
//
// TLS: STARTTLS whenever the server offers it, and required whenever a login
// is given, so a password never travels in clear: a server that offers no
// TLS then fails the send before the login is sent. Certificates and host
// names are checked against the system's authorities plus the file of
// further trusted certificates, when one is named.
//
// The time-out bounds the connection and every wait for the server's answer.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>

namespace desk {

struct SmtpRequest {
    QString server;
    QString userName; // "" means no login
    QString password;
    int timeoutSeconds = 15;
    QString trustedCertificatesFile; // "" for the system's authorities alone
    QString sender;                  // the bare address
    QStringList recipients;          // bare addresses
    QByteArray message;              // MIME text, lines ended by CR LF
};

// The server's address as a URL ("smtp://host:25"); an invalid URL, with
// `error` set, when the text is not a server.
QUrl MailServerUrl(const QString &server, QString *error);

// True when the server accepted the message; otherwise `reason` says why.
bool SendBySmtp(const SmtpRequest &request, QString *reason);

} // namespace desk
