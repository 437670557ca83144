// The connection test reads a server that speaks German or Russian as it
// reads one that speaks English: each answer is told by the server's code,
// never by its words. Each language gets a throw-away server of its own
// whose lc_messages is that language (the locale made in the server's
// folder when this system lacks it).

#include "database/DatabaseConnection.h"
#include "database/ServerCheck.h"
#include "database/ServerDatabases.h"

#include "ThrowAwayServer.h"

#include <gtest/gtest.h>

#include <memory>

using database::ServerAnswer;

namespace {

const QString kRole = QStringLiteral("pgws_lang");
const QString kPassword = QStringLiteral("Ostwind-Turm-4");

struct Language {
    const char *locale;
    // What the server says for a missing table, in its language, to make
    // sure it really speaks it.
    const char *missingTable;
};

class ServerAnswersInLanguages : public ::testing::TestWithParam<Language> {};

TEST_P(ServerAnswersInLanguages, TellTheAnswersApartByCode)
{
    testdb::ThrowAwayServer server;
    server.setMessageLocale(QString::fromLatin1(GetParam().locale));
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    ASSERT_TRUE(server.addRole(kRole, kPassword, false, &error)) << error.toStdString();
    ASSERT_TRUE(server.createDatabase(QStringLiteral("Closed"), &error)) << error.toStdString();
    {
        const auto admin = server.superuser(QStringLiteral("Closed"), &error);
        ASSERT_TRUE(admin) << error.toStdString();
        ASSERT_TRUE(admin->exec(QStringLiteral("REVOKE CONNECT ON DATABASE \"Closed\" FROM PUBLIC")));
        EXPECT_FALSE(admin->exec(QStringLiteral("SELECT * FROM no_such_table")));
        EXPECT_TRUE(admin->lastEngineError().contains(QString::fromUtf8(GetParam().missingTable)))
            << "the server does not speak " << GetParam().locale << ": " << admin->lastEngineError().toStdString();
    }

    const QString passwordLine = QStringLiteral("127.0.0.1:%1:*:%2:").arg(server.port()).arg(kRole);
    const struct Case {
        const char *name;
        QString database;
        QString passwordFile;
        ServerAnswer answer;
        bool noPassword;
        QString code;
        QString said; // in the program's words
    } cases[] = {
        {"connected", QStringLiteral("postgres"), passwordLine + kPassword, ServerAnswer::Connected, false, {}, {}},
        {"no password in the file", QStringLiteral("postgres"), QString(), ServerAnswer::PasswordRefused, true, {},
         QStringLiteral("asks for the password of user 'pgws_lang' and none was found")},
        {"a wrong password", QStringLiteral("postgres"), passwordLine + QStringLiteral("not-it"),
         ServerAnswer::PasswordRefused, false, QStringLiteral("28P01"),
         QStringLiteral("did not accept the password of user 'pgws_lang'")},
        {"no such database", QStringLiteral("Kelvane"), passwordLine + kPassword, ServerAnswer::DatabaseMissing,
         false, QStringLiteral("3D000"), QStringLiteral("has no database 'Kelvane'")},
        {"no right to connect", QStringLiteral("Closed"), passwordLine + kPassword, ServerAnswer::Refused, false,
         QStringLiteral("42501"), QStringLiteral("user 'pgws_lang' may not connect to database 'Closed'")},
    };
    const auto parameters = database::ServerParameters::parse(server.tcpConnectText(kRole));
    ASSERT_TRUE(parameters);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const testdb::WorkstationHome home(c.passwordFile);
        const database::ServerCheck check = database::CheckServer(*parameters, c.database, 10);
        EXPECT_EQ(check.answer, c.answer) << check.reason.toStdString();
        EXPECT_EQ(check.sqlState, c.code) << check.reason.toStdString();
        if (c.answer == ServerAnswer::PasswordRefused)
            EXPECT_EQ(check.noPassword, c.noPassword);
        const QString text = database::ServerCheckText(*parameters, c.database, check);
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
    }

    // Nothing listens: no code, and the program's own sentence.
    const auto nowhere = database::ServerParameters::parse(QStringLiteral("host=127.0.0.1 port=1 user=pgws_lang"));
    ASSERT_TRUE(nowhere);
    const database::ServerCheck unreachable = database::CheckServer(*nowhere, QStringLiteral("postgres"), 5);
    EXPECT_EQ(unreachable.answer, ServerAnswer::Unreachable);
    EXPECT_TRUE(database::ServerCheckText(*nowhere, QStringLiteral("postgres"), unreachable)
                    .startsWith(QStringLiteral("The PostgreSQL server 127.0.0.1:1 could not be reached")));

    // A role without the right to create databases is told in the
    // program's words, with the server's code.
    const testdb::WorkstationHome home(passwordLine + kPassword);
    QString code;
    EXPECT_FALSE(database::ServerDatabases::Create(*parameters, QStringLiteral("Directory"), &error, {}, &code));
    EXPECT_EQ(code, QStringLiteral("42501"));
    EXPECT_EQ(error, QStringLiteral("user 'pgws_lang' may not create databases on the PostgreSQL server 127.0.0.1:%1.")
                         .arg(server.port()));
}

INSTANTIATE_TEST_SUITE_P(Languages, ServerAnswersInLanguages,
                         ::testing::Values(Language{"de_DE.UTF-8", "existiert nicht"},
                                           Language{"ru_RU.UTF-8", "не существует"}),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return std::string(info.param.locale).substr(0, 2);
                         });

} // namespace
