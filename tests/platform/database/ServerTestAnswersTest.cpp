// The connection test's answers on a server of the test's own, reached over
// TCP with the password in the workstation's ~/.pgpass: a server that cannot
// be reached, one that wants the password (none in the file, or a wrong
// one), a missing database and success, each said in its own words, the
// driver's text on one line.

#include "database/DatabaseConnection.h"
#include "database/ServerDatabases.h"

#include "ServerWithRoleSuite.h"

#include <gtest/gtest.h>

using database::DatabaseConnection;
using database::ServerAnswer;

namespace {

class ServerTestAnswers : public testdb::ServerWithRoleSuite {
protected:
    static QString line(const QString &password) { return passwordLine(password); }
};

TEST_F(ServerTestAnswers, TellTheFourAnswersApart)
{
    const QString place = QStringLiteral("127.0.0.1:%1").arg(server().port());
    const QString passwordLine = QStringLiteral("127.0.0.1:%1:*:pgws_news:").arg(server().port());
    const struct Case {
        const char *name;
        QString settings;
        QString passwordFile; // the line of ~/.pgpass; "" for none
        ServerAnswer answer;
        QStringList said; // each in the text, in this order
    } cases[] = {
        {"nothing listens", QStringLiteral("host=127.0.0.1 port=1 user=pgws_news"), line(kPassword),
         ServerAnswer::Unreachable, {QStringLiteral("The PostgreSQL server 127.0.0.1:1 could not be reached: ")}},
        {"no password in the file", server().tcpConnectText(kRole), QString(), ServerAnswer::PasswordRefused,
         {place + QStringLiteral(" was reached, but it asks for the password of user 'pgws_news' and none was found"),
          QStringLiteral("~/.pgpass"), QStringLiteral("\n\n") + passwordLine}},
        {"a wrong password", server().tcpConnectText(kRole), line(QStringLiteral("not-it")),
         ServerAnswer::PasswordRefused,
         {place + QStringLiteral(" was reached, but it did not accept the password of user 'pgws_news'"),
          QStringLiteral("~/.pgpass"), QStringLiteral("\n\n") + passwordLine}},
        {"no such database", server().tcpConnectText(kRole) + QStringLiteral(" dbname=Kelvane"), line(kPassword),
         ServerAnswer::DatabaseMissing,
         {place + QStringLiteral(" was reached, but it has no database 'Kelvane'"),
          QStringLiteral("not the news database")}},
        {"connected", server().tcpConnectText(kRole), line(kPassword), ServerAnswer::Connected, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const testdb::WorkstationHome home(c.passwordFile);
        DatabaseConnection connection = DatabaseConnection::FromLocation(c.settings);
        EXPECT_EQ(connection.TestConnection(), c.answer == ServerAnswer::Connected);
        EXPECT_EQ(connection.LastAnswer(), c.answer);
        const QString text = connection.LastError();
        qsizetype at = 0;
        for (const QString &part : c.said) {
            const qsizetype found = text.indexOf(part, at);
            EXPECT_GE(found, at) << "missing: " << part.toStdString() << "\nin: " << text.toStdString();
            at = found < 0 ? at : found + part.size();
        }
        if (c.said.isEmpty())
            EXPECT_EQ(text, "");
        // The password is never named, and the driver's text has no runs of
        // blanks or line ends of its own.
        EXPECT_FALSE(text.contains(kPassword));
        const QString driverText = text.section(QStringLiteral("\n\n"), 0, 0);
        EXPECT_FALSE(driverText.contains(QStringLiteral("  "))) << text.toStdString();
        EXPECT_FALSE(driverText.contains(QLatin1Char('\n'))) << text.toStdString();
    }
}

TEST_F(ServerTestAnswers, TheCreateCommandMakesTheDatabaseCreateMakes)
{
    const testdb::WorkstationHome home(line(kPassword));
    const auto parameters = database::ServerParameters::parse(server().tcpConnectText(kRole));
    ASSERT_TRUE(parameters);
    EXPECT_EQ(database::ServerDatabases::CreateCommand(*parameters, QStringLiteral("Directory")),
              QStringLiteral("createdb -h 127.0.0.1 -p %1 -U pgws_news -E UTF8 -l C.UTF-8 -T template0 Directory")
                  .arg(server().port()));
    // A name or value a shell would split or expand is quoted.
    EXPECT_TRUE(database::ServerDatabases::CreateCommand(*parameters, QStringLiteral("News $HOME's"))
                    .endsWith(QStringLiteral(" 'News $HOME'\\''s'")));
    // An owner named is given as createdb's -O.
    EXPECT_TRUE(database::ServerDatabases::CreateCommand(*parameters, QStringLiteral("Directory"),
                                                         QStringLiteral("news owner"))
                    .endsWith(QStringLiteral(" -T template0 -O 'news owner' Directory")));

    QString error;
    ASSERT_TRUE(database::ServerDatabases::Create(*parameters, QStringLiteral("Made Here"), &error)) << error.toStdString();
    const auto names = database::ServerDatabases::List(*parameters, &error);
    ASSERT_TRUE(names) << error.toStdString();
    EXPECT_TRUE(names->contains(QStringLiteral("Made Here")));
    EXPECT_FALSE(names->contains(QStringLiteral("template0")));
    EXPECT_FALSE(database::ServerDatabases::Create(*parameters, QStringLiteral("Made Here"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << error.toStdString();
}

} // namespace
