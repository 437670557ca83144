/*
 * Sends files to an FTP server, fetches files over HTTP or HTTPS, and turns text into URL form and
 * back. Both transfers use the caller's session or open one for the call, and return a wir code
 * that GetUploadResultDescription puts into words. A download reaches its destination only when
 * complete; an upload does so when useTempName is set. The coders come in pairs that must not be
 * mixed: URLEncode2 with URLDecode2 for text, URLEncodeB2 with URLDecodeB2 for bytes.
 */
#include "cWinINET.h"

#include "FtpConnection.h"
#include "IcmpPing.h"
#include "internet/InternetSession.h"

#include "files/TempFiles.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <curl/curl.h>
#include <memory>

namespace newscore {

namespace {

const QString kUploadAgent = QStringLiteral("vb wininet");

// Always two upper-case digits: byte 10 gives "%0A", byte 233 gives "%E9".
QString percentOf(uchar byte)
{
    return QLatin1Char('%') + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// The byte of "%XY" at `at` (the position of "%"), or -1.
int escapedByte(const QString &text, qsizetype at)
{
    // Both digits must lie within the text: in "%4" the second would be at index 2 of a text of
    // size 2, so the result is -1.
    if (at + 2 >= text.size())
        return -1;
    const int high = hexValue(text[at + 1]), low = hexValue(text[at + 2]);
    // "%4A" gives 4 * 16 + 10 = 74, the letter "J".
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// What writeBlock needs, handed through libcurl as a pointer, so it and the file must outlive the
// transfer. writeFailed tells a local write error from a network one, since libcurl ends with an
// error for both.
struct DownloadState {
    QSaveFile *file;
    bool yield;
    int blocks = 0;
    bool writeFailed = false;
};

size_t writeBlock(char *data, size_t size, size_t count, void *userData)
{
    auto *state = static_cast<DownloadState *>(userData);
    // Runs waiting events on blocks 1, 11, 21 and so on, so the program stays responsive. Other
    // code of the program can therefore run in the middle of a download.
    if (state->yield && ++state->blocks % 10 == 1)
        QCoreApplication::processEvents();
    const qint64 bytes = qint64(size * count);
    if (state->file->write(data, bytes) != bytes) {
        state->writeFailed = true;
        // Any count other than the one handed in makes libcurl stop the transfer.
        return 0;
    }
    return size_t(bytes);
}

} // namespace

cWinINET::cWinINET(QObject *parent) : QObject(parent) {}

// With a connection given, the destination is a path on its server; without one it is the host, a
// slash and the path. A connection counts only together with its session.
int32_t cWinINET::UploadFile(const QString &localFile, const QString &destination, const QString &userName,
                             const QString &password, internet::InternetSession *session, FtpConnection *connection,
                             bool useTempName, bool &passive)
{
    auto &files = ql::fileSystemUtility();
    // Declared before ownConnection, so it is destroyed after the connection that was built on it.
    std::unique_ptr<internet::InternetSession> ownSession;
    if (!session) {
        ownSession = std::make_unique<internet::InternetSession>(kUploadAgent, internet::iatSystemProxy);
        session = ownSession.get();
        connection = nullptr; // a connection without its session is not used
    }
    if (!session->isOpen())
        return wirNoInternet;

    // The local file is looked at before anything on the server is touched:
    // an empty or missing file must not empty the remote one.
    QFile local(localFile);
    // A missing file gives -1 and an empty one 0, and both are refused. A length of at least 1
    // also keeps the percentage below from dividing by zero.
    const qint64 length = QFileInfo(localFile).isFile() ? QFileInfo(localFile).size() : -1;
    if (length < 1 || !local.open(QIODevice::ReadOnly))
        return wirSourceFailed;

    QString remotePath = destination;
    std::unique_ptr<FtpConnection> ownConnection;
    if (!connection) {
        QString whole = destination;
        if (!whole.contains(QLatin1Char('/')))
            whole += QLatin1Char('/');
        // "host/news/a.mp3" splits at index 4 into the server "host" and the path "news/a.mp3".
        const qsizetype slash = whole.indexOf(QLatin1Char('/'));
        remotePath = whole.mid(slash + 1);
        ownConnection = std::make_unique<FtpConnection>(*session, whole.left(slash), kFtpPort, userName, password,
                                                        passive);
        if (!ownConnection->open())
            return wirNoServer;
        connection = ownConnection.get();
    }

    QString remoteName = remotePath;
    if (useTempName) {
        // A fresh name of the user's temporary folder lends its unique part.
        const QString temp = qlGeneral::GetTempFile(QString(), files.FileExtension(remotePath));
        if (temp.isEmpty())
            return wirSourceFailed;
        // Only the name is wanted, so a local file of that name is removed.
        QFile::remove(temp);
        // The temporary name goes into the destination's own folder, so the later rename stays
        // within that folder.
        const QString folder = files.FolderPart(remotePath);
        remoteName = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + files.FileName(temp);
    }
    if (FtpConnection::isUnsafeName(remoteName))
        return wirDestinationFailed;

    bool cancel = false;
    const auto afterBlock = [&](qint64 sent) {
        // Counted in double, so a large file can't overflow the multiplication. The bounds keep
        // the figure within 0 to 100 even if more is sent than the length measured at the start.
        const auto percent = int16_t(qBound(0, ql::vbRoundToInt(double(sent) * 100.0 / double(length)), 100));
        // A slot called directly can set cancel here; the value returned tells upload to stop.
        emit UploadProgress(percent, cancel);
        return cancel;
    };
    const auto sent = connection->upload(remoteName, local, length, kBlockSize, afterBlock);
    local.close();
    if (sent != FtpConnection::UploadResult::Sent) {
        // Removes what was sent of the file. Without useTempName this is the destination itself,
        // so only useTempName keeps the former file through a failed upload.
        connection->remove(remoteName);
        if (sent == FtpConnection::UploadResult::ReadFailed)
            return wirSourceFailed;
        return sent == FtpConnection::UploadResult::Cancelled ? wirCancelled : wirDestinationFailed;
    }

    // Swaps the new file in: "a.mp3" becomes "a.mp3.old", the temporary file becomes "a.mp3", then
    // the old one is removed. If the second rename fails, the old file gets its name back. The
    // result of the last removal is not looked at, as the new file is already in place.
    if (useTempName) {
        const QString old = remotePath + QStringLiteral(".old");
        const bool hadFinal = connection->exists(remotePath);
        if (hadFinal && !connection->rename(remotePath, old))
            return wirDestinationFailed;
        if (!connection->rename(remoteName, remotePath)) {
            connection->remove(remoteName);
            if (hadFinal)
                connection->rename(old, remotePath);
            return wirDestinationFailed;
        }
        if (hadFinal)
            connection->remove(old);
    }
    return wirSuccess;
}

int32_t cWinINET::DownloadFile(const QString &sourceUrl, const QString &localFile, QObject *, const QString &,
                               const QString &, internet::InternetSession *session, FtpConnection *,
                               bool &yieldPeriodically)
{
    std::unique_ptr<internet::InternetSession> ownSession;
    if (!session) {
        ownSession = std::make_unique<internet::InternetSession>(kUploadAgent, internet::iatSystemProxy);
        session = ownSession.get();
    }
    if (!session->isOpen())
        return wirNoInternet;
    CURL *handle = curl_easy_init();
    if (!handle)
        return wirNoInternet;
    // Frees the handle on every return below, and before ownSession is destroyed.
    const std::unique_ptr<CURL, void (*)(CURL *)> guard(handle, curl_easy_cleanup);
    // Comes before the options below, so that these have the last word over any the session sets.
    session->applyTo(handle);
    const QByteArray url = sourceUrl.toUtf8();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Makes a status of 400 or above an error; otherwise the server's error page would be saved as
    // the file.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Gives up after 60 seconds below one byte a second. A slow download that keeps moving is not
    // cut off by this.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);

    // Written beside the destination and put in place only when complete.
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly))
        return wirDestinationFailed;
    // yieldPeriodically is copied here; changing it during the download has no effect.
    DownloadState state{&file, yieldPeriodically};
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);
    const CURLcode result = curl_easy_perform(handle);
    // Tested before the result, which is an error in this case too and would be taken for an
    // unreadable source.
    if (state.writeFailed) {
        file.cancelWriting();
        return wirDestinationFailed;
    }
    // Not found, refused, or cut short of its announced length: the URL
    // could not be read, and nothing is left behind.
    if (result != CURLE_OK) {
        file.cancelWriting();
        return wirSourceFailed;
    }
    return file.commit() ? wirSuccess : wirDestinationFailed;
}

