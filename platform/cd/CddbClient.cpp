#include "cd/CddbClient.h"
#include "internet/InternetSession.h"

#include <QByteArray>
#include <QUrl>
#include <curl/curl.h>

namespace cd {

namespace {

constexpr long kTimeoutSeconds = 10;

// CGI words are joined by "+", each encoded on its own.
QString words(const QStringList &parts)
{
    QStringList encoded;
    for (const QString &part : parts)
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return encoded.join(QLatin1Char('+'));
}

QString clean(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}

} // namespace

QString CddbClient::GetDiscID(const TableOfContents &toc)
{
    m_toc = toc;
    return CddbDiscId(toc);
}

QString CddbClient::CommandAddress(const QString &command) const
{
    QString server = ServerName.trimmed();
    if (!server.contains(QLatin1String("://")))
        server = QStringLiteral("http://") + server + QStringLiteral("/~cddb/cddb.cgi");
    const QString user = EmailAddress.section(QLatin1Char('@'), 0, 0);
    const QString host = EmailAddress.contains(QLatin1Char('@')) ? EmailAddress.section(QLatin1Char('@'), 1)
                                                                 : QStringLiteral("localhost");
    return server + QStringLiteral("?cmd=") + command + QStringLiteral("&hello=") +
           words({user, host, ClientName, ClientVersion}) + QStringLiteral("&proto=6");
}

QStringList CddbClient::request(const QString &command, QString *error) const
{
    error->clear();
    CURL *curl = curl_easy_init();
    if (!curl) {
        *error = QStringLiteral("The disc title server cannot be asked");
        return {};
    }
    QByteArray answer;
    const QByteArray address = CommandAddress(command).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    internet::collectInto(curl, &answer);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        *error =
            QStringLiteral("The disc title server did not answer: ") + QString::fromUtf8(curl_easy_strerror(result));
        return {};
    }
    if (status != 200) {
        *error = QStringLiteral("The disc title server answered HTTP %1").arg(status);
        return {};
    }
    QStringList lines = QString::fromUtf8(answer).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int32_t CddbClient::QueryDisc(const QString &discId)
{
    m_album = CddbAlbum();
    m_lastError.clear();
    QStringList query{QStringLiteral("cddb"), QStringLiteral("query"), discId, QString::number(m_toc.TrackCount())};
    for (const int32_t start : m_toc.trackStarts)
        query << QString::number(start);
    query << QString::number(m_toc.DiscSeconds());
    const QStringList answer = request(words(query), &m_lastError);
    if (answer.isEmpty()) {
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("The disc title server gave an empty answer");
        return 0;
    }
    // 200: one exact match on the status line; 210 and 211: a list of
    // matches up to "."; anything else: none.
    const QString status = answer.first().left(3);
    QStringList matches;
    if (status == QLatin1String("200")) {
        matches << answer.first().mid(4);
    } else if (status == QLatin1String("210") || status == QLatin1String("211")) {
        for (int i = 1; i < answer.size() && answer[i] != QLatin1String("."); ++i)
            if (!answer[i].trimmed().isEmpty())
                matches << answer[i];
    } else {
        if (status != QLatin1String("202"))
            m_lastError = QStringLiteral("The disc title server refused the query: ") + answer.first();
        return 0;
    }
    if (matches.isEmpty())
        return 0;
    const QString category = matches.first().section(QLatin1Char(' '), 0, 0);
    const QString entry = matches.first().section(QLatin1Char(' '), 1, 1);
    const QStringList read =
        request(words({QStringLiteral("cddb"), QStringLiteral("read"), category, entry}), &m_lastError);
    if (read.isEmpty() || !read.first().startsWith(QLatin1String("210"))) {
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("The disc title server did not give the entry: ") + read.value(0);
        return 0;
    }
    m_album = ParseEntry(read.mid(1));
    if (m_album.TrackCount == 0)
        m_album.TrackCount = m_toc.TrackCount();
    while (m_album.TrackTitles.size() < m_album.TrackCount)
        m_album.TrackTitles << QString();
    return int32_t(matches.size());
}

CddbAlbum CddbClient::ParseEntry(const QStringList &lines)
{
    QString discTitle;
    CddbAlbum album;
    QList<QString> titles;
    for (const QString &line : lines) {
        if (line == QLatin1String("."))
            break;
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = clean(line.mid(equals + 1));
        // A value too long for one line goes on in lines of the same key.
        if (key == QLatin1String("DTITLE")) {
            discTitle += value;
        } else if (key == QLatin1String("DYEAR")) {
            album.Year += value;
        } else if (key == QLatin1String("DGENRE")) {
            album.Genre += value;
        } else if (key.startsWith(QLatin1String("TTITLE"))) {
            bool number = false;
            const int track = key.mid(6).toInt(&number);
            if (!number || track < 0 || track > 98)
                continue;
            while (titles.size() <= track)
                titles << QString();
            titles[track] += value;
        }
    }
    const int separator = discTitle.indexOf(QLatin1String(" / "));
    if (separator >= 0) {
        album.Artist = discTitle.left(separator).trimmed();
        album.Title = discTitle.mid(separator + 3).trimmed();
    } else {
        album.Artist = discTitle.trimmed();
        album.Title = discTitle.trimmed();
    }
    album.Year = album.Year.trimmed();
    album.Genre = album.Genre.trimmed();
    album.TrackTitles = titles;
    album.TrackCount = int32_t(titles.size());
    return album;
}

} // namespace cd
