// The [Settings] store on both engines: bound values, the default deletes
// the row, keys meet whatever their letter case, the later of two writers
// wins, and secret values stay out of the trace.

#include "NewsDatabaseFixture.h"

#include "newscore/EngineDebugMode.h"
#include "newscore/database/SettingsTable.h"

#include "services/Clock.h"
#include "services/ConfigRoot.h"

#include <QFile>
#include <QThread>

#include <thread>

using namespace ADO_DatabaseFunctions;

// The tests write and read through the settings functions and use rows() to look at the table
// directly, so a wrong row cannot hide behind a matching read.
class SettingsTableTest : public NewsDatabaseFixture {
protected:
    // COALESCE is needed because joining text with NULL gives NULL, which would lose the key as
    // well. The order by Item lets a test compare the whole table with a fixed list.
    QStringList rows() { return column(R"(SELECT "Item" || '=' || COALESCE("Value", '<null>') FROM "Settings" ORDER BY "Item")"); }
};

TEST_P(SettingsTableTest, WriteReadAndDefaultDeletesTheRow)
{
    database::Connection *c = connection().get();
    EXPECT_EQ(IsSQLServerConnection(c), isServer());

    EXPECT_EQ(WriteSettingToTableADO(c, "Email.Server", "smtp.example.org", ""), 0);
    // The last argument is the default. 180 differs from 200, so a row is written; further down,
    // 200 against 200 removes it again.
    EXPECT_EQ(WriteSettingToTableADO(c, "Stories.ReadWordsPerMinute", 180, 200), 0);
    EXPECT_EQ(WriteSettingToTableADO(c, "Stories.Factor", 0.1, 1.0), 0);
    // The comparison with the default is exact: "Default" is not "default", so the row is stored.
    EXPECT_EQ(WriteSettingToTableADO(c, "Stories.Mode", "Default", "default"), 0) << "case counts for the default";
    EXPECT_EQ(ReadSettingFromTableADO(c, "Email.Server", "").toString(), "smtp.example.org");
    EXPECT_EQ(ReadSettingFromTableADO(c, "Stories.ReadWordsPerMinute", 200).toInt(), 180);
    EXPECT_EQ(ReadSettingFromTableADO(c, "Stories.Factor", 1.0).toDouble(), 0.1);
    EXPECT_EQ(ReadSettingFromTableADO(c, "Missing.Key", 42).toInt(), 42);

    EXPECT_EQ(WriteSettingToTableADO(c, "Stories.ReadWordsPerMinute", 200, 200), 0);
    // Deleting a row that never existed is a success too, and it leaves nothing behind.
    EXPECT_EQ(WriteSettingToTableADO(c, "Never.Written", 5, 5), 0);
    EXPECT_EQ(rows(), QStringList({"Email.Server=smtp.example.org", "Stories.Factor=0.1", "Stories.Mode=Default"}));
    EXPECT_EQ(ReadSettingFromTableADO(c, "Stories.ReadWordsPerMinute", 200).toInt(), 200);

    // A stored NULL reads as NULL, not as the default.
    EXPECT_EQ(WriteSettingToTableADO(c, "Stories.Empty", QVariant(QMetaType::fromType<QString>()), ""), 0);
    // A valid but null value means a row holding NULL. An invalid one, as below, means that
    // nothing could be read at all.
    const QVariant empty = ReadSettingFromTableADO(c, "Stories.Empty", "default");
    EXPECT_TRUE(empty.isValid() && empty.isNull());

    // No connection or no key: nothing read or written.
    EXPECT_FALSE(ReadSettingFromTableADO(nullptr, "Email.Server", "x").isValid());
    EXPECT_FALSE(ReadSettingFromTableADO(c, "  ", "x").isValid());
    EXPECT_EQ(WriteSettingToTableADO(nullptr, "Email.Server", "x", ""), 0);
    EXPECT_EQ(WriteSettingToTableADO(c, "", "x", ""), 0);
    // The three rows from above and Stories.Empty: the refused writes added none.
    EXPECT_EQ(rows().size(), 4);
}

