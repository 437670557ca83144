// What a first run leaves on disk under an open umask (022, and 000), on both
// engines: the site key's registry and the directory database are the
// account's alone, the databases, the store's catalogue and the traces the
// account's and its group's to read, the folders it made closed to others;
// in folders a group shares, that group's; and a mode set by hand stays when
// a file is written again.

#include "KelvaneDatabaseFixture.h"

#include "config/IniFile.h"
#include "config/RegistryUtility.h"
#include "database/Connection.h"
#include "directory/Directory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "run/ProgramObjects.h"
#include "config/FileModes.h"
#include "FileStat.h"
#include "services/ConfigRoot.h"
#include "trace/Trace.h"

#include <QDirIterator>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::octal;
using testsupport::statOf;

} // namespace

class FileModes : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        m_mask = ::umask(022);
        m_stateHome = qgetenv("XDG_STATE_HOME");
        KelvaneDatabaseFixture::SetUp();
        // The run's traces in a folder of its own, so its files are new.
        qputenv("XDG_STATE_HOME", QFile::encodeName(folder() + QStringLiteral("/state")));
        qlGeneral::ResetTraceState();
    }
    void TearDown() override
    {
        KelvaneDatabaseFixture::TearDown();
        qputenv("XDG_STATE_HOME", m_stateHome);
        qlGeneral::ResetTraceState();
        ::umask(m_mask);
    }

    // Path and mode of every file and folder below `root` whose name
    // matches, as "path mode" lines.
    static QStringList modesBelow(const QString &root, const QStringList &names, QDir::Filters kind)
    {
        QStringList found;
        QDirIterator it(root, names, kind | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            found << QDir(root).relativeFilePath(path) + QLatin1Char(' ') + octal(statOf(path).mode);
        }
        found.sort();
        return found;
    }

    // A first run, and what it left on disk.
    void checkFirstRun()
    {
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        // A mail password makes the site key that seals it.
        auto &settings = *desk::newsProgram().NewsDB->Settings();
        settings.setEmailPassword(QStringLiteral("mail secret"));
        ASSERT_TRUE(settings.SaveSettings(true));
        const QString directoryFile = desk::programObjects().Directory->DatabaseConnection()->databaseName();
        const QString trace = qlGeneral::CurrentTraceFile();
        run->stop();

        const QString machine = services::machineConfigFolder() + QStringLiteral("/registry.ini");
        ASSERT_TRUE(config::IniFile(machine).contains(config::kMakerKey + QStringLiteral("\\Newsroom"),
                                                      QStringLiteral("SiteKey")));
        EXPECT_EQ(octal(statOf(machine).mode), "0600") << "the site key";
        EXPECT_EQ(octal(statOf(services::userConfigFolder() + QStringLiteral("/registry.ini")).mode), "0600");

        // Every database file: the directory's private, the others the group's
        // to read; SQLite's journals as their database.
        QStringList expected, databases;
        const QStringList files = modesBelow(folder(), {"*.sqlite", "*.sqlite-wal", "*.sqlite-shm"}, QDir::Files);
        const QString fixturesOwn = QDir(folder()).relativeFilePath(address().filePath());
        for (const QString &line : files) {
            const QString path = line.section(QLatin1Char(' '), 0, 0);
            if (path.startsWith(fixturesOwn)) {
                expected << line; // the test's own database, made before the run
                continue;
            }
            const bool directory = folder() + QLatin1Char('/') + path.section(QStringLiteral(".sqlite"), 0, 0) +
                                       QStringLiteral(".sqlite") ==
                                   directoryFile;
            expected << path + (directory ? QStringLiteral(" 0600") : QStringLiteral(" 0640"));
            if (path.endsWith(QLatin1String(".sqlite")))
                databases << path;
        }
        EXPECT_EQ(files, expected);
        // The store's catalogue and the directory on both engines, the news
        // database's file too on SQLite.
        EXPECT_EQ(databases.size(), isServer() ? 2 : 3) << files.join(", ").toStdString();
        EXPECT_TRUE(directoryFile.startsWith(folder())) << directoryFile.toStdString();

        // The traces.
        ASSERT_TRUE(trace.startsWith(folder() + QStringLiteral("/state/"))) << trace.toStdString();
        for (const QString &line : modesBelow(folder() + QStringLiteral("/state"), {"*.log"}, QDir::Files))
            EXPECT_TRUE(line.endsWith(QLatin1String(" 0640"))) << line.toStdString();
        // The folders the run made.
        for (const QString &below : {QStringLiteral("/state"), QStringLiteral("/news")})
            for (const QString &line : modesBelow(folder() + below, {}, QDir::Dirs))
                EXPECT_TRUE(line.endsWith(QLatin1String(" 0750"))) << (below + QLatin1Char('/') + line).toStdString();
        EXPECT_EQ(octal(statOf(folder() + QStringLiteral("/state")).mode), "0750");
        // Whatever else the run made in its folders (the news log, the
        // templates, the database folder's mark): nobody else's, and only
        // the account's to change.
        QStringList open;
        for (const QString &below : {QStringLiteral("/news"), QStringLiteral("/state")}) {
            QDirIterator it(folder() + below, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if ((statOf(path).mode & 0027) != 0)
                    open << path + QLatin1Char(' ') + octal(statOf(path).mode);
            }
        }
        EXPECT_TRUE(open.isEmpty()) << open.join(", ").toStdString();
    }

    mode_t m_mask = 022;
    QByteArray m_stateHome;
};

