#include "InternetSession.h"

#include <QFile>
#include <QMutex>
#include <curl/curl.h>
#include <functional>

namespace internet {

namespace {

thread_local QString t_lastResponse;

QMutex g_trustMutex;
QString g_trustedFile;

// Every response line passes here; the last one that is not empty is kept.
// A listener (set as the header data) hears each line too.
size_t keepResponse(char *data, size_t size, size_t count, void *listener)
{
    const size_t bytes = size * count;
    const QString line = QString::fromUtf8(data, qsizetype(bytes)).trimmed();
    if (!line.isEmpty()) {
        t_lastResponse = line;
        if (listener)
            (*static_cast<std::function<void(const QString &)> *>(listener))(line);
    }
    return bytes;
}

// The system's bundle followed by the further certificates, so adding the
// tests' own does not drop the system's.
QByteArray certificateBundle(CURL *handle, const QString &extra)
{
    QByteArray bundle;
    char *systemPath = nullptr;
    curl_easy_getinfo(handle, CURLINFO_CAINFO, &systemPath);
    if (systemPath) {
        QFile system(QFile::decodeName(systemPath));
        if (system.open(QIODevice::ReadOnly))
            bundle = system.readAll() + '\n';
    }
    QFile own(extra);
    if (own.open(QIODevice::ReadOnly))
        bundle += own.readAll();
    return bundle;
}

} // namespace

InternetSession::InternetSession(const QString &agent, int accessType)
    : m_agent(agent), m_agentBytes(agent.toUtf8()), m_accessType(accessType)
{
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    m_open = started;
}

void InternetSession::applyTo(CURL *handle) const
{
    curl_easy_setopt(handle, CURLOPT_USERAGENT, m_agentBytes.constData());
    // Direct access ignores any proxy; the other reads the environment's
    // proxy settings, as the transfer library does by default.
    if (m_accessType == iatDirect) {
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    }
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, keepResponse);
    const QString extra = trustedCertificatesFile();
    if (!extra.isEmpty()) {
        const QByteArray bundle = certificateBundle(handle, extra);
        curl_blob blob{const_cast<char *>(bundle.constData()), size_t(bundle.size()), CURL_BLOB_COPY};
        curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
    }
}

void InternetSession::setTrustedCertificatesFile(const QString &path)
{
    QMutexLocker lock(&g_trustMutex);
    g_trustedFile = path;
}

QString InternetSession::trustedCertificatesFile()
{
    QMutexLocker lock(&g_trustMutex);
    return g_trustedFile;
}

QString lastInternetResponse()
{
    return t_lastResponse;
}

void setLastInternetResponse(const QString &line)
{
    t_lastResponse = line;
}

namespace {

size_t appendBlock(char *data, size_t size, size_t count, void *body)
{
    static_cast<QByteArray *>(body)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

void collectInto(CURL *handle, QByteArray *body)
{
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBlock);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, body);
}

} // namespace internet
