// The catalogue of news databases on each engine: creating one in an empty
// folder, one folder per database, finding and reading what is known of a
// database, storing its station name, and passwords kept out of traces.

#include "OpenedNewsDBFixture.h"

#include "newscore/database/DatabaseFolder.h"
#include "newscore/database/NewsDatabaseCatalogue.h"
#include "newscore/database/NewsTables.h"

#include <QFileInfo>

namespace Catalogue = newscore::NewsDatabaseCatalogue;
using database::DatabaseAddress;

class NewsDatabaseCatalogueTest : public OpenedNewsDBFixture {
protected:
    DatabaseAddress freshAddress(const QString &folderName, const QString &name)
    {
        const DatabaseAddress fresh{folder() + "/" + folderName, address().connectText, uniqueName(name)};
        extraDatabase(fresh.name, false);
        return fresh;
    }
    // Whether the database exists: its SQLite file, or the server's database.
    bool exists(const DatabaseAddress &where)
    {
        QString error;
        return bool(database::Connection::open(where, database::OpenMode::ExistingOnly, &error));
    }
};

TEST_P(NewsDatabaseCatalogueTest, CreatesAReadyDatabaseInAnEmptyFolder)
{
    const DatabaseAddress fresh = freshAddress("Station", "Fresh News");
    QString error;
    ASSERT_TRUE(Catalogue::CreateNewsDatabase(fresh, "Test FM", &error)) << error.toStdString();
    for (const char *sub : {"Temp", "Logs", "StoryFiles"})
        EXPECT_TRUE(QFileInfo(fresh.location + "/" + sub).isDir()) << sub;

    const Catalogue::Entry entry = Catalogue::Find(fresh);
    ASSERT_TRUE(entry.info);
    ASSERT_TRUE(entry.connection);
    EXPECT_EQ(entry.info->DatabaseLocation(), fresh.location);
    EXPECT_EQ(entry.info->ConnectText(), fresh.connectText);
    EXPECT_EQ(entry.info->DatabaseName(), fresh.name);
    EXPECT_EQ(entry.info->DatabaseFileName(), isServer() ? fresh.name : fresh.location + "/" + fresh.name + ".sqlite");
    EXPECT_EQ(entry.info->StationName(), "Test FM");
    EXPECT_FLOAT_EQ(entry.info->Version(), 4.023f);
    EXPECT_EQ(entry.info->IsSQLServer(), isServer());
    QStringList tables;
    ASSERT_TRUE(entry.connection->dialect().listTables(*entry.connection, &tables));
    EXPECT_EQ(tables.size(), newscore::NewsTableDefinitions(!isServer()).size());
    if (isServer()) {
        // Text folds for every letter only in a UTF-8 database.
        database::Query folds = entry.connection->query(R"(SELECT 'Émile'::citext = 'éMILE'::citext)");
        ASSERT_TRUE(folds.next()) << folds.error().toStdString();
        EXPECT_TRUE(folds.value(0).toBool());
    }

    ASSERT_TRUE(Catalogue::StoreStationName(fresh, "Other FM"));
    EXPECT_EQ(Catalogue::ReadDatabaseInfo(fresh)->StationName(), "Other FM");
    EXPECT_EQ(mainRecord(*entry.connection), "4.023|Other FM");

    // The same database again is refused and the first is kept.
    EXPECT_FALSE(Catalogue::CreateNewsDatabase(fresh, "Again", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Catalogue::ReadDatabaseInfo(fresh)->StationName(), "Other FM");
}

TEST_P(NewsDatabaseCatalogueTest, OneFolderBelongsToOneDatabase)
{
    const DatabaseAddress first = freshAddress("Shared", "First");
    QString error;
    ASSERT_TRUE(Catalogue::CreateNewsDatabase(first, "First FM", &error)) << error.toStdString();

    DatabaseAddress second = freshAddress("Shared", "Second");
    EXPECT_FALSE(Catalogue::CreateNewsDatabase(second, "Second FM", &error));
    EXPECT_TRUE(error.contains("already belongs")) << error.toStdString();
    EXPECT_TRUE(error.contains(first.name)) << error.toStdString();
    EXPECT_FALSE(exists(second));
    EXPECT_EQ(Catalogue::ReadDatabaseInfo(first)->StationName(), "First FM");

    // A folder from before the mark, holding another database's file.
    const QString unmarked = folder() + "/Unmarked";
    ASSERT_TRUE(QDir().mkpath(unmarked));
    QFile other(unmarked + "/Other.sqlite");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    second.location = unmarked;
    EXPECT_FALSE(Catalogue::CreateNewsDatabase(second, "Second FM", &error));
    EXPECT_TRUE(error.contains("Other.sqlite")) << error.toStdString();
    EXPECT_FALSE(exists(second));

    // A file where the folder should be, and names that are no file names.
    QFile plain(folder() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    second.location = folder() + "/plain";
    EXPECT_FALSE(Catalogue::CreateNewsDatabase(second, "Second FM", &error));
    EXPECT_FALSE(exists(second));
    EXPECT_FALSE(Catalogue::CreateNewsDatabase({"relative/folder", address().connectText, second.name}, "", &error));
    if (!isServer()) {
        for (const QString &name : {QString("../escape"), QString(".sqlite"), QString("")}) {
            EXPECT_FALSE(Catalogue::CreateNewsDatabase({folder() + "/Names", QString(), name}, "", &error))
                << name.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(folder() + "/escape.sqlite"));
    }

    // The free folder of the second database takes it.
    second.location = folder() + "/Second";
    ASSERT_TRUE(Catalogue::CreateNewsDatabase(second, "Second FM", &error)) << error.toStdString();
    EXPECT_EQ(newscore::DatabaseFolder::ReadOwner(second.location).name,
              isServer() ? second.name : second.name + ".sqlite");
}

TEST_P(NewsDatabaseCatalogueTest, FailedCreateLeavesNoDatabaseBehind)
{
    // A file stands where the working folder "Temp" belongs.
    const DatabaseAddress fresh = freshAddress("Blocked", "Blocked");
    ASSERT_TRUE(QDir().mkpath(fresh.location));
    QFile blocker(fresh.location + "/Temp");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(Catalogue::CreateNewsDatabase(fresh, "Test FM", &error));
    EXPECT_TRUE(error.contains("working folders")) << error.toStdString();
    EXPECT_FALSE(exists(fresh));
    EXPECT_FALSE(QFileInfo::exists(fresh.location + "/" + newscore::DatabaseFolder::kOwnerFileName));

    // Once the folder is free, the same database can be made.
    ASSERT_TRUE(QFile::remove(fresh.location + "/Temp"));
    ASSERT_TRUE(Catalogue::CreateNewsDatabase(fresh, "Test FM", &error)) << error.toStdString();
    EXPECT_TRUE(exists(fresh));
}

TEST_P(NewsDatabaseCatalogueTest, FindsNothingWhereNoNewsDatabaseCanBeRead)
{
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Description" ("SubType", "Version", "StationName") VALUES (2, 9.5, 'Sub'))"));
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Description" ("SubType", "Version", "StationName") VALUES (NULL, 4.002, 'Main'))"));
    // The main record, though a sub-record comes first.
    const std::shared_ptr<newscore::DatabaseInfo> info = Catalogue::ReadDatabaseInfo(address());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->StationName(), "Main");
    EXPECT_FLOAT_EQ(info->Version(), 4.002f);

    const DatabaseAddress empty = extraDatabase(uniqueName("Empty"));
    if (!isServer()) {
        QString error;
        ASSERT_TRUE(database::Connection::open(empty, database::OpenMode::CreateIfMissing, &error));
    }
    struct Case {
        const char *what;
        DatabaseAddress where;
        bool connectionFailed;
    };
    const QList<Case> cases = {
        {"no folder", {"", address().connectText, address().name}, false},
        {"no name", {address().location, address().connectText, ""}, false},
        {"a folder that does not exist", {folder() + "/none", address().connectText, address().name}, false},
        {"a database without a description", empty, false},
        {"a password in the connection text", {address().location, "host=localhost password=secret", "News"}, true},
        {"a server that refuses", {address().location, "host=127.0.0.1 port=1 connect_timeout=5", "News"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Catalogue::Entry entry = Catalogue::Find(c.where);
        EXPECT_FALSE(entry.info);
        EXPECT_FALSE(entry.connection);
        EXPECT_EQ(entry.errorNumber != 0, c.connectionFailed);
        EXPECT_FALSE(entry.error.contains("secret")) << entry.error.toStdString();
    }
    if (!isServer()) {
        EXPECT_FALSE(Catalogue::Find({address().location, "", "Missing"}).info);
        EXPECT_FALSE(QFileInfo::exists(address().location + "/Missing.sqlite"));
    }
}

TEST(NewsDatabaseCatalogue, PasswordsAreMaskedInConnectionTexts)
{
    const QList<QPair<QString, QString>> cases = {
        {"host=db user=news", "host=db user=news"},
        {"host=db password=secret user=news", "host=db password=**** user=news"},
        {"host=db;PWD=secret;user=news", "host=db;PWD=****;user=news"},
        {"password = 'se cret' host=db", "password = **** host=db"},
        {"Password='a\\'b' sslmode=require", "Password=**** sslmode=require"},
        {"", ""},
    };
    for (const auto &[text, masked] : cases)
        EXPECT_EQ(Catalogue::MaskPasswords(text), masked) << text.toStdString();
}

NEWSROOM_ON_BOTH_ENGINES(NewsDatabaseCatalogueTest);
