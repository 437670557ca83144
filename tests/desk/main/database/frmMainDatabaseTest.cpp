// Opening the news database through the main window, on both engines: the
// profile's news database location is the test's folder, and its connection
// the test server's settings on PostgreSQL (empty: SQLite files).
#include "KelvaneDatabaseFixture.h"

#include "commands/StoryRedating.h"

#include "files/ShippedFiles.h"
#include "utility/UtilityObjects.h"

#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "database/Connection.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/database/DatabaseServer.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"

#include <QComboBox>
#include <QDir>
#include <QTimeZone>
#include <QFile>

using namespace kelvanetest;

namespace {

class frmMainDatabase : public KelvaneDatabaseFixture {
protected:
    // The first run without the database: the administrator, then No.
    void firstRunWithoutDatabase()
    {
        run->answerer().answer(QStringList{kAdmin, kPassword});
        run->answerer().answer(int(services::vbNo));
        ASSERT_TRUE(run->start()) << run->trace().toStdString();
    }
    void restartAs(const QString &user, const QString &password, const QString &lastDatabase,
                   const QVariantList &moreAnswers = {})
    {
        run->stop();
        ql::registryUtility().WriteString(config::RegistryRoot::CurrentUser, QString::fromLatin1(desk::kNewsKey),
                                          QStringLiteral("LastV4Database"), lastDatabase);
        run->answerer().clear();
        run->answerer().answer(QStringList{user, password});
        for (const QVariant &answer : moreAnswers)
            run->answerer().answer(answer);
        ASSERT_TRUE(run->start()) << run->trace().toStdString();
    }
    QString openName() const
    {
        const auto info = desk::newsProgram().NewsDB->DatabaseInfo();
        return info ? info->DatabaseName() : QString();
    }
    void addReporter()
    {
        auto directory = run->openDirectory();
        auto user = directory->CreateUser(QStringLiteral("reporter"));
        user->Rights().setCreateStories(true);
        ASSERT_TRUE(directory->SaveUser(*user) && directory->SetPassword(*user, QStringLiteral("pw")));
    }

};

} // namespace

TEST_P(frmMainDatabase, NoDatabaseAndNoLeavesTheWindowWithoutOne)
{
    firstRunWithoutDatabase();
    EXPECT_TRUE(openName().isEmpty());
    EXPECT_EQ(run->window->windowTitle(), QStringLiteral("Quenlow Orvella News - ") + kAdmin + QStringLiteral(" Logged on"));
    EXPECT_FALSE(run->window->mnu(QStringLiteral("mnuView"))->isEnabled());
    EXPECT_TRUE(run->window->mnu(QStringLiteral("mnuFile"))->isEnabled());
    EXPECT_FALSE(QDir(folder() + QStringLiteral("/news/Kelvane")).exists());
}

TEST_P(frmMainDatabase, YesCreatesAndOpensKelvane)
{
    ASSERT_TRUE(run->firstRun());
    EXPECT_EQ(openName(), QStringLiteral("Kelvane"));
    EXPECT_EQ(desk::newsProgram().NewsDB->DatabaseInfo()->IsSQLServer(), isServer());
    EXPECT_EQ(desk::newsProgram().NewsDB->DatabaseInfo()->DatabaseLocation(), folder() + QStringLiteral("/news/Kelvane"));
    EXPECT_TRUE(run->window->mnu(QStringLiteral("mnuView"))->isEnabled());
}

TEST_P(frmMainDatabase, OneDatabaseOpensAtOnceUnlessTheUserMayChoose)
{
    ASSERT_TRUE(run->firstRun());
    addReporter();
    // Without the news administration right: opened without a question.
    restartAs(QStringLiteral("reporter"), QStringLiteral("pw"), QString());
    EXPECT_EQ(openName(), QStringLiteral("Kelvane"));
    EXPECT_TRUE(run->answerer().shown(QStringLiteral("list")).isEmpty());
    // With it: the choice, the database offered.
    restartAs(kAdmin, kPassword, QString(), {QStringLiteral("Kelvane")});
    const auto lists = run->answerer().shown(QStringLiteral("list"));
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.first().offered.toStringList(), QStringList{QStringLiteral("Kelvane")});
    EXPECT_EQ(openName(), QStringLiteral("Kelvane"));
}

TEST_P(frmMainDatabase, TheFileExtensionIsStrippedInAnyLetterCase)
{
    ASSERT_TRUE(run->firstRun());
    restartAs(kAdmin, kPassword, QStringLiteral("Kelvane.SQLITE"));
    EXPECT_EQ(openName(), QStringLiteral("Kelvane"));
    EXPECT_TRUE(run->answerer().shown(QStringLiteral("list")).isEmpty());
}

TEST_P(frmMainDatabase, AMissingLastDatabaseOffersTheChoice)
{
    ASSERT_TRUE(run->firstRun());
    restartAs(kAdmin, kPassword, QStringLiteral("Gone"), {QStringLiteral("Kelvane")});
    EXPECT_EQ(run->answerer().shown(QStringLiteral("list")).size(), 1);
    EXPECT_TRUE(run->trace().contains(QStringLiteral("Database is missing")));
    EXPECT_EQ(openName(), QStringLiteral("Kelvane"));
    EXPECT_EQ(ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser, QString::fromLatin1(desk::kNewsKey),
                                               QStringLiteral("LastV4Database")),
              QStringLiteral("Kelvane"));
}

