#pragma once
// A self-signed certificate for 127.0.0.1 and localhost, made with openssl
// once per test program, for the tests' own TLS servers. Clients are told to
// trust it; their checks stay on. It lives in the program's own folder, so
// the test that first asks for it may do so inside a temporary folder of its
// own.

#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

class TestCertificate {
public:
    QString certificate() const { return m_folder.filePath(QStringLiteral("server.pem")); }
    QString key() const { return m_folder.filePath(QStringLiteral("server.key")); }
    bool ok() const { return m_ok; }

    static const TestCertificate &shared()
    {
        static TestCertificate made;
        return made;
    }

private:
    TestCertificate() : m_folder(programFolder() + QStringLiteral("/certificate-XXXXXX"))
    {
        QProcess openssl;
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                       "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", key(), "-out",
                       certificate()});
        m_ok = openssl.waitForFinished(60000) && openssl.exitCode() == 0 && QFile::exists(certificate());
    }

    QTemporaryDir m_folder;
    bool m_ok = false;
};

} // namespace testsupport
