#pragma once
// The main program's database tests, on both engines: the profile's news
// database location is the test's folder, and its connection on PostgreSQL
// the test program's own server (empty: SQLite files), since the program
// lists every news database its server holds. Its databases (the
// window's "Kelvane" and any other) are dropped before each test.
#include "../KelvaneRun.h"

#include "DatabaseFixture.h"
#include "ThrowAwayServer.h"

#include "setup/NewsProfileFolder.h"

#include "config/IniFile.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

class KelvaneDatabaseFixture : public testdb::DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run = std::make_unique<kelvanetest::KelvaneRun>();
        if (isServer()) {
            QString error;
            testdb::ThrowAwayServer *server = testdb::ProgramServer(&error);
            ASSERT_TRUE(server) << error.toStdString();
            ASSERT_TRUE(server->dropEveryDatabase(&error)) << error.toStdString();
            connectText = server->connectText();
        }
        config::SetProfileLocation(QStringLiteral("Profile1"), config::plNewsDatabaseConnection, connectText);
        config::SetProfileLocation(QStringLiteral("Profile1"), config::plNewsDatabaseLocation,
                                   folder() + QStringLiteral("/news"));
        markSetUp();
    }

    // A workstation set up before against this database: its folders made,
    // its station named and the setup wizard done, so the start goes
    // straight to the news database (the wizard's own pages are tested on
    // their own).
    void markSetUp()
    {
        const QString profile = QStringLiteral("Profile1");
        const struct {
            int32_t kind;
            const char *name;
        } folders[] = {{config::plDataFolder, "/data"},
                       {config::plAudioStoreFolder, "/store"},
                       {config::plDirectoryFolder, "/directory"}};
        for (const auto &f : folders) {
            const QString path = folder() + QString::fromLatin1(f.name);
            ASSERT_TRUE(QDir().mkpath(path));
            config::SetProfileLocation(profile, f.kind, path);
        }
        // The station the wizard named, which a new news database takes.
        ASSERT_TRUE(config::RegistryUtility().WriteString(config::RegistryRoot::LocalMachine,
                                                          config::ProfileKey(profile), QStringLiteral("StationName"),
                                                          QStringLiteral("Test FM")));
        const QString settings = setup::SettingsFile(profile);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
        ASSERT_TRUE(config::IniFile(settings).write(setup::kSetupWizardSection, setup::kSetupWizardVersionKey,
                                                    setup::kSetupWizardVersion));
    }
    void TearDown() override
    {
        run.reset();
        DatabaseFixture::TearDown();
    }

    std::unique_ptr<kelvanetest::KelvaneRun> run;
    QString connectText;
};
