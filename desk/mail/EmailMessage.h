#pragma once
// One e-mail message as its sender fills it in: the sender, the To, Cc and
// Bcc recipients (each a text of addresses separated by commas, with or
// without names: "Newsdesk <news@example.org>, desk@example.org"), the
// subject, a text body, an HTML body and attachments. MimeMessage turns it
// into MIME text and back.

#include <QByteArray>
#include <QList>
#include <QString>

namespace desk {

struct EmailAttachment {
    QString FileName;    // the name the recipient sees, without folders
    QString ContentType; // "application/pdf"
    QByteArray Data;
    bool operator==(const EmailAttachment &) const = default;
};

class EmailMessage {
public:
    QString From;
    QString To;
    QString Cc;
    QString Bcc;
    QString Subject;
    QString TextBody;
    QString HTMLBody;
    QList<EmailAttachment> Attachments;

    // Attaches the file under its own name, its type found from its content
    // and name; false (nothing attached) when it cannot be read.
    bool AddAttachment(const QString &path);

    bool operator==(const EmailMessage &) const = default;
};

} // namespace desk