TEST_P(SettingsTableTest, KeysMeetWhateverTheirCaseAndBlanks)
{
    database::Connection *c = connection().get();
    struct Case {
        const char *written;
        const char *read;
    };
    // The cases cover plain letters, then surrounding blanks with an apostrophe, which would break
    // a statement built by joining text, then accented letters, which SQLite's built-in NOCASE
    // does not fold.
    const Case cases[] = {
        {"Stories.LastItemFiledXML", "stories.lastitemfiledxml"},
        {"  O'Brien.Key ", "o'brien.KEY"},
        {"Émission.Données", "éMISSION.dONNÉES"},
    };
    for (const Case &k : cases) {
        const QString written = QString::fromUtf8(k.written);
        const QString read = QString::fromUtf8(k.read);
        ASSERT_EQ(WriteSettingToTableADO(c, written, "first", ""), 0) << k.written;
        ASSERT_EQ(WriteSettingToTableADO(c, read, "second", ""), 0) << k.read;
        EXPECT_EQ(ReadSettingFromTableADO(c, written, "").toString(), "second") << k.written;
        // The second write changed the value and left the key as first written, without its
        // blanks: "O'Brien.Key" for the second case.
        EXPECT_EQ(column(R"(SELECT "Item" FROM "Settings" WHERE "Item" = ?)", {read}), QStringList{written.trimmed()})
            << "one row, with the first writer's key";
        // The empty value equals the default, so this deletes the row through a third spelling of
        // the key.
        ASSERT_EQ(WriteSettingToTableADO(c, written.toUpper(), "", ""), 0);
        EXPECT_TRUE(column(R"(SELECT "Item" FROM "Settings" WHERE "Item" = ?)", {read}).isEmpty()) << k.read;
    }
}

// In PostgreSQL one failed statement spoils the whole transaction, so a write may not try an
// insert and simply recover from its failure. Updating, inserting and deleting are each followed
// by more work, and the commit must keep all of it.
TEST_P(SettingsTableTest, NothingFailsInsideATransaction)
{
    database::Connection *c = connection().get();
    ASSERT_EQ(WriteSettingToTableADO(c, "Settings.LastChanged", "1", ""), 0);
    ASSERT_TRUE(c->beginTransaction());
    EXPECT_EQ(WriteSettingToTableADO(c, "Settings.LastChanged", "2", ""), 0);
    EXPECT_EQ(WriteSettingToTableADO(c, "New.Key", "3", ""), 0);
    EXPECT_EQ(WriteSettingToTableADO(c, "New.Key", "", ""), 0);
    EXPECT_EQ(WriteSettingToTableADO(c, "Other.Key", "4", ""), 0);
    ASSERT_TRUE(c->commit()) << c->lastError().toStdString();
    EXPECT_EQ(rows(), QStringList({"Other.Key=4", "Settings.LastChanged=2"}));
}

TEST_P(SettingsTableTest, TwoWorkstationsWritingOneNewKeyTheLaterWins)
{
    // The first workstation's insert is not yet committed when the second
    // writes: the second finds no row to update, and its insert meets the
    // first one's row. It waits, then overwrites it.
    ASSERT_TRUE(db().beginTransaction());
    ASSERT_EQ(WriteSettingToTableADO(connection().get(), "Stories.Shared", "first", ""), 0);
    int32_t second = -99;
    std::thread other([&] {
        std::shared_ptr<database::Connection> connection = openAnother();
        second = connection ? WriteSettingToTableADO(connection.get(), "Stories.Shared", "second", "") : -98;
    });
    // Gives the other thread time to reach its write while the first row is still uncommitted. If
    // it is slower, it finds the committed row and updates it, and the expected result is the
    // same.
    QThread::msleep(300);
    ASSERT_TRUE(db().commit());
    other.join();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(rows(), QStringList{"Stories.Shared=second"});
}

TEST_P(SettingsTableTest, MailPasswordsStayOutOfTheTrace)
{
    database::Connection *c = connection().get();
    // The trace is switched on for the three writes only, and off again before the file is read.
    newscore::SetDebugMode(10);
    EXPECT_EQ(WriteSettingToTableADO(c, "Email.Password", "s3cret-mail", ""), 0);
    EXPECT_EQ(WriteSettingToTableADO(c, "wkx.password", "s3cret-web", ""), 0);
    EXPECT_EQ(WriteSettingToTableADO(c, "Email.Server", "smtp.example.org", ""), 0);
    newscore::SetDebugMode(0);

    const QDateTime now = services::nowLocal();
    QFile trace(services::userStateFolder() + "/DebugFiles/Brisola." + now.toString("yyyyMMdd") + ".log");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly)) << trace.fileName().toStdString();
    const QString text = QString::fromUtf8(trace.readAll());
    // The default is masked along with the value, even though it is empty here; the server's
    // address below shows that ordinary settings are traced in full.
    EXPECT_TRUE(text.contains("Start ADO_DatabaseFunctions:WriteSettingToTableADO Name='Email.Password', "
                              "Value='***', Default='***'"));
    EXPECT_TRUE(text.contains("Name='Email.Server', Value='smtp.example.org', Default=''"));
    // Both passwords contain this text, so one search covers the two keys, whatever the letter
    // case of "password" in them.
    EXPECT_FALSE(text.contains("s3cret"));
    // Only the trace is masked; the table holds the password as it was given.
    EXPECT_EQ(ReadSettingFromTableADO(c, "Email.Password", "").toString(), "s3cret-mail");
}

NEWSROOM_ON_BOTH_ENGINES(SettingsTableTest);