TEST_P(frmMainDatabase, TemplatesAreCopiedOnlyWhenMissingOrEmpty)
{
    const QString shipped = ql::ShippedFilesFolder() + QStringLiteral("/HTMLDocs");
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray shippedPrint = read(shipped + QStringLiteral("/printstory.htm"));
    ASSERT_FALSE(shippedPrint.isEmpty()) << "the build ships the print template";
    ASSERT_TRUE(run->firstRun());
    const QString templates = desk::newsProgram().NewsDB->WKX()->TemplatePath();
    ASSERT_FALSE(templates.isEmpty());
    {
        QFile own(templates + QStringLiteral("/storytemplate.htm"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(own.write("the station's own"), 17);
    }
    QFile::remove(templates + QStringLiteral("/printstory.htm"));
    const QString bulletin = QStringLiteral("/PrintBulletin.htm");
    const QByteArray shippedBulletin = read(shipped + bulletin);
    ASSERT_FALSE(shippedBulletin.isEmpty()) << "the build ships the bulletin print template";
    {
        QFile empty(templates + bulletin);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    restartAs(kAdmin, kPassword, QStringLiteral("Kelvane"));
    EXPECT_EQ(read(templates + QStringLiteral("/printstory.htm")), shippedPrint);
    EXPECT_EQ(read(templates + bulletin), shippedBulletin) << "an empty template is replaced";
    EXPECT_EQ(read(templates + QStringLiteral("/storytemplate.htm")), QByteArray("the station's own"));
}


// Re-dating counts whole days between UTC dates: at 23:30 local time east
// and west of Greenwich the newest story lands on today's UTC date, its time
// of day kept, and every other story moves by the same days.
TEST_P(frmMainDatabase, RedatingMovesCreatedByWholeUtcDays)
{
    ASSERT_TRUE(run->firstRun());
    auto &db = *desk::newsProgram().NewsDB;
    auto connection = db.ADOConnection();
    ASSERT_TRUE(connection);
    QList<int32_t> stories;
    for (const char *title : {"Older story", "Newest story"}) {
        auto story = db.GetNewStory();
        story->setTitle(QString::fromLatin1(title));
        ASSERT_TRUE(db.SaveStory(story));
        stories << story->Reference();
    }
    const QDateTime older(QDate(2026, 2, 20), QTime(8, 0), Qt::UTC);
    const QDateTime newest(QDate(2026, 3, 1), QTime(22, 15), Qt::UTC);
    const auto created = [&](int32_t reference) {
        auto row = connection->query(QStringLiteral(R"(SELECT "Created" FROM "Stories" WHERE "Reference" = ?)"), {reference});
        return row.next() ? row.dateValue(0) : QDateTime();
    };
    for (const char *zone : {"Asia/Tokyo", "America/Los_Angeles"}) {
        // Any story the new database came with was changed before these two.
        ASSERT_TRUE(connection->exec(QStringLiteral(R"(UPDATE "Stories" SET "Created" = ?, "LastModified" = ?)"), {older, older}));
        const QString sql = QStringLiteral(R"(UPDATE "Stories" SET "Created" = ?, "LastModified" = ? WHERE "Reference" = ?)");
        ASSERT_TRUE(connection->exec(sql, {older, older, stories[0]}));
        ASSERT_TRUE(connection->exec(sql, {newest, newest.addSecs(60), stories[1]}));
        const QDateTime now = QDateTime(QDate(2026, 3, 8), QTime(23, 30), QTimeZone(zone)).toUTC();
        const auto days = desk::RedateStories(*connection, now);
        ASSERT_TRUE(days) << zone;
        EXPECT_EQ(*days, newest.date().daysTo(now.date())) << zone;
        EXPECT_EQ(created(stories[1]), QDateTime(now.date(), newest.time(), Qt::UTC)) << zone;
        EXPECT_EQ(created(stories[0]), older.addDays(*days)) << zone;
    }
    // Today's newest story: nothing moves.
    EXPECT_EQ(desk::RedateStories(*connection, created(stories[1])), 0);
}

NEWSROOM_ON_BOTH_ENGINES(frmMainDatabase);

// Changing the news database shows the new one's story list from its top,
// whatever the list showed before.
TEST_P(frmMainDatabase, ChangingTheDatabaseResetsTheStoryList)
{
    ASSERT_TRUE(run->firstRun());
    ASSERT_EQ(newscore::DatabaseServer(folder() + QStringLiteral("/news"), connectText).CreateDatabase(QStringLiteral("Second")), 0);
    newscore::uStoryList list;
    list.InitProperties();
    list.setNewsDatabase(desk::newsProgram().NewsDB.get());
    run->window->ConnectStoryList(&list);
    list.SetCategory(newscore::nitAudio, 0, true);
    list.comboDateRange->setCurrentIndex(list.comboDateRange->count() - 1);
    ASSERT_EQ(list.SelectedCategoryType(), newscore::nitAudio);
    ASSERT_NE(list.comboDateRange->currentIndex(), 0);

    run->answerer().answer(QStringLiteral("Second"));
    run->window->mnuChangeDB_Click();
    EXPECT_EQ(openName(), QStringLiteral("Second"));
    EXPECT_EQ(list.SelectedCategoryType(), newscore::nitStory);
    EXPECT_EQ(list.comboDateRange->currentIndex(), 0);
}
