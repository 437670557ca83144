/*
 * Reads a file whole into a new attachment and appends it once the read has succeeded, so a
 * failure leaves the list as it was.
 */
#include "EmailMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace desk {

bool EmailMessage::AddAttachment(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    EmailAttachment attachment;
    attachment.FileName = QFileInfo(path).fileName();
    attachment.Data = file.readAll();
    // readAll signals no failure itself, it just returns fewer bytes.
    if (file.error() != QFileDevice::NoError)
        return false;
    attachment.ContentType = QMimeDatabase().mimeTypeForFileNameAndData(path, attachment.Data).name();
    Attachments.append(attachment);
    return true;
}

} // namespace desk
