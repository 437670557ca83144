#include "config/RegistryUtility.h"

#include "TestEnvironment.h"

#include "services/ConfigRoot.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using config::RegistryRoot;
using config::RegistryUtility;

TEST(RegistryUtility, KeepsMachineAndUserScopesApart)
{
    RegistryUtility reg;
    ASSERT_TRUE(reg.WriteString(RegistryRoot::LocalMachine, config::kMakerKey, "DebugPath", "/srv/trace"));
    ASSERT_TRUE(reg.WriteNumber(RegistryRoot::LocalMachine, config::kMakerKey, "DebugMode", 10));
    EXPECT_EQ(reg.ReadString(RegistryRoot::LocalMachine, "SOFTWARE\\QUENLOW", "debugpath"), "/srv/trace");
    EXPECT_EQ(reg.ReadNumber(RegistryRoot::LocalMachine, config::kMakerKey, "DebugMode"), 10);
    EXPECT_EQ(reg.ReadString(RegistryRoot::CurrentUser, config::kMakerKey, "DebugPath", "none"), "none");

    // A DWORD keeps its 32-bit pattern; text that is no number reads as the default.
    ASSERT_TRUE(reg.WriteString(RegistryRoot::CurrentUser, "K", "Big", "4294967295"));
    ASSERT_TRUE(reg.WriteString(RegistryRoot::CurrentUser, "K", "Word", "ten"));
    EXPECT_EQ(reg.ReadNumber(RegistryRoot::CurrentUser, "K", "Big"), -1);
    EXPECT_EQ(reg.ReadNumber(RegistryRoot::CurrentUser, "K", "Word", 7), 7);

    // Class registrations: the user scope first, then the machine scope.
    ASSERT_TRUE(reg.WriteString(RegistryRoot::LocalMachine, "Classes", "Lib", "/machine/lib.so"));
    EXPECT_EQ(reg.ReadStringUserFirst("Classes", "Lib"), "/machine/lib.so");
    ASSERT_TRUE(reg.WriteString(RegistryRoot::CurrentUser, "Classes", "Lib", "/user/lib.so"));
    EXPECT_EQ(reg.ReadStringUserFirst("Classes", "Lib"), "/user/lib.so");
    ASSERT_TRUE(reg.DeleteValue(RegistryRoot::CurrentUser, "Classes", "Lib"));
    EXPECT_EQ(reg.ReadStringUserFirst("Classes", "Lib"), "/machine/lib.so");
}

TEST(RegistryUtility, AMachineScopeThatCannotBeWrittenIsReported)
{
    auto &answerer = testsupport::freshAnswerer();
    const QString machine = services::machineConfigFolder();
    const QString user = services::userConfigFolder();
    QTemporaryDir dir;
    const QString blocked = dir.filePath("machine");
    {
        QFile f(blocked); // a regular file where the machine folder should be
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    services::setConfigFolders(blocked, user);

    RegistryUtility reg;
    EXPECT_FALSE(reg.WriteString(RegistryRoot::LocalMachine, config::kMakerKey, "DebugMode", "5"));
    EXPECT_FALSE(reg.lastError().isEmpty());
    const auto boxes = answerer.shown("msgbox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.contains("SOFTWARE\\Quenlow\\DebugMode")) << boxes[0].prompt.toStdString();
    // The user scope still works.
    EXPECT_TRUE(reg.WriteString(RegistryRoot::CurrentUser, config::kMakerKey, "LastProfile", "Studio 1"));

    services::setConfigFolders(machine, user);
}

// An account set up in its own folder before the computer's shared folder
// was made keeps that set-up: its own folder holds a set-up's marks, which
// only the machine scope gets. One whose own folder holds user settings
// alone takes the shared folder.
TEST(RegistryUtility, AnAccountsOwnSetUpIsToldFromItsOwnSettings)
{
    QTemporaryDir own;
    EXPECT_FALSE(services::HoldsMachineSettings(own.path())) << "no settings at all";
    const auto write = [&](const QByteArray &text) {
        QFile file(own.filePath("registry.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size());
    };
    write("[SOFTWARE\\Quenlow]\nLastProfile=Studio 1\n");
    EXPECT_FALSE(services::HoldsMachineSettings(own.path()));
    // What the wizard writes into the machine scope of a profile.
    RegistryUtility reg;
    const QString machine = services::machineConfigFolder();
    const QString user = services::userConfigFolder();
    services::setConfigFolders(own.path(), user);
    ASSERT_TRUE(reg.WriteNumber(RegistryRoot::LocalMachine, config::kMakerKey + "\\Orvella v3\\Profiles\\Studio\\SetupWizard",
                                "Role", 0));
    services::setConfigFolders(machine, user);
    EXPECT_TRUE(services::HoldsMachineSettings(own.path()));
}
