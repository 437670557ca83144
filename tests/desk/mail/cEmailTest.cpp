// E-mail: messages sent to an SMTP server of the test's own on 127.0.0.1 in
// clear, with STARTTLS and with TLS from the start; logins only over TLS;
// the checks before a send and the guard of an unfinished send; messages
// kept in files and read back whole, old files included.

#include "SmtpListener.h"
#include "TestEnvironment.h"
#include "servers/TestCertificate.h"

#include "mail/MimeMessage.h"
#include "mail/cEmail.h"
#include "utility/UtilityObjects.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

using config::RegistryRoot;
using desk::cEmail;
using desk::EmailMessage;

namespace {

// The tests' certificate for 127.0.0.1 and localhost, trusted through the
// machine scope's file of further trusted certificates.
const testsupport::TestCertificate &certificate()
{
    return testsupport::TestCertificate::shared();
}

QString guard()
{
    return ql::registryUtility().ReadString(RegistryRoot::CurrentUser, desk::kEmailUtilsKey,
                                            desk::kSendingGuardValue, QStringLiteral("<none>"));
}

// Plants the mark that an unfinished send through this server would have left behind.
void setGuard(const QString &server)
{
    ql::registryUtility().WriteString(RegistryRoot::CurrentUser, desk::kEmailUtilsKey, desk::kSendingGuardValue,
                                      server);
}

class cEmailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshAnswerer();
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(certificate().ok()) << "openssl could not make the test certificate";
        ql::registryUtility().WriteString(RegistryRoot::LocalMachine, desk::kEmailUtilsKey,
                                          desk::kTrustedCertificatesValue, certificate().certificate());
        // The registry value outlives a single test, so a mark left by an earlier one would raise
        // a question here.
        ql::registryUtility().DeleteValue(RegistryRoot::CurrentUser, desk::kEmailUtilsKey,
                                          desk::kSendingGuardValue);
        EmailMessage &m = *email.Message();
        m.From = QStringLiteral("Newsdesk <news@radio.example>");
        m.To = QStringLiteral("Editor <editor@radio.example>");
        m.Cc = QStringLiteral("desk@radio.example");
        m.Bcc = QStringLiteral("archive@radio.example");
        m.Subject = QStringLiteral("Bulletin 14:00 – Şehir");
        m.TextBody = QStringLiteral("Council approves the bypass.\n");
        // The length is given explicitly because the data starts with a zero byte, which would
        // otherwise end the string at once.
        m.Attachments.append({QStringLiteral("rundown.bin"), QStringLiteral("application/octet-stream"),
                              QByteArray("\x00\x01\xff rundown\r\n", 12)});
    }

    // The server runs as long as the returned pointer is held. The port is checked with EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<SmtpListener> listen(const QString &mode, const QString &login = {})
    {
        auto listener = std::make_unique<SmtpListener>(mode, certificate().certificate(), certificate().key(), login);
        EXPECT_GT(listener->port(), 0) << "the SMTP listener did not start";
        return listener;
    }

    cEmail email;
};

} // namespace

