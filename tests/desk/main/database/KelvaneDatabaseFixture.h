#pragma once
// The main program's database tests, on both engines: the profile's news
// database location is the test's folder, and its connection the test
// server's settings on PostgreSQL (empty: SQLite files). The server database
// the window creates as "Kelvane" is dropped after the test.
#include "../KelvaneRun.h"

#include "DatabaseFixture.h"

#include "config/ProfileLocations.h"

#include <memory>

class KelvaneDatabaseFixture : public testdb::DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        run = std::make_unique<kelvanetest::KelvaneRun>();
        connectText = extraDatabase(QStringLiteral("Kelvane"), false).connectText;
        config::SetProfileLocation(QStringLiteral("Profile1"), config::plNewsDatabaseConnection, connectText);
        config::SetProfileLocation(QStringLiteral("Profile1"), config::plNewsDatabaseLocation,
                                   folder() + QStringLiteral("/news"));
    }
    void TearDown() override
    {
        run.reset();
        DatabaseFixture::TearDown();
    }

    std::unique_ptr<kelvanetest::KelvaneRun> run;
    QString connectText;
};
