// The transfer class: URL encoders and decoders, FTP uploads to a server of
// the test's own (plain and TLS, active and passive, with a temporary name,
// cancelled, refused), HTTP downloads whole, missing and cut short, the ping.

#include "ftp/FtpTestServer.h"
#include "servers/LocalServer.h"
#include "servers/TestCertificate.h"

#include "newscore/publisher/FtpConnection.h"
#include "internet/InternetSession.h"
#include "newscore/publisher/cWinINET.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using newscore::cWinINET;
using newscore::FtpConnection;
using internet::InternetSession;
using testsupport::FtpTestServer;

namespace {

QByteArray bytesOf(int length, char seed)
{
    QByteArray result;
    for (int i = 0; i < length; ++i)
        result += char((i * 7 + seed) % 256);
    return result;
}

class cWinINETTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::TestCertificate::shared().ok()) << "openssl could not make the test certificate";
        InternetSession::setTrustedCertificatesFile(testsupport::TestCertificate::shared().certificate());
    }
    void TearDown() override { InternetSession::setTrustedCertificatesFile(QString()); }

    QString localFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // A destination with the server's port, user and password.
    int32_t upload(const FtpTestServer &server, const QString &local, const QString &remote, bool useTempName,
                   bool passive = true, const QString &password = FtpTestServer::kPassword)
    {
        return wininet.UploadFile(local, server.address() + QLatin1Char('/') + remote, FtpTestServer::kUser, password,
                                  nullptr, nullptr, useTempName, passive);
    }

    QTemporaryDir m_folder;
    cWinINET wininet;
};

} // namespace

