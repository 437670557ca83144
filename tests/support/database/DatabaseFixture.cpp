#include "DatabaseFixture.h"

#include <iostream>

namespace testdb {

std::string engineParameterName(const ::testing::TestParamInfo<database::Engine> &info)
{
    return database::engineName(info.param).toStdString();
}

void DatabaseFixture::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    QString error;
    const TemplateSpec spec = databaseTemplate();
    if (!isServer()) {
        m_address = database::DatabaseAddress{m_folder.path(), QString(), QStringLiteral("News")};
        m_connection = database::Connection::open(m_address, database::OpenMode::CreateIfMissing, &error);
        ASSERT_TRUE(m_connection) << error.toStdString();
        if (spec.populate) {
            ASSERT_TRUE(spec.populate(*m_connection, &error)) << error.toStdString();
        }
        return;
    }

    m_server = TestServer::fromEnvironment(&error);
    if (!m_server) {
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        std::cerr << "\n*** PostgreSQL SKIPPED: " << TestServer::kVariable
                  << " is not set, so this database test ran on SQLite only. Set it to a libpq connection text, "
                     "e.g. \"host=/var/run/postgresql dbname=postgres\" ***\n"
                  << std::endl;
        GTEST_SKIP() << TestServer::kVariable << " is not set: PostgreSQL not tested";
    }
    const QString name = m_server->createDatabase(spec, &error);
    ASSERT_FALSE(name.isEmpty()) << error.toStdString();
    m_serverDatabases << name;
    m_address = database::DatabaseAddress{m_folder.path(), m_server->parameters().toText(), name};
    m_connection = database::Connection::open(m_address, database::OpenMode::ExistingOnly, &error);
    ASSERT_TRUE(m_connection) << error.toStdString();
}

void DatabaseFixture::TearDown()
{
    m_connection.reset();
    if (!m_server)
        return;
    for (const QString &name : std::as_const(m_serverDatabases)) {
        QString error;
        EXPECT_TRUE(m_server->dropDatabase(name, &error)) << error.toStdString();
    }
}

std::shared_ptr<database::Connection> DatabaseFixture::openAnother(QString *error) const
{
    return database::Connection::open(m_address, database::OpenMode::ExistingOnly, error);
}

database::DatabaseAddress DatabaseFixture::extraDatabase(const QString &name, bool create)
{
    database::DatabaseAddress address{m_folder.path(), m_address.connectText, name};
    if (isServer()) {
        if (!TestServer::isOwnName(name)) {
            ADD_FAILURE() << "a test database on the shared server needs a name of TestServer::uniqueName: "
                          << name.toStdString();
            return {};
        }
        QString error;
        if (create) {
            EXPECT_TRUE(m_server->createNamedDatabase(name, &error)) << error.toStdString();
        }
        m_serverDatabases << name;
    }
    return address;
}

} // namespace testdb
