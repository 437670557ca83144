#pragma once
// E-mail messages as MIME text, built and read with GMime: the bodies as a
// text part, an HTML part or both (multipart/alternative), attachments in
// base64 beside them (multipart/mixed). Text is written as UTF-8 where 8-bit
// text is needed; when reading, text in a declared character set is
// converted from it, and 8-bit text without one that is not valid UTF-8 is
// read as ISO-8859-9 (the form older saved messages have).

#include "EmailMessage.h"

#include <QByteArray>
#include <QStringList>

namespace desk {

enum class MimeUse {
    Keep, // a saved message: every field, Bcc included, lines ended by LF
    Send, // what goes to the mail server: no Bcc header, lines ended by CR LF
};

QByteArray ToMime(const EmailMessage &message, MimeUse use);
// False (message untouched) when the text is not a MIME message.
bool FromMime(const QByteArray &mime, EmailMessage *message);

// The bare addresses ("news@example.org") of a text of addresses, groups
// opened; "" entries never.
QStringList MailboxAddresses(const QString &addresses);

// One mailbox as a text of addresses, written by the MIME library from the
// display name and the address, so a name holding quotes, commas or letters
// outside ASCII stays one name of one mailbox. Without a name: the address.
QString MailboxText(const QString &name, const QString &address);

} // namespace desk
