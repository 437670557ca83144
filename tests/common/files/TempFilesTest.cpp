/*
 * Checks that temporary files and folders are really created, not just named, and that each caller
 * gets one of its own. The tests use a named folder as well as the user's temporary folder, and
 * the two differ in how failure is told: both give an empty name, but only the user's folder
 * brings up a message box. The program's title feeds into the file names and TMPDIR into the
 * choice of folder, so a test that changes one of these puts it back.
 */
#include "files/TempFiles.h"
#include "utility/UtilityObjects.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using namespace qlGeneral;

// Sets the program's title for one test.
class TitleGuard {
public:
    // The old title is read in the initialiser list, before the body replaces it. The destructor
    // puts it back even when an ASSERT leaves the test early.
    explicit TitleGuard(const QString &title)
        : m_previous(ql::globalUtility().ApplicationTitle())
    {
        ql::globalUtility().RegisterApplication(title);
    }
    ~TitleGuard() { ql::globalUtility().RegisterApplication(m_previous); }

private:
    QString m_previous;
};

TEST(TempFilesTest, FileIsMadeInPlaceWithItsExtensionAndPrefix)
{
    TitleGuard title(QStringLiteral("news room desk"));
    QTemporaryDir dir;
    const QString name = GetTempFile(dir.path(), QStringLiteral("wav"));
    ASSERT_FALSE(name.isEmpty());
    const QFileInfo info(name);
    EXPECT_EQ(info.path(), dir.path());
    // The prefix is the first three letters of the title in upper case: "news room desk" gives
    // "NEW".
    EXPECT_TRUE(info.fileName().startsWith(QLatin1String("NEW"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QLatin1String(".wav")));
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    // The file is the only thing made: no placeholder beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{info.fileName()});

    // Without an extension the point stays, so the name ends in ".".
    const QString bare = GetTempFile(dir.path(), QString());
    EXPECT_TRUE(bare.endsWith(QLatin1Char('.'))) << bare.toStdString();
    EXPECT_TRUE(QFileInfo(bare).isFile());
}

TEST(TempFilesTest, UserTemporaryFolderAndPrivateMode)
{
    const QString name = GetTempFile(QString(), QStringLiteral("TMP"));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(QFileInfo(name).path(), QDir::tempPath());
    EXPECT_TRUE(name.endsWith(QLatin1String(".TMP")));
    // Neither the group nor others may read the file, since the user's temporary folder can be
    // shared.
    EXPECT_EQ(QFileInfo(name).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // This file lies outside any QTemporaryDir, so the test has to remove it itself.
    QFile::remove(name);
}

TEST(TempFilesTest, NamesStayUniqueUnderConcurrentCallers)
{
    QTemporaryDir dir;
    std::mutex mutex;
    QStringList names;
    std::vector<std::thread> threads;
    // 8 threads with 40 calls each make the 320 names expected below.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                const QString name = GetTempFile(dir.path(), QStringLiteral("wav"));
                // Locked after the call, so only the list is guarded and the calls themselves can
                // overlap, which is the point of the test.
                std::lock_guard lock(mutex);
                names.append(name);
            }
        });
    // All threads are joined before the list is read without the lock.
    for (std::thread &t : threads)
        t.join();
    EXPECT_FALSE(names.contains(QString()));
    // The set drops duplicates, so 320 entries mean 320 different names; the next line checks that
    // as many files exist.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 320);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 320);
}

TEST(TempFilesTest, FailuresGiveAnEmptyName)
{
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    QTemporaryDir dir;
    // A folder the caller names that is a regular file: no name, no box.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    // The unnamed QFile creates the file and closes it again at the end of the statement.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    EXPECT_TRUE(GetTempFile(notAFolder, QStringLiteral("wav")).isEmpty());
    EXPECT_TRUE(GetTempFolder(notAFolder).isEmpty());
    EXPECT_TRUE(answerer.shown().isEmpty());

    // The user's temporary folder failing is shown.
    const QByteArray previous = qgetenv("TMPDIR");
    // QDir::tempPath() follows TMPDIR on Unix, so the user's temporary folder is now a regular
    // file.
    qputenv("TMPDIR", notAFolder.toUtf8());
    EXPECT_TRUE(GetTempFile(QString(), QStringLiteral("wav")).isEmpty());
    // Put back before the ASSERT below, which could otherwise leave the test with the variable
    // still changed.
    qputenv("TMPDIR", previous);
    const QList<services::ShownInteraction> boxes = answerer.shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.startsWith(QLatin1String("Error getting a temporary file name :")));
    EXPECT_EQ(boxes[0].style & services::vbCritical, services::vbCritical);
}

TEST(TempFilesTest, FoldersAreMadeAtomically)
{
    QTemporaryDir dir;
    const QString a = GetTempFolder(dir.path());
    const QString b = GetTempFolder(dir.path());
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).isDir());
    EXPECT_TRUE(QFileInfo(b).isDir());
    EXPECT_TRUE(QDir(a).isEmpty());
    EXPECT_EQ(QFileInfo(a).path(), dir.path());

    const QString own = GetTempFolder();
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(QFileInfo(own).path(), QDir::tempPath());
    // Made in the user's temporary folder, so it is removed by hand; rmdir is enough because the
    // folder is empty.
    QDir().rmdir(own);
}

} // namespace