TEST_F(cWinINETTest, EncodesAndDecodesUrls)
{
    struct Case {
        const char *what;
        std::function<QString()> call;
        QString expected;
    };
    const QString accented = QStringLiteral("Café Zoë");
    const Case cases[] = {
        {"URLEncode2 of a b&c", [] { return cWinINET::URLEncode2(QStringLiteral("a b&c")); }, QStringLiteral("a+b%26c")},
        {"URLEncode2 of the empty text", [] { return cWinINET::URLEncode2(QString()); }, QString()},
        {"URLEncode2 of accented letters", [&] { return cWinINET::URLEncode2(accented); },
         QStringLiteral("Caf%C3%A9+Zo%C3%AB")},
        {"URLEncodeB2 of a1", [] { return cWinINET::URLEncodeB2("a1"); }, QStringLiteral("a%31")},
        {"URLEncodeB2 of UTF-8 bytes", [&] { return cWinINET::URLEncodeB2(accented.toUtf8()); },
         QStringLiteral("Caf%C3%A9+Zo%C3%AB")},
        {"URLEncode with plus", [] { return cWinINET::URLEncode(QStringLiteral("a b/c?d"), true); },
         QStringLiteral("a+b%2Fc%3Fd")},
        {"URLEncode keeps a space", [] { return cWinINET::URLEncode(QStringLiteral("a b"), false); },
         QStringLiteral("a b")},
        {"URLEncode keeps letters of a file name", [&] { return cWinINET::URLEncode(accented, false); }, accented},
        {"URLDecode2 of a%41b+c", [] { return cWinINET::URLDecode2(QStringLiteral("a%41b+c")); },
         QStringLiteral("aAb c")},
        {"URLDecode2 keeps an invalid pair", [] { return cWinINET::URLDecode2(QStringLiteral("%zz1")); },
         QStringLiteral("%zz1")},
        {"URLDecode2 keeps a short end", [] { return cWinINET::URLDecode2(QStringLiteral("a%4")); },
         QStringLiteral("a%4")},
        {"URLDecode2 of accented letters", [&] { return cWinINET::URLDecode2(cWinINET::URLEncode2(accented)); },
         accented},
        {"URLDecode2 of a lone Latin-1 byte", [] { return cWinINET::URLDecode2(QStringLiteral("caf%E9")); },
         QStringLiteral("café")},
        {"URLDecodeB2 of a%41+", [] { return QString::fromUtf8(cWinINET::URLDecodeB2(QStringLiteral("a%41+"))); },
         QStringLiteral("aA ")},
        {"URLDecodeB2 of accented letters",
         [&] { return QString::fromUtf8(cWinINET::URLDecodeB2(cWinINET::URLEncodeB2(accented.toUtf8()))); }, accented},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;

    bool ok = true;
    EXPECT_TRUE(cWinINET::URLDecodeB2(QStringLiteral("a%zz"), &ok).isEmpty());
    EXPECT_FALSE(ok) << "an invalid pair fails URLDecodeB2";
}

TEST_F(cWinINETTest, DescribesResultCodes)
{
    EXPECT_EQ(cWinINET::GetUploadResultDescription(0), QStringLiteral("Upload Successful"));
    EXPECT_EQ(cWinINET::GetUploadResultDescription(2), QStringLiteral("Unable to connect to server"));
    EXPECT_EQ(cWinINET::GetUploadResultDescription(5), QStringLiteral("The user cancelled the operation"));
    EXPECT_EQ(cWinINET::GetUploadResultDescription(6), QString());
    EXPECT_EQ(cWinINET::GetUploadResultDescription(-1), QString());
}

TEST_F(cWinINETTest, UploadsInPlainAndTlsActiveAndPassive)
{
    const QByteArray content = bytesOf(5000, 3);
    const QString local = localFile(QStringLiteral("page.htm"), content);
    for (const bool tls : {false, true}) {
        const FtpTestServer server(tls);
        ASSERT_GT(server.port(), 0) << "the FTP server did not start";
        server.write(QStringLiteral("www/.keep"), "");
        for (const bool passive : {false, true}) {
            const QString remote = QStringLiteral("www/page-%1.htm").arg(passive ? "passive" : "active");
            EXPECT_EQ(upload(server, local, remote, false, passive), 0)
                << (tls ? "TLS " : "plain ") << (passive ? "passive" : "active") << ": "
                << wininet.GetLastInternetResponse().toStdString();
            EXPECT_EQ(server.read(remote), content);
            // The data connection of the mode asked for (over TLS, libcurl
            // before 8.0 can only make passive ones).
            const QStringList commands = server.commands();
            const QString mode = commands.filter(QRegularExpression(QStringLiteral("^(EPRT|PORT|EPSV|PASV)"))).last();
            const bool active = mode.startsWith(QStringLiteral("EPRT")) || mode.startsWith(QStringLiteral("PORT"));
            if (!tls || passive)
                EXPECT_EQ(active, !passive) << mode.toStdString();
        }
    }
}

TEST_F(cWinINETTest, TemporaryNameReplacesAnExistingFileAndLeavesNoOldCopy)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    server.write(QStringLiteral("www/news/a.htm"), "old page");
    const QByteArray content = bytesOf(2048 * 3 + 5, 1);
    int events = 0;
    QObject::connect(&wininet, &cWinINET::UploadProgress, [&](int16_t, bool &) { ++events; });
    EXPECT_EQ(upload(server, localFile(QStringLiteral("a.htm"), content), QStringLiteral("www/news/a.htm"), true), 0);
    EXPECT_EQ(server.read(QStringLiteral("www/news/a.htm")), content);
    EXPECT_EQ(server.files(), QStringList{QStringLiteral("www/news/a.htm")});
    EXPECT_EQ(events, 4) << "one progress event per block of 2048 bytes";
}

