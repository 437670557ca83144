// The station's site key shared through its data folder: made once, taken
// by each later workstation, a different or unreadable one said and left
// alone; and the modes of the files that hold a secret.
#include "config/FileModes.h"
#include "config/SiteKey.h"

#include "ScopedConfigFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using config::StationKeyOutcome;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

} // namespace

TEST(SiteKey, EveryWorkstationOfTheStationComesToTheOneKeyOfItsSharedFolder)
{
    const QTemporaryDir shared;
    const QString keyFile = shared.path() + "/" + config::kStationKeyFileName;
    QByteArray stationKey;
    {
        // The first workstation: neither has a key, so one is made for both.
        const testsupport::ScopedConfigFolders first;
        QString error;
        EXPECT_EQ(config::ShareStationKey(shared.path(), &error), StationKeyOutcome::Made) << error.toStdString();
        stationKey = config::ReadSiteKey();
        EXPECT_EQ(stationKey.size(), config::kSiteKeyBytes);
        EXPECT_EQ(modeOf(keyFile), 0640u);
        EXPECT_EQ(config::ShareStationKey(shared.path(), &error), StationKeyOutcome::Same);
    }
    {
        // A second one takes it.
        const testsupport::ScopedConfigFolders second;
        QString error;
        EXPECT_EQ(config::ShareStationKey(shared.path(), &error), StationKeyOutcome::Taken) << error.toStdString();
        EXPECT_EQ(config::ReadSiteKey(), stationKey);
    }
    {
        // One that sealed passwords with a key of its own keeps it, and is told.
        const testsupport::ScopedConfigFolders third;
        QString error;
        ASSERT_TRUE(config::WriteSiteKey(config::NewSiteKey(), &error));
        const QByteArray own = config::ReadSiteKey();
        EXPECT_EQ(config::ShareStationKey(shared.path(), &error), StationKeyOutcome::Different);
        EXPECT_TRUE(error.contains("differs from the station's")) << error.toStdString();
        EXPECT_EQ(config::ReadSiteKey(), own);
    }
    {
        // A workstation with a key of its own and a folder without one
        // gives the station its key.
        const QTemporaryDir fresh;
        const testsupport::ScopedConfigFolders fourth;
        QString error;
        ASSERT_TRUE(config::WriteSiteKey(stationKey, &error));
        EXPECT_EQ(config::ShareStationKey(fresh.path(), &error), StationKeyOutcome::Published);
        QFile file(fresh.path() + "/" + config::kStationKeyFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray::fromBase64(file.readAll().trimmed()), stationKey);
    }
    {
        // A damaged file is not taken.
        QFile file(keyFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a key\n");
        file.close();
        const testsupport::ScopedConfigFolders fifth;
        QString error;
        EXPECT_EQ(config::ShareStationKey(shared.path(), &error), StationKeyOutcome::Unreadable);
        EXPECT_TRUE(error.contains("is damaged")) << error.toStdString();
        EXPECT_TRUE(config::ReadSiteKey().isEmpty());
    }
}

TEST(FileModes, ASecretFileIsNeverReadableByOthersAndFollowsAFolderAGroupShares)
{
    const struct {
        const char *what;
        mode_t folderMode;
        config::SecretReaders readers;
        mode_t fileMode;
    } cases[] = {
        {"the owner's, in a private folder", 0700, config::SecretReaders::OwnerOnly, 0600},
        {"the group's, in an ordinary folder", 0755, config::SecretReaders::Group, 0640},
        {"the owner's, in a folder its group shares", 0770, config::SecretReaders::OwnerOnly, 0660},
        {"the group's, in a folder its group shares", 02775, config::SecretReaders::Group, 0660},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.folderMode), 0);
        EXPECT_EQ(config::SecretFileMode(dir.path(), c.readers), c.fileMode);
        const QString path = dir.path() + "/secret";
        QString error;
        ASSERT_TRUE(config::WriteSecretFile(path, "first", c.readers, &error)) << error.toStdString();
        EXPECT_EQ(modeOf(path), c.fileMode);
        // Rewritten whole, by a new file renamed over the old; nothing left beside.
        ASSERT_TRUE(config::WriteSecretFile(path, "second", c.readers, &error)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "second");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"secret"});
    }
    QString error;
    EXPECT_FALSE(config::WriteSecretFile("/nonexistent-folder/secret", "x", config::SecretReaders::OwnerOnly, &error));
    EXPECT_TRUE(error.contains("/nonexistent-folder")) << error.toStdString();
}
