// What the store leaves on disk, whatever the umask: every file and folder
// an import (copied, converted or kept in its own format), a copy, a move
// and a placed temporary make is the account's and its group's to read in a
// private store, and the sharing group's to read and write in a store a
// group shares (set-group-ID, as a station sets it up), so a colleague of
// that group plays every cart and an account outside it plays none.

#include "AudioFixtures.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/StoreFlags.h"
#include "audiostore/StoreTemporaries.h"
#include "config/FileModes.h"
#include "FileStat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::octal;
using testsupport::statOf;

// An id no account and no group of this machine has: the second account of
// the station and the one outside it exist only for the probe, so nothing is
// left behind.
uid_t freeUserId(uid_t from)
{
    while (::getpwuid(from))
        ++from;
    return from;
}

gid_t freeGroupId(gid_t from)
{
    while (::getgrgid(from))
        ++from;
    return from;
}

// Whether an account of `uid` whose only group is `gid` opens the file for
// reading: tried in a child process that becomes that account.
bool readsAs(uid_t uid, gid_t gid, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {gid};
        if (::setgroups(1, groups) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        ::_exit(::open(name.constData(), O_RDONLY) >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask)
        : m_old(::umask(mask))
    {
    }
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

TEST(FileModes, EveryFileTheStoreMakesIsItsGroupsWhateverTheUmask)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second account reading the carts needs root to become it";
    const gid_t station = freeGroupId(61000);
    const uid_t colleague = freeUserId(61000);
    const uid_t outsider = freeUserId(colleague + 1);
    const gid_t outsidersGroup = freeGroupId(station + 1);

    // Right below /tmp, so the other accounts may pass through to it.
    const QTemporaryDir root(QStringLiteral("/tmp/store-modes-XXXXXX"));
    ASSERT_TRUE(root.isValid());
    // The other accounts may pass through to the store; what they may do
    // there is the store's folder's to say.
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0711), 0);
    const QString wav = root.path() + QStringLiteral("/tone.wav");
    const QString mp3 = root.path() + QStringLiteral("/tone.mp3");
    for (const auto &[path, kind] : {std::pair{wav, audiotest::Kind::Wav}, std::pair{mp3, audiotest::Kind::Mp3}}) {
        const QString error = audiotest::writeTone(path, kind);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // What a journalist's own folder holds: readable by everyone.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }

    int run = 0;
    for (const mode_t mask : {mode_t(0), mode_t(022)}) {
        for (const bool shared : {false, true}) {
            SCOPED_TRACE(QStringLiteral("umask %1, %2 store").arg(octal(mask), shared ? "shared" : "private")
                             .toStdString());
            const UmaskScope umask(mask);
            const QString store = root.path() + QStringLiteral("/store%1").arg(++run);
            if (shared) {
                // As a station shares it: chgrp <group> <store>; chmod 2770 <store>.
                ASSERT_EQ(::mkdir(QFile::encodeName(store).constData(), 0700), 0);
                ASSERT_EQ(::chown(QFile::encodeName(store).constData(), uid_t(-1), station), 0);
                ASSERT_EQ(::chmod(QFile::encodeName(store).constData(), 02770), 0);
            }
            audiostore::DuzoRazAudio carts;
            ASSERT_TRUE(carts.Open(store)) << carts.LastError().toStdString();
            ASSERT_TRUE(carts.ImportAudioFile("1", wav, audiostore::kImportWizard)) << carts.LastError().toStdString();
            ASSERT_TRUE(carts.ImportAudioFile("2", mp3, audiostore::kImportNewAudio)) << carts.LastError().toStdString();
            ASSERT_TRUE(carts.CopyHDItem("1", "3")) << carts.LastError().toStdString();
            ASSERT_TRUE(carts.CopyHDItem("2", "4")) << carts.LastError().toStdString();
            ASSERT_TRUE(carts.MoveHDItem("4", "5")) << carts.LastError().toStdString();
            ASSERT_TRUE(config::MakeFolder(store + QStringLiteral("/Pictures/sized")));
            // A temporary of any road (QTemporaryFile makes them 0600) placed in.
            {
                QTemporaryFile temporary(store + QStringLiteral("/.recording-XXXXXX"));
                ASSERT_TRUE(temporary.open());
                temporary.setAutoRemove(false);
                ASSERT_TRUE(config::PlaceFile(temporary.fileName(), store + QStringLiteral("/00006.wav")));
            }
            ASSERT_TRUE(config::CreateFileIfMissing(store + QStringLiteral("/News.log"), config::SecretReaders::Group));
            {
                audiostore::ReplacementFile replaced(store + QStringLiteral("/00006.wav"), QStringLiteral("replaced"));
                ASSERT_TRUE(replaced.open());
                ASSERT_TRUE(replaced.write("RIFF") == 4 && replaced.commit()) << replaced.failure().toStdString();
            }
            carts.Close();

            const QString fileMode = octal(shared ? 0660 : 0640);
            const QString folderMode = octal(shared ? 02770 : 0750);
            const gid_t group = shared ? station : statOf(store).group;
            QStringList files, expected;
            QDirIterator it(store, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            QStringList audio;
            while (it.hasNext()) {
                const QString path = it.next();
                const QString name = QDir(store).relativeFilePath(path);
                const testsupport::FileStat s = statOf(path);
                const bool folder = it.fileInfo().isDir();
                files << name + QLatin1Char(' ') + octal(s.mode) + (s.group == group ? "" : " other group");
                expected << name + QLatin1Char(' ') + (folder ? folderMode : fileMode);
                if (!folder && (name.endsWith(".wav") || name.endsWith(".mp3")))
                    audio << path;
            }
            files.sort();
            expected.sort();
            EXPECT_EQ(files, expected);
            EXPECT_EQ(octal(statOf(store).mode), folderMode);
            EXPECT_GE(audio.size(), 5) << files.join(", ").toStdString();
            for (const QString &file : audio) {
                EXPECT_EQ(readsAs(colleague, station, file), shared) << file.toStdString();
                EXPECT_FALSE(readsAs(outsider, outsidersGroup, file)) << file.toStdString();
            }
        }
    }
}
