/*
 * Works with one FTP server through a single libcurl handle, which open() creates and close()
 * frees. Each operation calls prepare() to set the handle up afresh, adds its own options and then
 * performs the request, blocking until it ends. Upload data is pulled by readBlock(), which leaves
 * its progress and its reason for stopping in an UploadState for upload() to read. Renames and
 * deletions are sent as raw FTP commands. open() has to succeed first, as the other operations
 * report failure without a handle, and the session is held by reference, so it must outlive the
 * connection.
 */
#include "FtpConnection.h"

#include "internet/InternetSession.h"

#include "trace/Trace.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>

namespace newscore {

namespace {

// Shared by upload() and readBlock(). It lives on the stack of upload(), which works because the
// transfer ends before upload() returns. upload() fills the first five members by position, so
// their order matters.
struct UploadState {
    QIODevice *source;
    qint64 length;
    qint64 sent = 0;
    int blockSize;
    const std::function<bool(qint64)> *afterBlock;
    bool cancelled = false;
    bool readFailed = false;
};

size_t readBlock(char *buffer, size_t size, size_t count, void *userData)
{
    auto *state = static_cast<UploadState *>(userData);
    // A cancel takes effect here, one call after the block that caused it: that block was still
    // handed to libcurl.
    if (state->cancelled)
        return CURL_READFUNC_ABORT;
    // Takes the smallest of libcurl's buffer, the block size and what is left. With a length of
    // 10000, blocks of 4096 and a larger buffer, the reads are 4096, 4096 and 1808. After that
    // nothing is left and 0 tells libcurl the data has ended, even if the source has grown.
    const qint64 wanted = std::min({qint64(size * count), qint64(state->blockSize), state->length - state->sent});
    if (wanted <= 0)
        return 0;
    const qint64 got = state->source->read(buffer, wanted);
    // A file that ends before its length, or fails, is not sent half.
    if (got <= 0) {
        state->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    state->sent += got;
    // The callback gets the running total, this block included.
    if ((*state->afterBlock)(state->sent))
        state->cancelled = true;
    return size_t(got);
}

// Claims every byte as handled, since a smaller count would make libcurl fail the transfer.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

} // namespace

FtpConnection::FtpConnection(const internet::InternetSession &session, const QString &server, int port,
                             const QString &userName, const QString &password, bool passive)
    : m_session(session), m_host(server), m_port(port), m_user(userName.toUtf8()), m_password(password.toUtf8()),
      m_passive(passive)
{
    // A port in the server text wins over the port argument: "host:2121" becomes host and 2121. If
    // the part before the last colon holds another colon, as in the IPv6 address "2001:db8::1",
    // the text is not split and the port argument stands.
    static const QRegularExpression withPort(QStringLiteral("^(.*):(\\d{1,5})$"));
    const auto match = withPort.match(server);
    if (match.hasMatch() && !match.captured(1).contains(QLatin1Char(':'))) {
        m_host = match.captured(1);
        m_port = match.captured(2).toInt();
    }
}

FtpConnection::~FtpConnection()
{
    close();
}

bool FtpConnection::isUnsafeName(const QString &remoteName)
{
    return remoteName.isEmpty() || remoteName.contains(QLatin1Char('\r')) || remoteName.contains(QLatin1Char('\n')) ||
           remoteName.contains(QChar(0));
}

// Encodes each part between slashes by itself, so the slashes stay separators: "news/a b#1.mp3"
// becomes "news/a%20b%231.mp3". Without the encoding, "#" would start a URL fragment and cut the
// name short. An empty path addresses the folder the session starts in.
QByteArray FtpConnection::url(const QString &remotePath) const
{
    QByteArray path;
    const QStringList parts = remotePath.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += '/';
        path += QUrl::toPercentEncoding(parts[i]);
    }
    return "ftp://" + QUrl::toPercentEncoding(m_host, ".-_[]") + ':' + QByteArray::number(m_port) + '/' + path;
}

// The reset keeps options such as CURLOPT_UPLOAD or CURLOPT_NOBODY from leaking into the next
// operation. It also means that callers must set their own options after this call.
void FtpConnection::prepare(const QString &remotePath)
{
    // A reset keeps the live connection; only the options start afresh.
    curl_easy_reset(m_handle);
    m_session.applyTo(m_handle);
    m_url = url(remotePath);
    curl_easy_setopt(m_handle, CURLOPT_URL, m_url.constData());
    curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "ftp");
    if (!m_user.isEmpty()) {
        curl_easy_setopt(m_handle, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(m_handle, CURLOPT_PASSWORD, m_password.constData());
    }
    curl_easy_setopt(m_handle, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // Paths go to the server whole, without a change of folder, so the raw names in rename() and
    // remove() are resolved from the same folder as those of uploads.
    curl_easy_setopt(m_handle, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    // "-" asks for active mode on libcurl's default address; null selects passive mode.
    curl_easy_setopt(m_handle, CURLOPT_FTPPORT, m_passive ? nullptr : "-");
    curl_easy_setopt(m_handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    // Together with the next option this ends a transfer that stays below 1 byte per second for 60
    // seconds. A slow one that keeps moving has no overall time limit.
    curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_TIME, 60L);
    // By default libcurl would write received data to standard output. exists() calls
    // collectInto() after this to gather the listing instead.
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, discard);
}

bool FtpConnection::open()
{
    close();
    if (!m_session.isOpen() || m_host.isEmpty())
        return false;
    m_handle = curl_easy_init();
    if (!m_handle)
        return false;
    prepare(QString());
    // With no body asked for and an empty path, the request logs in without transferring anything.
    curl_easy_setopt(m_handle, CURLOPT_NOBODY, 1L);
    bool tls = false;
    std::function<void(const QString &)> listener = [&tls](const QString &line) {
        if (line.startsWith(QLatin1String("234")))
            tls = true; // the server took the request for TLS
    };
    // No header callback is set in this class, so this relies on applyTo() having installed one
    // that expects a pointer to exactly this std::function type.
    curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, &listener);
    const CURLcode result = curl_easy_perform(m_handle);
    // The listener is a local, while the handle lives on after open(), so the pointer must not
    // stay in it.
    curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, nullptr);
    if (result != CURLE_OK) {
        close();
        return false;
    }
    // libcurl before 8.0 sends the data of an active TLS connection without
    // its handshake, which servers refuse; such a connection takes its data
    // connections passively (the control connection stays as it is).
    if (tls && !m_passive && curl_version_info(CURLVERSION_NOW)->version_num < 0x080000) {
        // The version number holds one byte each for major, minor and patch: 7.88.1 is 0x075801,
        // which is below 0x080000. The switch lasts for the life of this object, since prepare()
        // reads m_passive each time and nothing sets it back.
        m_passive = true;
        qlGeneral::WriteTrace(QStringLiteral("This transfer library cannot make active TLS data connections, so "
                                             "passive ones are used with the FTP server '") +
                                  m_host + QStringLiteral("'"),
                              qlGeneral::kTraceStepLevel);
    }
    return true;
}