TEST_F(cEmailTest, SendsInClearWithStartTlsAndWithTlsFromTheStart)
{
    struct Case {
        const char *mode;
        const char *scheme;
        bool tls;
    } cases[] = {{"plain", "", false}, {"starttls", "", true}, {"tls", "smtps://", true}};
    for (const Case &c : cases) {
        // Each case gets a new server with an empty record, so exactly one message is expected
        // every time.
        auto listener = listen(QString::fromLatin1(c.mode));
        email.MailServer = QString::fromLatin1(c.scheme) + listener->server();
        email.Password = QStringLiteral("unused without a user name");
        // A successful send must leave the caller's text alone.
        QString reason = QStringLiteral("unchanged");
        ASSERT_TRUE(email.SendEmail(reason, false)) << c.mode << ": " << reason.toStdString();
        EXPECT_EQ(reason, "unchanged");
        EXPECT_EQ(guard(), "<none>") << "the guard is gone after the send";
        EXPECT_TRUE(listener->logins().isEmpty()) << c.mode << ": no login without a user name";

        const QList<ReceivedMessage> received = listener->messages();
        ASSERT_EQ(received.size(), 1) << c.mode;
        EXPECT_EQ(received[0].tls, c.tls) << c.mode;
        EXPECT_EQ(received[0].mailFrom, "news@radio.example");
        // The envelope lists To, Cc and Bcc in that order, as bare addresses without the display
        // names.
        EXPECT_EQ(received[0].recipients,
                  (QStringList{"editor@radio.example", "desk@radio.example", "archive@radio.example"}));
        EXPECT_FALSE(received[0].content.contains("archive@radio.example")) << "Bcc stays out of the headers";
        EmailMessage sent;
        ASSERT_TRUE(desk::FromMime(received[0].content, &sent));
        EXPECT_EQ(sent.Subject, email.Message()->Subject);
        EXPECT_EQ(sent.To, "Editor <editor@radio.example>");
        EXPECT_EQ(sent.TextBody, "Council approves the bypass.\r\n") << "lines travel ended by CR LF";
        ASSERT_EQ(sent.Attachments.size(), 1);
        EXPECT_EQ(sent.Attachments[0], email.Message()->Attachments[0]);
    }
}

TEST_F(cEmailTest, LoginTravelsOnlyOverTls)
{
    auto secure = listen(QStringLiteral("starttls"), QStringLiteral("newsdesk:s3cret"));
    email.MailServer = QStringLiteral("localhost:%1").arg(secure->port());
    email.UserName = QStringLiteral("newsdesk");
    email.Password = QStringLiteral("s3cret");
    QString reason;
    ASSERT_TRUE(email.SendEmail(reason, true)) << reason.toStdString();
    ASSERT_EQ(secure->logins().size(), 1);
    EXPECT_TRUE(secure->logins()[0].tls);
    EXPECT_EQ(secure->messages().size(), 1);

    email.Password = QStringLiteral("wrong");
    EXPECT_FALSE(email.SendEmail(reason, true));
    EXPECT_TRUE(reason.contains(QStringLiteral("refused the login of 'newsdesk'"))) << reason.toStdString();
    // The count is still 1, so nothing was delivered after the refused login.
    EXPECT_EQ(secure->messages().size(), 1);
    // A send that ends in a refusal is still a finished one, so its mark is removed.
    EXPECT_EQ(guard(), "<none>");

    // This server would accept the login, so the refusal below comes from the sending side, before
    // the password is put on an open connection.
    auto clear = listen(QStringLiteral("plain"), QStringLiteral("newsdesk:s3cret"));
    email.MailServer = clear->server();
    email.Password = QStringLiteral("s3cret");
    EXPECT_FALSE(email.SendEmail(reason, true));
    EXPECT_EQ(reason, QStringLiteral("The mail server '%1' offers no encrypted connection, so the login was not sent.")
                          .arg(email.MailServer));
    EXPECT_TRUE(clear->logins().isEmpty()) << "the password never left";
    EXPECT_TRUE(clear->messages().isEmpty());
}

TEST_F(cEmailTest, ServerThatNeverAnswersEndsWithinTheTimeOut)
{
    // The system completes the connection for a listening socket even though the test never
    // accepts it. The send therefore connects and then waits for a greeting that does not come.
    QTcpServer silent; // takes connections into its queue and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    email.MailServer = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    email.SendTimeout = 2;
    QElapsedTimer clock;
    clock.start();
    QString reason;
    EXPECT_FALSE(email.SendEmail(reason, true));
    // In milliseconds: twice the time-out of 2 seconds, which leaves room for a slow machine while
    // still catching a send that hangs.
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(reason.contains("did not answer within 2 seconds")) << reason.toStdString();
    EXPECT_EQ(guard(), "<none>");
}

