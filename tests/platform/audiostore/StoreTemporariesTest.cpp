// The temporaries of the store folder: named after their workstation and
// process, removed when the store opens once their process is gone (or they
// are a day old), and the replacement of a file whole or not at all.
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/StoreTemporaries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utime.h>

namespace {

using namespace audiostore;

// A temporary as another process or machine left it, `ageDays` old.
QString leave(const QString &folder, const QString &workstation, qint64 process, int ageDays)
{
    const QString path =
        QStringLiteral("%1/.import~%2~%3~abc%4.wav").arg(folder, workstation).arg(process).arg(ageDays);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("partial");
    file.close();
    if (ageDays > 0) {
        const time_t then = time(nullptr) - ageDays * 24 * 3600;
        const utimbuf times{then, then};
        utime(QFile::encodeName(path).constData(), &times);
    }
    return path;
}

qint64 goneProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId();
}

TEST(StoreTemporaries, CarryTheirWorkstationAndProcess)
{
    QTemporaryDir folder;
    const QString made = MakeStoreTemporary(folder.path(), QStringLiteral("import"), QStringLiteral(".wav"));
    ASSERT_FALSE(made.isEmpty());
    const QString name = QFileInfo(made).fileName();
    EXPECT_TRUE(name.startsWith(QStringLiteral(".import~") + ThisWorkstation() + QLatin1Char('~')));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".wav")));
    QString workstation;
    int64_t process = 0;
    ASSERT_TRUE(ParseStoreTemporary(name, &workstation, &process));
    EXPECT_EQ(workstation, ThisWorkstation());
    EXPECT_EQ(process, QCoreApplication::applicationPid());
    EXPECT_FALSE(ParseStoreTemporary(QStringLiteral("00012.wav"), &workstation, &process));
    EXPECT_FALSE(ParseStoreTemporary(QStringLiteral(".hidden~notes"), &workstation, &process));
}

TEST(StoreTemporaries, OpeningTheStoreRemovesThoseLeftBehind)
{
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + QStringLiteral("/Peakfiles"));
    const qint64 gone = goneProcess();
    const qint64 alive = QCoreApplication::applicationPid();
    const QString dead = leave(folder.path(), ThisWorkstation(), gone, 0);
    const QString deadPeaks = leave(folder.path() + QStringLiteral("/Peakfiles"), ThisWorkstation(), gone, 0);
    const QString running = leave(folder.path(), ThisWorkstation(), alive, 0);
    const QString elsewhereNew = leave(folder.path(), QStringLiteral("elsewhere"), 1, 0);
    const QString elsewhereOld = leave(folder.path(), QStringLiteral("elsewhere"), 1, 2);
    const QString unnamedOld = folder.path() + QStringLiteral("/.replaced-AbCdEf");
    QFile(unnamedOld).open(QIODevice::WriteOnly);
    const time_t then = time(nullptr) - 2 * 24 * 3600;
    const utimbuf times{then, then};
    utime(QFile::encodeName(unnamedOld).constData(), &times);
    const QString cart = folder.path() + QStringLiteral("/00012.wav");
    QFile(cart).open(QIODevice::WriteOnly);

    DuzoRazAudio store;
    ASSERT_TRUE(store.Open(folder.path())) << store.LastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(deadPeaks));
    EXPECT_FALSE(QFileInfo::exists(elsewhereOld));
    EXPECT_FALSE(QFileInfo::exists(unnamedOld));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(elsewhereNew));
    EXPECT_TRUE(QFileInfo::exists(cart));
}

TEST(StoreTemporaries, AReplacementIsWholeOrNothing)
{
    QTemporaryDir folder;
    const QString target = folder.path() + QStringLiteral("/00001.wav");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        ReplacementFile abandoned(target, QStringLiteral("details"));
        ASSERT_TRUE(abandoned.open());
        abandoned.write("half");
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("00001.wav")});
    QFile check(target);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("old"));
    check.close();

    ReplacementFile replacement(target, QStringLiteral("details"));
    ASSERT_TRUE(replacement.open());
    replacement.write("new");
    ASSERT_TRUE(replacement.commit()) << replacement.failure().toStdString();
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("new"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("00001.wav")});
}

} // namespace