void FtpConnection::close()
{
    if (m_handle) {
        curl_easy_cleanup(m_handle);
        m_handle = nullptr;
    }
}

FtpConnection::UploadResult FtpConnection::upload(const QString &remoteName, QIODevice &source, qint64 length,
                                                  int blockSize, const std::function<bool(qint64)> &afterBlock)
{
    if (!m_handle || isUnsafeName(remoteName))
        return UploadResult::WriteFailed;
    UploadState state{&source, length, 0, blockSize, &afterBlock};
    prepare(remoteName);
    curl_easy_setopt(m_handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_handle, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(m_handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(length));
    curl_easy_setopt(m_handle, CURLOPT_READFUNCTION, readBlock);
    curl_easy_setopt(m_handle, CURLOPT_READDATA, &state);
    const CURLcode result = curl_easy_perform(m_handle);
    // The flags are looked at before the libcurl result, because a failed read and a cancel both
    // abort the transfer and would otherwise look like a failed write.
    if (state.readFailed)
        return UploadResult::ReadFailed;
    if (state.cancelled)
        return UploadResult::Cancelled;
    if (result != CURLE_OK || state.sent != length)
        return UploadResult::WriteFailed;
    return UploadResult::Sent;
}

bool FtpConnection::command(const QList<QByteArray> &commands)
{
    if (!m_handle)
        return false;
    prepare(QString());
    curl_slist *list = nullptr;
    for (const QByteArray &c : commands)
        list = curl_slist_append(list, c.constData());
    // libcurl sends these in order and stops at the first one the server refuses, so a refused
    // RNFR is not followed by its RNTO.
    curl_easy_setopt(m_handle, CURLOPT_QUOTE, list);
    curl_easy_setopt(m_handle, CURLOPT_NOBODY, 1L);
    const CURLcode result = curl_easy_perform(m_handle);
    // libcurl keeps only a pointer to the list, so the option is cleared before the list is freed.
    curl_easy_setopt(m_handle, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
    return result == CURLE_OK;
}

bool FtpConnection::rename(const QString &from, const QString &to)
{
    if (isUnsafeName(from) || isUnsafeName(to))
        return false;
    return command({"RNFR " + from.toUtf8(), "RNTO " + to.toUtf8()});
}

bool FtpConnection::remove(const QString &remoteName)
{
    if (isUnsafeName(remoteName))
        return false;
    return command({"DELE " + remoteName.toUtf8()});
}

bool FtpConnection::exists(const QString &remoteName)
{
    if (!m_handle || isUnsafeName(remoteName))
        return false;
    // A listing of the folder, compared name by name: a pattern given to the
    // server would also match other names.
    const qsizetype slash = remoteName.lastIndexOf(QLatin1Char('/'));
    // "news/today/a.mp3" gives the folder "news/today/" and the name "a.mp3". The slash stays on
    // the folder because libcurl lists a directory only when the URL ends in one.
    const QString folder = slash < 0 ? QString() : remoteName.left(slash + 1);
    const QString name = remoteName.mid(slash + 1);
    if (name.isEmpty())
        return false;
    QByteArray listing;
    prepare(folder);
    curl_easy_setopt(m_handle, CURLOPT_DIRLISTONLY, 1L);
    internet::collectInto(m_handle, &listing);
    if (curl_easy_perform(m_handle) != CURLE_OK)
        return false;
    for (const QByteArray &line : listing.split('\n')) {
        // Trimming removes the carriage return left at the end of a line after splitting at "\n".
        QString entry = QString::fromUtf8(line).trimmed();
        // Some servers list "folder/name"; the name is the last part.
        entry = entry.mid(entry.lastIndexOf(QLatin1Char('/')) + 1);
        if (entry == name)
            return true;
    }
    return false;
}

} // namespace newscore
