#pragma once
// Sends one e-mail message through an SMTP server, and keeps a message in a
// file and reads it back. The caller fills Message, sets the server and the
// optional login and calls SendEmail; the bulletin editor is its user.
//
// While a send is under way the server's name is kept in the person's
// registry ("SendingToSMTPServer" under "SOFTWARE\Quenlow\Utils"): finding it
// at the start of a send through the same server means an earlier send never
// returned (the program died in it), and the person is asked before that
// server is tried again.
//
// SendEmail shows nothing but that question; every failure comes back as a
// reason for the caller to show. The send blocks the user-interface thread
// (with the busy pointer) for at most SendTimeout seconds of silence.
//
// Messages are kept as MIME text (see MimeMessage.h); the server's TLS and
// login rules are those of SmtpTransfer.h. A station with its own certificate
// authority names a file of further trusted certificates in the machine
// scope: "MailTrustedCertificates" under "SOFTWARE\Quenlow\Utils".

#include "EmailMessage.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace desk {

class cEmail {
public:
    cEmail();

    QString MailServer;
    QString UserName; // "" sends without a login; the password is then not used
    QString Password;
    int16_t SendTimeout = 15; // seconds

    // The message to fill in and send. LoadFromFile replaces it: a holder of
    // the old one keeps the old one.
    std::shared_ptr<EmailMessage> Message() const { return m_message; }

    // True when the server accepted the message; otherwise ReturnFailReason
    // says why (left as it was on success). SilentMode sends without asking.
    bool SendEmail(QString &ReturnFailReason, bool SilentMode);
    // True when a message was read; a missing, empty or unreadable file
    // leaves the message as it was.
    bool LoadFromFile(const QString &path);
    // True when the file was written (its folder made when missing; an
    // existing file replaced only once the new one is complete).
    bool SaveToFile(const QString &path);

private:
    std::shared_ptr<EmailMessage> m_message;
};

// Where the guard value and the trusted-certificates file are named.
inline const QString kEmailUtilsKey = QStringLiteral("SOFTWARE\\Quenlow\\Utils");
inline const QString kSendingGuardValue = QStringLiteral("SendingToSMTPServer");
inline const QString kTrustedCertificatesValue = QStringLiteral("MailTrustedCertificates");

} // namespace desk