TEST_F(cEmailTest, MessagesAreCheckedBeforeAnythingIsSent)
{
    auto listener = listen(QStringLiteral("plain"));
    // Each case starts from this copy, so it differs from a sendable message in one respect only.
    const EmailMessage complete = *email.Message();
    // In the case without a recipient, To holds only blanks while Cc and Bcc are still filled, so
    // those two do not replace To. In the case with nothing to say the attachment remains, which
    // is not enough on its own.
    struct Case {
        const char *what;
        QString server;
        std::function<void(EmailMessage &)> change;
        const char *reason;
    } cases[] = {
        {"no server", QString(), [](EmailMessage &) {}, "Mail Server not configured."},
        {"no sender", listener->server(), [](EmailMessage &m) { m.From.clear(); }, "Email not configured correctly."},
        {"no recipient", listener->server(), [](EmailMessage &m) { m.To = QStringLiteral("  "); },
         "Email not configured correctly."},
        {"nothing to say", listener->server(),
         [](EmailMessage &m) {
             m.Subject.clear();
             m.TextBody.clear();
             m.HTMLBody.clear();
         },
         "Email not configured correctly."},
        {"a server that is no host", QStringLiteral("mail.example.org/../x"), [](EmailMessage &) {},
         "The mail server 'mail.example.org/../x' is not a host name with an optional port."},
    };
    for (const Case &c : cases) {
        *email.Message() = complete;
        c.change(*email.Message());
        email.MailServer = c.server;
        QString reason;
        EXPECT_FALSE(email.SendEmail(reason, true)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    EXPECT_TRUE(listener->messages().isEmpty());

    *email.Message() = EmailMessage();
    // A sender, a recipient and a subject are enough; the bodies and attachments may all be empty.
    email.Message()->From = QStringLiteral("news@radio.example");
    email.Message()->To = QStringLiteral("editor@radio.example");
    email.Message()->Subject = QStringLiteral("Only a subject");
    email.MailServer = listener->server();
    QString reason;
    EXPECT_TRUE(email.SendEmail(reason, true)) << reason.toStdString();
    // The refused cases above delivered nothing, so this is the server's first message.
    EXPECT_EQ(listener->messages().size(), 1);
}

TEST_F(cEmailTest, UnfinishedSendThroughTheSameServerAsksFirst)
{
    auto listener = listen(QStringLiteral("plain"));
    // The address is in capitals while the mark is in small letters, so the question below appears
    // only if the two are compared without regard to case.
    email.MailServer = QStringLiteral("LOCALHOST:%1").arg(listener->port());
    const QString previous = QStringLiteral("localhost:%1").arg(listener->port());

    setGuard(previous);
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    // The reply is queued before the send, because the question is asked in the middle of
    // SendEmail.
    answerer.answer(services::vbNo);
    QString reason;
    EXPECT_FALSE(email.SendEmail(reason, false));
    ASSERT_EQ(answerer.shown(QStringLiteral("msgbox")).size(), 1);
    const services::ShownInteraction question = answerer.shown().first();
    EXPECT_EQ(question.prompt, QStringLiteral("The last time an email was being sent via the mail server '") +
                                   email.MailServer +
                                   QStringLiteral("', it was not successfully sent.\n\nAre you sure you want to try "
                                                  "and use this server again?"));
    // The second button, No, is the default, so pressing Enter does not retry the server.
    EXPECT_EQ(question.style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    EXPECT_EQ(reason, QStringLiteral("User decided not to use the previously failed mail server '") +
                          email.MailServer + QStringLiteral("'"));
    EXPECT_TRUE(listener->messages().isEmpty());
    EXPECT_EQ(guard(), previous) << "nothing was tried, so the mark stays";

    // Clears the recorded questions as well, so the count of 1 below belongs to this send alone.
    answerer.clear();
    answerer.answer(services::vbYes);
    EXPECT_TRUE(email.SendEmail(reason, false)) << reason.toStdString();
    EXPECT_EQ(answerer.shown().size(), 1);
    EXPECT_EQ(guard(), "<none>");

    struct Case {
        const char *what;
        QString guardServer;
        bool silent;
    } quiet[] = {{"silent mode", previous, true}, {"another server's mark", QStringLiteral("smtp.elsewhere"), false}};
    for (const Case &c : quiet) {
        // Set again for each case, since the send before it removed the mark.
        setGuard(c.guardServer);
        answerer.clear();
        EXPECT_TRUE(email.SendEmail(reason, c.silent)) << c.what;
        EXPECT_TRUE(answerer.shown().isEmpty()) << c.what;
        // A finished send removes the mark even when it named another server.
        EXPECT_EQ(guard(), "<none>") << c.what;
    }
    // One message from the Yes answer and two from the quiet cases; the No answer sent none.
    EXPECT_EQ(listener->messages().size(), 3);
}

TEST_F(cEmailTest, SavedMessageLoadsBackWholeAndAMissingFileKeepsTheMessage)
{
    QTemporaryDir folder;
    EmailMessage &m = *email.Message();
    m.HTMLBody = QStringLiteral("<p>Council approves the <b>bypass</b> – €12m, İstanbul, 東京</p>");
    m.TextBody = QStringLiteral("Council approves the bypass – €12m, İstanbul, 東京\nSecond line\n");
    const QString path = folder.filePath(QStringLiteral("outbox/today/bulletin.eml"));
    ASSERT_TRUE(email.SaveToFile(path)) << "the missing folders are made";

    cEmail other;
    // Holding the old pointer shows that loading puts a new message in place instead of
    // overwriting the one others may hold.
    const std::shared_ptr<EmailMessage> before = other.Message();
    ASSERT_TRUE(other.LoadFromFile(path));
    EXPECT_NE(other.Message(), before) << "a holder of the old message keeps the old one";
    EXPECT_EQ(*other.Message(), m);

    // m refers to the message inside email, so this change is what the next save writes over the
    // existing file.
    m.Subject = QStringLiteral("Replaced");
    ASSERT_TRUE(email.SaveToFile(path));
    ASSERT_TRUE(other.LoadFromFile(path));
    EXPECT_EQ(other.Message()->Subject, "Replaced");

    const std::shared_ptr<EmailMessage> kept = other.Message();
    EXPECT_FALSE(other.LoadFromFile(folder.filePath(QStringLiteral("missing.eml"))));
    QFile empty(folder.filePath(QStringLiteral("empty.eml")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(other.LoadFromFile(empty.fileName()));
    // The same pointer is expected after both the missing and the empty file: a failed load must
    // not touch the current message.
    EXPECT_EQ(other.Message(), kept);
    EXPECT_EQ(other.Message()->Subject, "Replaced");

    // A plain file stands where the save would need a folder, so creating that folder must fail.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(email.SaveToFile(folder.filePath(QStringLiteral("blocker/bulletin.eml"))))
        << "a folder that cannot be made";
}

TEST_F(cEmailTest, OldSavedMessagesInTheTurkishCodePageStillLoad)
{
    // The literals below are split after a hex escape where needed, because an escape takes in all
    // the hex digits that follow: "\xdeehir" would swallow both letters e.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.eml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8-bit text without a character set, and a part that declares its own.
    file.write("From: news@radio.example\r\nTo: editor@radio.example\r\nSubject: \xde" "ehir meclisi\r\n"
               "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
               "--b\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
               "\xde" "ehir meclisi \xe7" "ar\xfe" "amba toplan\xfd" "yor\r\n"
               "--b\r\nContent-Type: text/html; charset=\"iso-8859-9\"\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
               "<p>\xde" "ehir</p>\r\n--b--\r\n");
    file.close();
    ASSERT_TRUE(email.LoadFromFile(path));
    EXPECT_EQ(email.Message()->Subject, QStringLiteral("Şehir meclisi"));
    // In the Turkish code page 0xDE is Ş, 0xE7 is ç, 0xFE is ş and 0xFD is ı. The line break
    // before a boundary belongs to the boundary, so the text ends without one.
    EXPECT_EQ(email.Message()->TextBody, QStringLiteral("Şehir meclisi çarşamba toplanıyor"));
    EXPECT_EQ(email.Message()->HTMLBody, QStringLiteral("<p>Şehir</p>"));
    // The two alternative parts become the text and HTML bodies and must not turn up as
    // attachments too.
    EXPECT_TRUE(email.Message()->Attachments.isEmpty());
}
