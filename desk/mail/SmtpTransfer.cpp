/*
 * Sends one finished message through libcurl and puts a failure into words for the user.
 * SendBySmtp has MailServerUrl check the server text, sets up a fresh handle, adds a certificate
 * bundle when a file is named, and blocks in curl_easy_perform while curl fetches the message
 * through readMessage. Several options merely point at memory, so the upload, the recipient list,
 * the error buffer and the bundle have to stay alive until that call returns.
 */
#include "SmtpTransfer.h"

#include <QFile>
#include <QRegularExpression>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace desk {

namespace {

constexpr int kSmtpPort = 25;
constexpr int kSmtpsPort = 465;

// Concurrent first calls of curl_global_init can clash, so it runs once, before the first handle
// is made.
void ensureCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Upload {
    const QByteArray *data;
    qsizetype offset = 0;
};

// curl calls this repeatedly for up to size * count bytes: a message of 40000 bytes and a buffer
// of 16384 give 16384, 16384 and 7232. A return of 0 tells curl that the data has ended.
size_t readMessage(char *buffer, size_t size, size_t count, void *userData)
{
    auto *upload = static_cast<Upload *>(userData);
    const qsizetype left = upload->data->size() - upload->offset;
    const qsizetype chunk = std::min<qsizetype>(left, qsizetype(size * count));
    if (chunk > 0) {
        memcpy(buffer, upload->data->constData() + upload->offset, size_t(chunk));
        upload->offset += chunk;
    }
    return size_t(chunk);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The system's authorities and the further trusted certificates, as one
// bundle: a file of curl's own setting would replace the system's instead.
QByteArray certificateBundle(CURL *curl, const QString &trustedFile, QString *error)
{
    const QByteArray extra = readAll(trustedFile);
    if (extra.isEmpty()) {
        *error = QStringLiteral("The file of trusted certificates '%1' could not be read.").arg(trustedFile);
        return QByteArray();
    }
    char *systemFile = nullptr;
    // No CAINFO has been set on the handle, so this is curl's built-in path. The line breaks added
    // below keep the next certificate's first line apart when a file lacks a final one.
    curl_easy_getinfo(curl, CURLINFO_CAINFO, &systemFile);
    QByteArray bundle = systemFile ? readAll(QString::fromLocal8Bit(systemFile)) : QByteArray();
    return bundle + "\n" + extra + "\n";
}

QString failureReason(CURLcode code, const char *detail, const SmtpRequest &request)
{
    const QString server = request.server;
    // curl's buffer has the more exact text but can be empty, and then the general text for the
    // code is used.
    const QString more = detail && *detail ? QString::fromUtf8(detail) : QString::fromUtf8(curl_easy_strerror(code));
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("The mail server '%1' offers no encrypted connection, so the login was not sent.")
            .arg(server);
    case CURLE_LOGIN_DENIED:
        // arg with several texts fills the places in one pass, so a %3 inside a user name stays as
        // it was typed.
        return QStringLiteral("The mail server '%1' refused the login of '%2' (%3).")
            .arg(server, request.userName, more);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The mail server '%1' did not answer within %2 seconds.")
            .arg(server)
            .arg(request.timeoutSeconds);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The mail server '%1' could not be found (%2).").arg(server, more);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("The mail server '%1' could not be reached (%2).").arg(server, more);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("The encrypted connection to the mail server '%1' could not be trusted or made (%2).")
            .arg(server, more);
    default:
        return QStringLiteral("The mail server '%1' did not take the message (%2).").arg(server, more);
    }
}

} // namespace

QUrl MailServerUrl(const QString &server, QString *error)
{
    const QString text = server.trimmed();
    static const QRegularExpression form(QStringLiteral(
        R"(^(?:(smtps?)://)?(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::([0-9]{1,5}))?/?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text);
    // Five digits allow up to 99999, so 70000 matches the pattern and is refused here; so is an
    // explicit 0, which would otherwise pass for no port given.
    const int port = match.hasMatch() && !match.captured(3).isEmpty() ? match.captured(3).toInt() : 0;
    if (!match.hasMatch() || (!match.captured(3).isEmpty() && (port < 1 || port > 65535))) {
        *error = QStringLiteral("The mail server '%1' is not a host name with an optional port.").arg(server);
        return QUrl();
    }
    const QString scheme = match.captured(1).isEmpty() ? QStringLiteral("smtp") : match.captured(1).toLower();
    QUrl url;
    url.setScheme(scheme);
    url.setHost(match.captured(2));
    url.setPort(port ? port : (scheme == QLatin1String("smtps") ? kSmtpsPort : kSmtpPort));
    // The pattern lets through bracketed texts that are no IPv6 address, such as [:::]; QUrl
    // refuses those and leaves the host empty.
    if (!url.isValid() || url.host().isEmpty()) {
        *error = QStringLiteral("The mail server '%1' is not a host name with an optional port.").arg(server);
        return QUrl();
    }
    return url;
}

bool SendBySmtp(const SmtpRequest &request, QString *reason)
{
    QString error;
    const QUrl url = MailServerUrl(request.server, &error);
    if (!url.isValid()) {
        *reason = error;
        return false;
    }
    ensureCurl();
    std::unique_ptr<CURL, void (*)(CURL *)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        *reason = QStringLiteral("The mail transport could not be started.");
        return false;
    }
    CURL *c = curl.get();
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray sender = QByteArray("<") + request.sender.toUtf8() + ">";
    const QByteArray user = request.userName.toUtf8();
    const QByteArray password = request.password.toUtf8();
    Upload upload{&request.message};

    // curl_slist_append copies each text, so the temporary may go; the list itself is not copied
    // by the handle, and recipientList frees it on every way out.
    struct curl_slist *recipients = nullptr;
    for (const QString &recipient : request.recipients)
        recipients = curl_slist_append(recipients, (QByteArray("<") + recipient.toUtf8() + ">").constData());
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> recipientList(recipients, curl_slist_free_all);

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipientList.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.message.size()));
    // No limit covers the whole transfer: with 15 seconds set, a big message may take minutes as
    // long as it does not stay below 1 byte a second for 15 seconds.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(request.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(request.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(request.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // TRY carries on unencrypted when the server offers no STARTTLS; ALL turns that into
    // CURLE_USE_SSL_FAILED, which failureReason explains.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(request.userName.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!request.userName.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    QByteArray bundle;
    if (!request.trustedCertificatesFile.isEmpty()) {
        bundle = certificateBundle(c, request.trustedCertificatesFile, &error);
        // A bundle that was built holds at least the named file's bytes, so an empty one means
        // failure.
        if (bundle.isEmpty()) {
            *reason = error;
            return false;
        }
        // NOCOPY makes curl read bundle's own bytes during the transfer, which is why bundle is
        // declared outside this block; the blob struct itself is copied by the call.
        curl_blob blob{bundle.data(), size_t(bundle.size()), CURL_BLOB_NOCOPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        *reason = failureReason(result, detail, request);
        return false;
    }
    return true;
}

} // namespace desk
