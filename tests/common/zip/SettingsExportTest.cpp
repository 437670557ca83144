// The settings backup: what it holds, what it leaves out, who may read it,
// and an empty answer when it cannot be written.
#include "ScopedConfigFolders.h"

#include "config/IniFile.h"
#include "config/RegistryUtility.h"
#include "zip/SettingsExport.h"
#include "zip/ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Built on config::kMakerKey, so the writes and the final read-back of the site key in the first
// test all go to one key.
const QString kNewsroomKey = config::kMakerKey + QStringLiteral("\\Newsroom");

// A file that cannot be opened gives the same empty array as an empty file. A check that some text
// is absent therefore needs a check beside it that other text is present, as "Radio North" does
// for the machine's registry.ini.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SettingsExport, HoldsTheConfigurationAndEveryProfileButNotTheSiteKey)
{
    testsupport::ScopedConfigFolders scopes;
    config::RegistryUtility registry;
    // The value to leave out and an ordinary one share a key, so an export that dropped the whole
    // key would lose StationName and fail too.
    ASSERT_TRUE(registry.WriteString(config::RegistryRoot::LocalMachine, kNewsroomKey, "SiteKey", "c2VjcmV0LWtleQ=="));
    ASSERT_TRUE(registry.WriteString(config::RegistryRoot::LocalMachine, kNewsroomKey, "StationName", "Radio North"));
    ASSERT_TRUE(registry.WriteString(config::RegistryRoot::CurrentUser, "SOFTWARE\\Quenlow\\Orvella v3", "LastProfile",
                                     "Studio 2"));
    const QString news = scopes.machine() + "/Quenlow/Orvella News v4/News/Profiles/";
    ASSERT_TRUE(config::IniFile(news + "Studio 1/Settings.ini").write("General", "Zoom", "120"));
    ASSERT_TRUE(config::IniFile(news + "Studio 2/Settings.ini").write("General", "Zoom", "90"));

    QTemporaryDir documents;
    // QTemporaryDir creates only the parent, so the export has to make the Documents folder
    // itself.
    const QString path = ql::ExportSettings(documents.path() + "/Documents");
    ASSERT_FALSE(path.isEmpty());
    // Qt reports the current user's rights (0x0700) in addition to the owner's (0x7000). The mask
    // drops the former and keeps owner, group and others, so 0600 comes out as 0x6000.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner); // 0600
    // Nothing beside the package: the folder it was made in is gone.
    EXPECT_EQ(QDir(documents.path() + "/Documents").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()});

    zipfile::ZipReader reader;
    ASSERT_EQ(reader.Open(path), zipfile::zeOK);
    // The comparison includes the order: both registry files first, machine before user, then the
    // profiles.
    EXPECT_EQ(reader.EntryNames(), QStringList({"machine/registry.ini", "user/registry.ini",
                                                "machine/Quenlow/Orvella News v4/News/Profiles/Studio 1/Settings.ini",
                                                "machine/Quenlow/Orvella News v4/News/Profiles/Studio 2/Settings.ini"}));
    const QString out = documents.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(reader.Extract(out), zipfile::zeOK);
    const QByteArray machine = contents(out + "/machine/registry.ini");
    EXPECT_TRUE(machine.contains("Radio North"));
    EXPECT_FALSE(machine.contains("SiteKey"));
    // Searched without the closing equals signs, so the value is also found if they are written in
    // escaped form.
    EXPECT_FALSE(machine.contains("c2VjcmV0LWtleQ"));
    EXPECT_TRUE(contents(out + "/user/registry.ini").contains("Studio 2"));
    EXPECT_EQ(config::IniFile(out + "/machine/Quenlow/Orvella News v4/News/Profiles/Studio 2/Settings.ini")
                  .read("General", "Zoom"),
              "90");
    // The workstation keeps its key.
    EXPECT_EQ(registry.ReadString(config::RegistryRoot::LocalMachine, kNewsroomKey, "SiteKey"), "c2VjcmV0LWtleQ==");
}

TEST(SettingsExport, AnswersNothingWhenNothingCouldBeWritten)
{
    testsupport::ScopedConfigFolders scopes;
    QTemporaryDir documents;
    // Nothing configured yet.
    EXPECT_EQ(ql::ExportSettings(documents.path()), QString());

    config::RegistryUtility registry;
    // With one value stored there is something to export, so the empty answers below come from the
    // targets and not from an empty configuration.
    ASSERT_TRUE(registry.WriteString(config::RegistryRoot::CurrentUser, "SOFTWARE\\Quenlow", "Any", "1"));
    // A target below a file, and a folder nobody may write into.
    QFile file(documents.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ql::ExportSettings(documents.filePath("plain/below")), QString());
    // Root may write whatever the folder's mode says, so the locked case holds only for other
    // users.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QDir().mkpath(documents.filePath("locked")));
        QFile::setPermissions(documents.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(ql::ExportSettings(documents.filePath("locked")), QString());
    }
}

} // namespace
