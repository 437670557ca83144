// Which starts run the setup wizard: a profile whose Settings.ini records no
// version, an older one or a text that is no number, and any profile when the
// command line asks for the wizard again.
#include "setup/NewsProfileFolder.h"
#include "startup/CommandLine.h"
#include "startup/Desk4_Common_API.h"

#include "ScopedConfigFolders.h"

#include "config/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(SetupWizardNeeded, AnOlderOrUnreadableVersionOrTheSwitchRunsTheWizard)
{
    struct Case {
        const char *version; // null: no value in the file
        const char *switches;
        bool needed;
    };
    const Case cases[] = {
        {nullptr, "", true},
        {"4", "", true},
        {"4.0", "", true},
        {"abc", "", true},
        {"4.01", "", false},
        {"5", "", false},
        // Asked for again on a profile already set up.
        {"4.01", "/SETUPWIZARD", true},
        {"4.01", "/setupwizard /SILENT", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.version ? c.version : "(none)") << " " << c.switches);
        testsupport::ScopedConfigFolders config;
        const QString file = setup::SettingsFile(QStringLiteral("Profile1"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        // A file with another value, so that only the version is missing.
        ASSERT_TRUE(
            config::IniFile(file).write(QStringLiteral("General"), QStringLiteral("HidePlayers"), QStringLiteral("1")));
        if (c.version)
            ASSERT_TRUE(config::IniFile(file).write(setup::kSetupWizardSection, setup::kSetupWizardVersionKey,
                                                    QString::fromLatin1(c.version)));
        const QString switches = QString::fromLatin1(c.switches);
        desk::setCommandLine(desk::CommandLine(switches.split(QLatin1Char(' '), Qt::SkipEmptyParts)));
        EXPECT_EQ(desk::Desk4_Common_API::setupWizardNeeded(QStringLiteral("Profile1")), c.needed);
    }
    desk::setCommandLine(desk::CommandLine());
}
