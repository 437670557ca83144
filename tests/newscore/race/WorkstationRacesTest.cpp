// Two workstations, as two processes, racing on one news database of each
// engine: taking one bulletin's lock 500 times each (never both hold it), and
// attaching 200 files of the same names to one story (every name stored
// once, every copy holding the content of the workstation whose add
// succeeded). Each test prints its figures.

#include "NewsDBSettingsFixture.h"
#include "RaceWorkers.h"

#include "newscore/items/cNewsStory.h"

#include "database/Connection.h"

#include <QDir>
#include <QFile>
#include <QMap>

class BulletinLockRace : public NewsDBSettingsFixture {};
class AttachmentRace : public NewsDBSettingsFixture {};

TEST_P(BulletinLockRace, NeverTwoWorkstationsHoldTheLock)
{
    int32_t bulletin = 0;
    {
        // Let go before the workstations start: on SQLite a statement still
        // open keeps its write.
        database::Query added = db().query(
            R"(INSERT INTO "Bulletins" ("Title", "Locked") VALUES ('Six o''clock', 0) RETURNING "Reference")");
        ASSERT_TRUE(added.isOk() && added.next()) << added.error().toStdString();
        bulletin = added.value(0).toInt();
    }

    const auto runs = racetest::runWorkers(2, "lock", address(), bulletin, 500, folder());
    int takes = 0, doubles = 0, errors = 0;
    for (const auto &run : runs) {
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        takes += racetest::figure(run, "takes");
        doubles += racetest::figure(run, "doubles");
        errors += racetest::figure(run, "errors");
    }
    std::printf("bulletin lock race: %d takes, %d double holds, %d errors\n", takes, doubles, errors);
    EXPECT_EQ(doubles, 0);
    EXPECT_EQ(errors, 0);
    EXPECT_GT(takes, 0);
    EXPECT_EQ(column(R"(SELECT "Locked" FROM "Bulletins" WHERE "Reference" = ?)", {bulletin}), QStringList{"0"});
}

TEST_P(AttachmentRace, EveryNameIsStoredOnceWithTheContentOfItsAdder)
{
    auto story = std::make_shared<newscore::cNewsStory>();
    story->setTitle("Pictures");
    story->setBody("<p>Text</p>");
    story->setFullStory(true);
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();
    constexpr int kFiles = 200;

    const auto runs = racetest::runWorkers(2, "attach", address(), reference, kFiles, folder());
    QMap<QString, QStringList> adders; // file name -> the workers told "added"
    int adds = 0, errors = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].exitCode, 0) << runs[i].errors.toStdString();
        for (const QString &line : runs[i].lines) {
            if (line.startsWith("added ")) {
                adders[line.mid(6)] << QString::number(i + 1);
                ++adds;
            } else if (line.startsWith("error ")) {
                ++errors;
                ADD_FAILURE() << line.toStdString();
            }
        }
    }
    const QStringList stored = column(R"(SELECT "ImageFilename" FROM "StoryAttachments" WHERE "StoryReference" = ?)",
                                      {reference});
    const int duplicates = int(stored.size() - QSet<QString>(stored.cbegin(), stored.cend()).size());
    int wrongContent = 0;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("file-%1.txt").arg(i);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(stored.count(name), 1);
        ASSERT_EQ(adders.value(name).size(), 1) << adders.value(name).join(",").toStdString();
        QFile copy(QDir(address().location).filePath(QStringLiteral("StoryFiles/%1-%2").arg(reference).arg(name)));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        if (QString::fromUtf8(copy.readAll()) != QStringLiteral("worker %1 file %2").arg(adders.value(name).first()).arg(i))
            ++wrongContent;
    }
    std::printf("attachment race: %d adds of %d names by 2 workstations, %d duplicate rows, %d copies with another's "
                "content, %d errors\n",
                adds, kFiles, duplicates, wrongContent, errors);
    EXPECT_EQ(adds, kFiles);
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(wrongContent, 0);
}

NEWSROOM_ON_BOTH_ENGINES(BulletinLockRace);
NEWSROOM_ON_BOTH_ENGINES(AttachmentRace);