TEST_F(cWinINETTest, UploadThroughAConnectionOfTheCaller)
{
    const FtpTestServer server(true);
    ASSERT_GT(server.port(), 0);
    InternetSession session(QStringLiteral("test agent"), internet::iatDirect);
    FtpConnection connection(session, QStringLiteral("127.0.0.1"), server.port(), FtpTestServer::kUser,
                             FtpTestServer::kPassword, true);
    ASSERT_TRUE(connection.open());
    bool passive = true;
    const QString local = localFile(QStringLiteral("b.txt"), "first");
    EXPECT_EQ(wininet.UploadFile(local, QStringLiteral("b.txt"), {}, {}, &session, &connection, false, passive), 0);
    EXPECT_EQ(wininet.UploadFile(local, QStringLiteral("c.txt"), {}, {}, &session, &connection, true, passive), 0);
    EXPECT_TRUE(connection.isOpen()) << "the caller's connection stays open";
    EXPECT_TRUE(connection.exists(QStringLiteral("c.txt")));
    EXPECT_FALSE(connection.exists(QStringLiteral("c.tx")));
    EXPECT_EQ(server.files(), (QStringList{QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
}

TEST_F(cWinINETTest, CancelAtTheFirstProgressLeavesNoRemoteFile)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    QObject::connect(&wininet, &cWinINET::UploadProgress, [](int16_t, bool &cancel) { cancel = true; });
    EXPECT_EQ(upload(server, localFile(QStringLiteral("a.htm"), bytesOf(10000, 2)), QStringLiteral("a.htm"), false),
              5);
    EXPECT_EQ(upload(server, localFile(QStringLiteral("b.htm"), bytesOf(10000, 2)), QStringLiteral("b.htm"), true),
              5);
    EXPECT_TRUE(server.files().isEmpty()) << server.files().join(QLatin1Char(' ')).toStdString();
}

TEST_F(cWinINETTest, EmptyOrMissingLocalFileTouchesNothingOnTheServer)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    server.write(QStringLiteral("a.htm"), "published");
    EXPECT_EQ(upload(server, localFile(QStringLiteral("empty.htm"), QByteArray()), QStringLiteral("a.htm"), false), 4);
    EXPECT_EQ(upload(server, m_folder.filePath(QStringLiteral("missing.htm")), QStringLiteral("a.htm"), true), 4);
    EXPECT_EQ(server.read(QStringLiteral("a.htm")), QByteArray("published"));
    EXPECT_EQ(server.files(), QStringList{QStringLiteral("a.htm")});
}

TEST_F(cWinINETTest, RefusedLoginGivesTwo)
{
    const FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(upload(server, localFile(QStringLiteral("a.htm"), "x"), QStringLiteral("a.htm"), false, true,
                     QStringLiteral("wrong")),
              2);
    EXPECT_TRUE(wininet.GetLastInternetResponse().startsWith(QStringLiteral("530")))
        << wininet.GetLastInternetResponse().toStdString();
    EXPECT_FALSE(wininet.GetLastInternetResponse().contains(QStringLiteral("wrong")));
}

TEST_F(cWinINETTest, DownloadsWholeFilesOnly)
{
    testsupport::LocalServer http(testsupport::LocalServer::supportFolder() + QStringLiteral("/http/http_server.py"),
                                  {});
    ASSERT_GT(http.port(), 0) << "the HTTP server did not start";
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(http.port());
    InternetSession session(QStringLiteral("test agent"), internet::iatDirect);
    bool yield = true;
    const QString target = m_folder.filePath(QStringLiteral("download.bin"));

    EXPECT_EQ(wininet.DownloadFile(base + QStringLiteral("file/5000"), target, nullptr, {}, {}, &session, nullptr,
                                   yield),
              0);
    QFile whole(target);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray got = whole.readAll();
    ASSERT_EQ(got.size(), 5000);
    EXPECT_EQ(uchar(got[4999]), 4999 % 256);
    whole.remove();

    EXPECT_EQ(wininet.DownloadFile(base + QStringLiteral("missing"), target, nullptr, {}, {}, &session, nullptr, yield),
              4);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(wininet.DownloadFile(base + QStringLiteral("cut/50000"), target, nullptr, {}, {}, &session, nullptr,
                                   yield),
              4);
    EXPECT_FALSE(QFile::exists(target)) << "a download cut short leaves no file";
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(cWinINETTest, PingsTheLoopbackAndNotAnUnknownName)
{
    QString unknown = QStringLiteral("host.invalid");
    EXPECT_EQ(wininet.PingComputer(unknown), -255);
    QString loopback = QStringLiteral("127.0.0.1");
    const int32_t result = wininet.PingComputer(loopback);
    if (result == -1)
        GTEST_SKIP() << "the kernel refuses both the ICMP datagram socket and the raw socket to this process";
    EXPECT_GE(result, 0);
}
