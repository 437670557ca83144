// Reading a server's connection settings: each value on its own, no password.

#include "database/ServerParameters.h"

#include <gtest/gtest.h>

using database::ServerParameters;

// Parses a server's key=value connection text into fields and options, then writes it out and
// parses it again to show nothing but the database name is lost. A table of unusable texts
// follows: each must yield no parameters and an error that holds the expected words.
TEST(ServerParametersTest, ReadsKeysQuotingAndSeparators)
{
    QString error;
    const auto server = ServerParameters::parse(
        QStringLiteral("host=/var/run/postgresql  port = 5433;user='news desk' application_name='it\\'s' "
                       "sslmode=require dbname=postgres"),
        &error);
    ASSERT_TRUE(server) << error.toStdString();
    EXPECT_EQ(server->host, "/var/run/postgresql");
    EXPECT_EQ(server->port, 5433);
    EXPECT_EQ(server->user, "news desk");
    EXPECT_EQ(server->databaseName, "postgres");
    // Of the six settings, host, port, user and dbname have fields of their own; application_name
    // and sslmode stay in options, in the order they were written.
    ASSERT_EQ(server->options.size(), 2);
    EXPECT_EQ(server->options[0].second, "it's");

    // Written out again (without the database name) it reads back the same.
    const auto again = ServerParameters::parse(server->toText(), &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->user, "news desk");
    EXPECT_EQ(again->options, server->options);
    EXPECT_TRUE(again->databaseName.isEmpty());
    // Values are written quoted even where the input had them bare, as sslmode=require was.
    EXPECT_EQ(server->connectOptions(), "application_name='it\\'s' sslmode='require'");
}

TEST(ServerParametersTest, RefusesWhatCannotBeUsedSafely)
{
    struct Case {
        const char *text;
        const char *errorPart;
    };
    const Case cases[] = {
        {"host=db password=secret", "password file"},
        {"host=db PASSWORD='x y'", "password file"},
        {"host=db colour=blue", "not a known connection setting"},
        {"host=db port=fifty", "not a port number"},
        {"host=db user='unclosed", "no closing quote"},
        {"host=db user", "has no value"},
        {"host=db application_name='a;b'", "holds a ';'"},
        // The driver's connection text is a C string: it would end at the NUL.
        {"host=db user='news\\0desk'", "holds a NUL character"},
        {"host='db\\0' sslmode=require", "holds a NUL character"},
        {"host=db application_name=a\\0b", "holds a NUL character"},
    };
    for (const Case &c : cases) {
        QString error;
        // The table spells NUL as a backslash and a zero, because a real one would end the const
        // char* early; it is put in only once the text is a QString.
        const QString text = QString::fromUtf8(c.text).replace(QLatin1String("\\0"), QString(QChar(0)));
        EXPECT_FALSE(ServerParameters::parse(text, &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.errorPart))) << c.text << " -> " << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1String("secret"))) << c.text;
    }
}
