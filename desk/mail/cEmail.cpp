/*
 * Sends, loads and saves the message one cEmail object holds. SendEmail checks the fields, may ask
 * the user about a server whose last send was cut off, builds an SmtpRequest and hands it to
 * SendBySmtp. A registry value of the current user names the server while a send is running and
 * carries that knowledge over to a later call.
 */
#include "cEmail.h"

#include "MimeMessage.h"
#include "SmtpTransfer.h"

#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace desk {

namespace {

using config::RegistryRoot;

// A subject alone is enough; attachments alone are not.
bool hasSomethingToSay(const EmailMessage &message)
{
    return !message.TextBody.isEmpty() || !message.HTMLBody.isEmpty() || !message.Subject.isEmpty();
}

} // namespace

cEmail::cEmail() : m_message(std::make_shared<EmailMessage>()) {}

bool cEmail::SendEmail(QString &ReturnFailReason, bool SilentMode)
{
    if (!m_message) {
        ReturnFailReason = QStringLiteral("Email not initialised correctly.");
        return false;
    }
    if (MailServer.isEmpty()) {
        ReturnFailReason = QStringLiteral("Mail Server not configured.");
        return false;
    }
    const EmailMessage &message = *m_message;
    const QStringList senders = MailboxAddresses(message.From);
    QStringList recipients = MailboxAddresses(message.To);
    if (senders.isEmpty() || recipients.isEmpty() || !hasSomethingToSay(message)) {
        ReturnFailReason = QStringLiteral("Email not configured correctly.");
        return false;
    }
    // Added after the check, so a message with Cc or Bcc recipients but none in To is refused.
    recipients += MailboxAddresses(message.Cc);
    recipients += MailboxAddresses(message.Bcc);

    config::RegistryUtility &registry = ql::registryUtility();
    if (!SilentMode) {
        // The value is still there when an earlier send did not reach DeleteValue below, for
        // instance because the program ended; a failure that SendBySmtp reports clears it as well.
        // A silent send skips the question but still sets the value.
        const QString unfinished = registry.ReadString(RegistryRoot::CurrentUser, kEmailUtilsKey, kSendingGuardValue);
        if (unfinished.compare(MailServer, Qt::CaseInsensitive) == 0) {
            const int answer = services::msgBox(
                QStringLiteral("The last time an email was being sent via the mail server '") + MailServer +
                    QStringLiteral("', it was not successfully sent.") + QStringLiteral("\n\n") +
                    QStringLiteral("Are you sure you want to try and use this server again?"),
                services::vbYesNo | services::vbQuestion | services::vbDefaultButton2, services::applicationTitle());
            if (answer != services::vbYes) {
                ReturnFailReason = QStringLiteral("User decided not to use the previously failed mail server '") +
                                   MailServer + QStringLiteral("'");
                return false;
            }
        }
    }

    SmtpRequest request;
    request.server = MailServer;
    request.userName = UserName;
    request.password = UserName.isEmpty() ? QString() : Password;
    request.timeoutSeconds = SendTimeout > 0 ? SendTimeout : 15;
    request.trustedCertificatesFile =
        registry.ReadString(RegistryRoot::LocalMachine, kEmailUtilsKey, kTrustedCertificatesValue);
    // With several senders in From, the first becomes the envelope sender.
    request.sender = senders.first();
    request.recipients = recipients;
    request.message = ToMime(message, MimeUse::Send);

    registry.WriteString(RegistryRoot::CurrentUser, kEmailUtilsKey, kSendingGuardValue, MailServer);
    QString reason;
    bool sent = false;
    {
        services::BusyPointer busy;
        sent = SendBySmtp(request, &reason);
    }
    registry.DeleteValue(RegistryRoot::CurrentUser, kEmailUtilsKey, kSendingGuardValue);
    if (!sent) {
        qlGeneral::WriteTrace(QStringLiteral("cEmail:SendEmail - ") + reason, 5);
        ReturnFailReason = reason;
    }
    return sent;
}

bool cEmail::LoadFromFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Parsed into a new object, so a failed load keeps the present message and other holders of
    // the old pointer do not see it change.
    auto loaded = std::make_shared<EmailMessage>();
    if (!FromMime(file.readAll(), loaded.get()))
        return false;
    m_message = loaded;
    return true;
}

bool cEmail::SaveToFile(const QString &path)
{
    const QByteArray mime = ToMime(m_message ? *m_message : EmailMessage(), MimeUse::Keep);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit; a short write stops
    // the chain before that, and an existing file stays as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(mime) == mime.size() && file.commit();
}

} // namespace desk
