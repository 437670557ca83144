#pragma once
// A fixture whose tests share one throw-away PostgreSQL server, made for the
// suite, with a role that logs in over TCP with a password (as a station's
// workstations reach their server). A server that cannot be made fails each
// test with its reason.

#include "ThrowAwayServer.h"

#include <QString>
#include <gtest/gtest.h>

namespace testdb {

class ServerWithRoleSuite : public ::testing::Test {
protected:
    static inline const QString kRole = QStringLiteral("pgws_news");
    static inline const QString kPassword = QStringLiteral("Kelvane-Tower-7");

    static void SetUpTestSuite()
    {
        s_server = new ThrowAwayServer;
        QString error;
        if (!s_server->start(&error) || !s_server->addRole(kRole, kPassword, true, &error))
            s_failure = new QString(error);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
        delete s_failure;
        s_failure = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_failure, nullptr) << s_failure->toStdString(); }

    static ThrowAwayServer &server() { return *s_server; }
    // The password file's line for the role on this server.
    static QString passwordLine(const QString &password = kPassword)
    {
        return QStringLiteral("127.0.0.1:%1:*:%2:%3").arg(s_server->port()).arg(kRole, password);
    }

private:
    static inline ThrowAwayServer *s_server = nullptr;
    static inline QString *s_failure = nullptr;
};

} // namespace testdb
