// The texts a person copies: a shell word comes back to the shell as the
// very value, and a password file line keeps every value in its own field
// on one line, whatever the value holds.

#include "database/PersonCommandText.h"
#include "database/ServerCheck.h"
#include "database/ServerDatabases.h"

#include <QProcess>
#include <gtest/gtest.h>

using database::PasswordFileEntry;
using database::ShellWord;

namespace {

TEST(PersonCommandText, AShellWordIsTheValueToTheShell)
{
    const struct Case {
        const char *name;
        QString value;
        QString word; // "" where it is refused
    } cases[] = {
        {"plain", QStringLiteral("news-db.local"), QStringLiteral("news-db.local")},
        {"a blank", QStringLiteral("News Room"), QStringLiteral("'News Room'")},
        {"a quote", QStringLiteral("O'Brien"), QStringLiteral("'O'\\''Brien'")},
        {"a placeholder", QStringLiteral("%1"), QStringLiteral("%1")},
        {"a dollar", QStringLiteral("$HOME"), QStringLiteral("'$HOME'")},
        {"a backslash", QStringLiteral("a\\b"), QStringLiteral("'a\\b'")},
        {"a colon", QStringLiteral("a:b"), QStringLiteral("a:b")},
        {"empty", QString(), QStringLiteral("''")},
        {"a final line feed", QStringLiteral("news\n"), QString()},
        {"a line feed inside", QStringLiteral("news\nrm -rf ~"), QString()},
        {"a carriage return", QStringLiteral("news\r"), QString()},
        {"a tab", QStringLiteral("a\tb"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<QString> word = ShellWord(c.value, QStringLiteral("user name"), &error);
        if (c.word.isEmpty()) {
            EXPECT_FALSE(word);
            EXPECT_TRUE(error.startsWith(QStringLiteral("The user name holds a control character"))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(word);
        EXPECT_EQ(*word, c.word);
        // The shell itself gives the value back.
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + *word});
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), c.value);
    }
}

TEST(PersonCommandText, APasswordFileLineKeepsEachValueInItsField)
{
    const struct Case {
        const char *name;
        QStringList fields;
        QString line;   // "" where it is refused
        QString field;  // named in the refusal
    } cases[] = {
        {"plain", {"newsdb", "5432", "*", "news", ""}, QStringLiteral("newsdb:5432:*:news:"), {}},
        {"a placeholder", {"%1", "5432", "*", "%2", ""}, QStringLiteral("%1:5432:*:%2:"), {}},
        {"a colon", {"fe80::1", "5432", "*", "a:b", ""}, QStringLiteral("fe80\\:\\:1:5432:*:a\\:b:"), {}},
        {"a backslash", {"newsdb", "5432", "*", "dom\\news", ""}, QStringLiteral("newsdb:5432:*:dom\\\\news:"), {}},
        {"a quote and a blank", {"newsdb", "5432", "*", "O'Brien X", ""}, QStringLiteral("newsdb:5432:*:O'Brien X:"),
         {}},
        {"a line feed", {"newsdb", "5432", "*", "news\nevil", ""}, QString(), QStringLiteral("user")},
        {"a carriage return", {"newsdb\r", "5432", "*", "news", ""}, QString(), QStringLiteral("host")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<QString> line = PasswordFileEntry(c.fields, &error);
        if (c.line.isEmpty()) {
            EXPECT_FALSE(line);
            EXPECT_EQ(error, QStringLiteral("The %1 holds a line break, so it cannot be written in the password file.")
                                 .arg(c.field));
            continue;
        }
        ASSERT_TRUE(line);
        EXPECT_EQ(*line, c.line);
    }
}

TEST(PersonCommandText, TheCreateCommandAndPasswordLineOfSettingsUseThem)
{
    database::ServerParameters server;
    server.host = QStringLiteral("%1host");
    server.port = 5433;
    server.user = QStringLiteral("ed %2");
    EXPECT_EQ(database::PasswordFileLine(server), QStringLiteral("%1host:5433:*:ed %2:"));
    EXPECT_EQ(database::ServerDatabases::CreateCommand(server, QStringLiteral("-News")),
              QStringLiteral("createdb -h %1host -p 5433 -U 'ed %2' -E UTF8 -l C.UTF-8 -T template0 -- -News"));
    server.user = QStringLiteral("ed\n");
    QString error;
    EXPECT_EQ(database::ServerDatabases::CreateCommand(server, QStringLiteral("News"), {}, &error), QString());
    EXPECT_TRUE(error.contains(QStringLiteral("user name"))) << error.toStdString();
    EXPECT_FALSE(database::PasswordFileLine(server, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("user"))) << error.toStdString();
}

} // namespace
