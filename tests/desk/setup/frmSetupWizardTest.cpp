// The setup wizard of this version applies the embedded defaults: no outside
// server, the folders under the user's data folder, and the wizard's mark in
// the profile's Settings.ini.

#include "setup/NewsProfileFolder.h"
#include "setup/frmSetupWizard.h"

#include "config/IniFile.h"
#include "config/ProfileLocations.h"
#include "run/ProgramObjects.h"

#include "ScopedConfigFolders.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using setup::frmSetupWizard;

class frmSetupWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (m_folders.path() + "/share").toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_oldData); }
    QString root() const { return m_folders.path() + "/share/quenlow"; }

    testsupport::ScopedConfigFolders m_folders;
    QByteArray m_oldData;
};

TEST_F(frmSetupWizardTest, AppliesTheEmbeddedDefaultsAndMarksTheProfile)
{
    EXPECT_EQ(frmSetupWizard::DefaultDataRoot(), root());
    desk::programObjects().CurrentProfile = "Profile1";
    ASSERT_TRUE(frmSetupWizard::DisplaySetupWizard(true));
    desk::programObjects().CurrentProfile.clear();

    struct Case {
        int32_t kind;
        QString folder;
    };
    for (const Case &c : {Case{config::plDataFolder, root() + "/Data"},
                          Case{config::plNewsDatabaseLocation, root() + "/Data/News"},
                          Case{config::plAudioStoreFolder, root() + "/AudioStore"},
                          Case{config::plDirectoryFolder, root() + "/Directory"}}) {
        EXPECT_EQ(config::ProfileLocation("Profile1", c.kind), c.folder) << c.kind;
        EXPECT_TRUE(QFileInfo(c.folder).isDir()) << c.kind;
    }
    EXPECT_EQ(config::ProfileLocation("Profile1", config::plNewsDatabaseConnection), "");
    EXPECT_EQ(config::IniFile(setup::SettingsFile("Profile1")).read("General", "SetupWizardVersion"), "4.01");
}

TEST_F(frmSetupWizardTest, KeepsWhatTheStationHasSet)
{
    const QString ownStore = m_folders.path() + "/station-carts";
    ASSERT_TRUE(config::SetProfileLocation("Studio", config::plAudioStoreFolder, ownStore));
    ASSERT_TRUE(config::SetProfileLocation("Studio", config::plNewsDatabaseConnection, "host=newsdb"));
    ASSERT_TRUE(frmSetupWizard::DisplaySetupWizard(false, "Studio"));
    EXPECT_EQ(config::ProfileLocation("Studio", config::plAudioStoreFolder), ownStore);
    EXPECT_TRUE(QFileInfo(ownStore).isDir());
    EXPECT_EQ(config::ProfileLocation("Studio", config::plNewsDatabaseConnection), "host=newsdb");
    EXPECT_EQ(config::ProfileLocation("Studio", config::plDataFolder), root() + "/Data");
}

TEST_F(frmSetupWizardTest, AFolderThatCannotBeMadeOrABadProfileFails)
{
    EXPECT_FALSE(frmSetupWizard::DisplaySetupWizard(true, "../x"));
    const QString blocked = m_folders.path() + "/blocked";
    {
        QFile f(blocked); // a file where a folder should be
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(config::SetProfileLocation("Blocked", config::plDataFolder, blocked + "/Data"));
    EXPECT_FALSE(frmSetupWizard::DisplaySetupWizard(true, "Blocked"));
    EXPECT_FALSE(QFileInfo::exists(setup::SettingsFile("Blocked")));
}