TEST_P(FileModes, AFirstRunKeepsItsFilesFromOtherAccounts)
{
    checkFirstRun();
}

// The same under an umask that would leave everything open to everyone.
TEST_P(FileModes, AFirstRunUnderAnOpenUmaskKeepsItsFilesFromOtherAccountsToo)
{
    ::umask(0);
    checkFirstRun();
}

TEST_P(FileModes, FoldersSharedByAGroupGiveItTheFilesAndHandSetModesStay)
{
    // The machine scope and a data folder shared by this account's own
    // group, as a station shares them by the group its users have in common.
    const QString machine = services::machineConfigFolder();
    ASSERT_TRUE(config::MakeFolder(machine));
    const QString shared = folder() + QStringLiteral("/shared");
    ASSERT_TRUE(config::MakeFolder(shared));
    for (const QString &made : {machine, shared})
        ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), 02770), 0);
    const gid_t group = statOf(machine).group;

    const QString registry = machine + QStringLiteral("/station.ini");
    ASSERT_TRUE(config::IniFile(registry).write("Software\\Quenlow\\Newsroom", "SiteKey", "c2VjcmV0"));
    EXPECT_EQ(octal(statOf(registry).mode), "0660");
    EXPECT_EQ(statOf(registry).group, group);
    const QString data = shared + QStringLiteral("/news/Logs");
    ASSERT_TRUE(config::MakeFolder(data));
    EXPECT_EQ(octal(statOf(data).mode), "02770");
    EXPECT_EQ(octal(statOf(shared + QStringLiteral("/news")).mode), "02770");
    QString error;
    const QString file = shared + QStringLiteral("/news/Kelvane.sqlite");
    auto connection = database::Connection::openFile(file, database::OpenMode::CreateIfMissing, &error);
    ASSERT_TRUE(connection) << error.toStdString();
    ASSERT_TRUE(connection->exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
    EXPECT_EQ(octal(statOf(file).mode), "0660");

    // A mode a station set by hand stays through a rewrite.
    ASSERT_EQ(::chmod(QFile::encodeName(registry).constData(), 0640), 0);
    ASSERT_TRUE(config::IniFile(registry).write("Software\\Quenlow\\Newsroom", "Other", "1"));
    EXPECT_EQ(octal(statOf(registry).mode), "0640");

    // Once no group shares it, new files are the account's alone.
    ASSERT_EQ(::chmod(QFile::encodeName(machine).constData(), 0750), 0);
    const QString personal = machine + QStringLiteral("/other.ini");
    ASSERT_TRUE(config::IniFile(personal).write("Section", "Key", "value"));
    EXPECT_EQ(octal(statOf(personal).mode), "0600");
}

NEWSROOM_ON_BOTH_ENGINES(FileModes);