// Keeps the characters of the file name class and writes any other as one escape per UTF-8 byte,
// so "€" outside the class gives "%E2%82%AC". Without spaceAsPlus the spaces stay in the result.
QString cWinINET::URLEncode(const QString &text, bool spaceAsPlus)
{
    QString result;
    const auto &global = ql::globalUtility();
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            result += spaceAsPlus ? QLatin1Char('+') : QLatin1Char(' ');
        else if (!c.isSurrogate() && global.IsCharacterOfClass(c, ql::ccFileName))
            result += c;
        else
            for (const char byte : QString(c).toUtf8())
                result += percentOf(uchar(byte));
    }
    return result;
}

QString cWinINET::GetLastInternetResponse() const
{
    return internet::lastInternetResponse();
}

int32_t cWinINET::PingComputer(QString &hostName)
{
    return pingHost(hostName);
}

// A code not listed gives an empty text.
QString cWinINET::GetUploadResultDescription(int32_t result)
{
    switch (result) {
    case wirSuccess:
        return QStringLiteral("Upload Successful");
    case wirNoInternet:
        return QStringLiteral("No Internet Connection");
    case wirNoServer:
        return QStringLiteral("Unable to connect to server");
    case wirDestinationFailed:
        return QStringLiteral("Unable to write destination file");
    case wirSourceFailed:
        return QStringLiteral("Unable to read source file");
    case wirCancelled:
        return QStringLiteral("The user cancelled the operation");
    default:
        return {};
    }
}

