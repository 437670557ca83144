#pragma once
// The Internet session of the transfers: the agent name the servers see and
// how the proxy is chosen. Every FTP connection and download is made through
// one; it holds no network connection itself.

#include <QString>

typedef void CURL;

namespace internet {

// How a session reaches the Internet.
enum InternetAccessType : int { iatSystemProxy = 0, iatDirect = 1 };

class InternetSession {
public:
    InternetSession(const QString &agent, int accessType);
    InternetSession(const InternetSession &) = delete;
    InternetSession &operator=(const InternetSession &) = delete;

    // False when the transfer library could not be started.
    bool isOpen() const { return m_open; }
    const QString &agent() const { return m_agent; }
    int accessType() const { return m_accessType; }

    // Sets the agent, the proxy choice, the certificate checks and the
    // capture of the server's responses on a transfer handle. A listener
    // (a std::function<void(const QString &)>, set as CURLOPT_HEADERDATA)
    // hears every response line too.
    void applyTo(CURL *handle) const;

    // Further certificates to trust besides the system's (a PEM file); the
    // tests' own servers use it. Empty: the system's only.
    static void setTrustedCertificatesFile(const QString &path);
    static QString trustedCertificatesFile();

private:
    QString m_agent;
    QByteArray m_agentBytes;
    int m_accessType;
    bool m_open = false;
};

// The last response line a server sent to a transfer of this thread ("" when
// none yet). Commands are never kept, so a password never lands here.
QString lastInternetResponse();
void setLastInternetResponse(const QString &line);

// Makes the transfer handle append what it receives to `body`.
void collectInto(CURL *handle, QByteArray *body);

} // namespace internet
