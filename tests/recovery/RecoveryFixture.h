#pragma once
// The recovery utility's tests: a profile "Studio" (and a second one) with
// its data folder and audio store in a folder of the test's own, and the
// utility's window loaded for it through the scripted answerer.

#include "frmMain.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

class RecoveryFixture : public ::testing::Test {
protected:
    static inline const QString kPlayoutKey = QStringLiteral("Software\\Quenlow\\Orvella v3");
    static inline const QString kProfile = QStringLiteral("Studio");
    static constexpr int kYes = services::vbYes;
    static constexpr int kNo = services::vbNo;
    static constexpr int kCancel = services::vbCancel;

    void SetUp() override
    {
        answerer = &testsupport::freshAnswerer();
        ASSERT_TRUE(QDir().mkpath(data()));
        ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plDataFolder, data()));
        ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plAudioStoreFolder, folders.path() + "/Store"));
        config::ProfileLibrary library;
        ASSERT_TRUE(library.AddProfile(kPlayoutKey + "\\Profiles", kProfile));
        ASSERT_TRUE(library.AddProfile(kPlayoutKey + "\\Profiles", "Newsroom"));
    }
    QString data() const { return folders.path() + "/Data"; }
    QString lastProfile() const
    {
        return config::RegistryUtility().ReadString(config::RegistryRoot::CurrentUser, kPlayoutKey, "LastProfile");
    }
    // A window loaded with the studio's profile, the script then cleared.
    std::unique_ptr<tarnvik::frmMain> loaded()
    {
        auto window = std::make_unique<tarnvik::frmMain>();
        answerer->answer(kYes);
        answerer->answer(kProfile);
        EXPECT_TRUE(window->Form_Load());
        answerer->clear();
        return window;
    }
    QStringList boxes(const QString &kind = "msgbox") const
    {
        QStringList prompts;
        for (const auto &shown : answerer->shown(kind))
            prompts << shown.prompt;
        return prompts;
    }

    testsupport::ScopedConfigFolders folders;
    services::ScriptedInteraction *answerer = nullptr;
};