// Only ASCII letters and digits stay as they are; "-", "." and "_" are escaped too. "a b-é" gives
// "a+b%2D%C3%A9".
QString cWinINET::URLEncode2(const QString &text)
{
    QString result;
    for (const char byte : text.toUtf8()) {
        const uchar b = uchar(byte);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'))
            result += QLatin1Char(char(b));
        else if (b == ' ')
            result += QLatin1Char('+');
        else
            result += percentOf(b);
    }
    return result;
}

// Strict, unlike URLDecode2: one malformed escape drops the whole result. An empty result can also
// come from an empty text, so a caller who must tell them apart needs ok.
QByteArray cWinINET::URLDecodeB2(const QString &text, bool *ok)
{
    QByteArray result;
    if (ok)
        *ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('%')) {
            const int byte = escapedByte(text, i);
            if (byte < 0) {
                if (ok)
                    *ok = false;
                return {};
            }
            result += char(byte);
            // Skips the two digits; the loop's own step passes the "%".
            i += 2;
        } else if (c == QLatin1Char('+')) {
            result += ' ';
        } else {
            result += QString(c).toUtf8();
        }
    }
    return result;
}

QString cWinINET::URLDecode2(const QString &text)
{
    QString plus = text;
    // Done before the escapes are read, so that a real plus sign, sent as "%2B", is not turned
    // into a space.
    plus.replace(QLatin1Char('+'), QLatin1Char(' '));
    if (!plus.contains(QLatin1Char('%')))
        return plus;
    // Escapes are bytes of UTF-8; a run that is not UTF-8 is read as Latin-1.
    QString result;
    // Collects neighbouring escapes, since one character may need several: "%C3%A9" is "é" only
    // when both bytes are decoded together. A lone "%E9" is not UTF-8 and becomes "é" as Latin-1.
    QByteArray run;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        // Stateless, so a sequence cut short at the end of the run counts as an error and is not
        // held back for more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(run);
        result += utf8.hasError() ? QString::fromLatin1(run) : decoded;
        run.clear();
    };
    for (qsizetype i = 0; i < plus.size(); ++i) {
        const int byte = plus[i] == QLatin1Char('%') ? escapedByte(plus, i) : -1;
        if (byte >= 0) {
            run += char(byte);
            i += 2;
        } else {
            // The bytes collected so far stand before this character and must go out first. A "%"
            // without two hex digits also comes here and stays as text, so "100%" is unchanged.
            flush();
            result += plus[i];
        }
    }
    // A text that ends in an escape still has its last run waiting.
    flush();
    return result;
}

// Keeps only the ASCII letters, 65 to 90 and 97 to 122, and writes byte 32 as "+". Digits are
// escaped, unlike in URLEncode2: "A1 b" gives "A%31+b".
QString cWinINET::URLEncodeB2(const QByteArray &bytes)
{
    QString result;
    for (const char byte : bytes) {
        const uchar b = uchar(byte);
        if ((b >= 65 && b <= 90) || (b >= 97 && b <= 122))
            result += QLatin1Char(char(b));
        else if (b == 32)
            result += QLatin1Char('+');
        else
            result += percentOf(b);
    }
    return result;
}

} // namespace newscore
