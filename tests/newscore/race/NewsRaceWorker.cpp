// One workstation of the race tests, as a process of its own: it opens the
// news database named on its command line and, at the same time as another
// such process, either takes and gives back a bulletin's lock, or attaches
// files of the same names to one story. It prints what it did, one line a
// fact, for the test to add up.
//
//   newsdb_race_worker lock   <location> <connect text> <name> <bulletin> <count> <id> <folder>
//   newsdb_race_worker attach <location> <connect text> <name> <story>    <count> <id> <folder>
//
// lock: "takes N", "doubles N" (a take while the other process held it, told
// by a marker file in <folder> made only if absent), "errors N".
// attach: "added <file name>" for each file this process attached; the file
// attached as file-<i>.txt holds "worker <id> file <i>".

#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include "database/Connection.h"
#include "services/Interaction.h"
#include "services/ScriptedInteraction.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <exception>

namespace {

int takeLocks(newscore::cNewsDB &db, int32_t bulletin, int count, const QString &folder)
{
    int takes = 0, doubles = 0, errors = 0;
    const QString marker = QDir(folder).filePath(QStringLiteral("held"));
    for (int i = 0; i < count; ++i) {
        try {
            if (db.IsNewsItemLocked(newscore::nitBulletin, bulletin) || !db.SetBulletinLock(bulletin, true))
                continue;
        } catch (const std::exception &) {
            ++errors;
            continue;
        }
        ++takes;
        QFile held(marker);
        const bool alone = held.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!alone)
            ++doubles;
        held.close();
        QThread::usleep(300);
        if (alone)
            QFile::remove(marker);
        if (!db.SetBulletinLock(bulletin, false))
            ++errors;
    }
    std::printf("takes %d\ndoubles %d\nerrors %d\n", takes, doubles, errors);
    return 0;
}

int attachFiles(newscore::cNewsDB &db, int32_t reference, int count, const QString &id, const QString &folder)
{
    const auto story = db.GetStory(reference);
    if (!story) {
        std::fprintf(stderr, "no story %d\n", reference);
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const QString source = QDir(folder).filePath(QStringLiteral("worker%1-%2.txt").arg(id).arg(i));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral("worker %1 file %2").arg(id).arg(i).toUtf8());
        file.close();
        QString name = QStringLiteral("file-%1.txt").arg(i);
        try {
            if (db.AddAttachmentToStory(story.get(), source, name))
                std::printf("added %s\n", qPrintable(name));
        } catch (const std::exception &error) {
            std::printf("error %s\n", error.what());
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The engine draws its icons: a (headless) graphical application.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: %s lock|attach location connect name reference count id folder\n", argv[0]);
        return 2;
    }
    services::installInteraction(std::make_shared<services::ScriptedInteraction>());
    const database::DatabaseAddress address{args[2], args[3], args[4]};
    QString error;
    const auto connection = database::Connection::open(address, database::OpenMode::ExistingOnly, &error);
    if (!connection) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    auto info = std::make_shared<newscore::DatabaseInfo>();
    info->setDatabaseLocation(address.location);
    info->setConnectText(address.connectText);
    info->setDatabaseName(address.name);
    info->setDatabaseFileName(address.isServer() ? address.name : address.filePath());
    info->setIsSQLServer(address.isServer());
    newscore::cNewsDB db;
    db.setSilentMode(true);
    db.setCaller(directory::Caller::System());
    db.BindOpenDatabase(connection, info, newscore::natEdit);
    const int32_t reference = args[5].toInt();
    const int count = args[6].toInt();
    if (args[1] == QLatin1String("lock"))
        return takeLocks(db, reference, count, args[8]);
    return attachFiles(db, reference, count, args[7], args[8]);
}
