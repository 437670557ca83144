#pragma once
// The fixture of every database test: the test runs once on a fresh SQLite
// file and once on a fresh PostgreSQL database (copied from a prepared
// template) of the server named by NEWSROOM_TEST_PG. Without that variable
// the PostgreSQL runs are skipped, loudly.
//
//   class SettingsTest : public testdb::DatabaseFixture { ... };
//   TEST_P(SettingsTest, ...) { db().exec(...); }
//   NEWSROOM_ON_BOTH_ENGINES(SettingsTest);

#include "TestServer.h"

#include "database/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testdb {

class DatabaseFixture : public ::testing::TestWithParam<database::Engine> {
protected:
    // What every database of the suite starts with: nothing, unless a suite
    // says otherwise.
    virtual TemplateSpec databaseTemplate() const { return {QStringLiteral("bare"), nullptr}; }

    void SetUp() override;
    void TearDown() override;

    database::Engine engine() const { return GetParam(); }
    bool isServer() const { return engine() == database::Engine::PostgreSQL; }
    // The fresh database's first connection, and where it is.
    database::Connection &db() { return *m_connection; }
    std::shared_ptr<database::Connection> connection() { return m_connection; }
    const database::DatabaseAddress &address() const { return m_address; }
    // Another connection to the same database (opened on the calling thread).
    std::shared_ptr<database::Connection> openAnother(QString *error = nullptr) const;
    // The address of a further, empty database of the given name (any
    // characters; on the server it must be one of TestServer::uniqueName),
    // dropped after the test. With `create` false the server database is not
    // made (the test makes it), only dropped afterwards.
    database::DatabaseAddress extraDatabase(const QString &name, bool create = true);
    // A name of a database no other test program uses (TestServer::uniqueName).
    static QString uniqueName(const QString &label) { return TestServer::uniqueName(label); }
    // A folder of the test's own.
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    std::optional<TestServer> m_server;
    database::DatabaseAddress m_address;
    std::shared_ptr<database::Connection> m_connection;
    QStringList m_serverDatabases;
};

std::string engineParameterName(const ::testing::TestParamInfo<database::Engine> &info);

} // namespace testdb

#define NEWSROOM_ON_BOTH_ENGINES(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                        \
                             ::testing::Values(database::Engine::SQLite, database::Engine::PostgreSQL),             \
                             testdb::engineParameterName)
