// The news database's structure on both engines: exactly the tables, columns
// and indexes of the design for the engine's role, built and upgraded by the
// structure validation, which only adds and lets workstations take turns.

#include "NewsDatabaseFixture.h"

#include "database/SchemaLock.h"
#include "services/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <latch>
#include <map>
#include <thread>

using database::Connection;
using database::SchemaReport;
using newscore::ValidateDatabaseStructure;

namespace {

// Columns as "Name:type", type i integer, s smallint, r real, d date, t
// text; "!" not null, "+" numbered by the database. Indexes as
// "Name(columns)[carried columns]", "p" the primary key, "u" unique. "@"
// stands for the engine's [Settings] index; "*" marks a covering index of
// the server role only.
const std::map<QString, std::pair<const char *, const char *>> kDesign = {
    {"Settings", {"Item:t! Value:t", "@(Item)u"}},
    {"Stories",
     {"Reference:i!+ GUID:t! SourceReference:i Created:d Category:s Type:s Priority:s HasHighlightWords:s Flags:s "
      "Title:t TitleSoundEx:t Author:t Hyperlink:t Body:t BodySoundEx:t BodyShort:t BodyShortSoundEx:t WebTitle:t "
      "WebTitleSoundEx:t WebSubTitle:t WebSubTitleSoundEx:t WebBody:t WebBodySoundEx:t WebBodyShort:t "
      "WebBodyShortSoundEx:t DABBody:t OutCue:t Cut:t OriginalAudioFile:t ExternalReference:t Notes:t NotesSoundEx:t "
      "LastModified:d StartDate:d EndDate:d KillDate:d",
      "Stories$Main(Reference)p Stories$ExternalReference(ExternalReference) Stories$GUID(GUID) "
      "Stories$Created(Created) Stories$LastModified(LastModified) Stories$CategoryStories(Category) "
      "Stories$PriorityStories(Priority) "
      "*Stories$StoryListDisplay(Created,Reference,Category)[Priority,HasHighlightWords,Flags,Title,LastModified]"}},
    {"Audio",
     {"Reference:i!+ HDReference:t Created:d LastModified:d Category:s Title:t TitleSoundEx:t OutCue:t Author:t "
      "AudioDuration:r",
      "Audio$Main(Reference)p Audio$HDReference(HDReference)u "
      "*Audio$AudioListDisplay(Created,Category)[Reference,HDReference,LastModified,Title]"}},
    {"StoriesAudio",
     {"StoryReference:i! Position:s! HDReference:t!",
      "StoriesAudio$Main(StoryReference,Position)p StoriesAudio$HDStories(HDReference,StoryReference)"}},
    {"Bulletins",
     {"Reference:i!+ Category:s Title:t BulletinType:i BulletinTime:r RecordHDReference:t MaxRecordingLength:r "
      "PostRecordingTasks:t Created:d LastModified:d ImportAdverts:i StationDatabase:t PadList:t PadPauses:i "
      "UsedCount:i UsedHistory:t Locked:s",
      "Bulletins$Main(Reference)p Bulletins$Title(Title)"}},
    {"BulletinItems",
     {"BulletinReference:i! Position:i! ItemReference:i! ItemType:i! Locked:s ReferenceTime:r AudioDuration:r "
      "BulletinAmends:t",
      "BulletinItems$Main(BulletinReference,Position)p BulletinItems$RefType(ItemReference,ItemType)"}},
    {"EditHistory",
     {"Reference:i!+ ItemType:i! ItemReference:i! ActionDate:d LoginName:t ComputerName:t Notes:t",
      "EditHistory$Main(Reference)p EditHistory$RefType(ItemType,ItemReference)"}},
    {"Sources",
     {"ItemNumber:i!+ CaptureNetworkName:t ConfigurationFile:t Name:t LastUsed:d", "Sources$Main(ItemNumber)p"}},
    {"StoryDestinations",
     {"StoryReference:i! DestinationItemNumber:s! DateSent:d ConfirmationKey:t Status:i!",
      "StoryDestinations$Main(StoryReference,DestinationItemNumber)p "
      "StoryDestinations$ConfirmKey(ConfirmationKey,Status)"}},
    {"SendTo",
     {"Reference:i!+ Description:t! ItemType:i! FileType:i! FormatString:t FilePath:t FilenamePrefix:t "
      "FilenameFormat:t FilenameSuffix:t",
      "SendTo$Main(Reference)p"}},
    {"TwitterRSSFeeds",
     {"Reference:i!+ FeedType:i! Source:t Category:s Priority:s LastStatusID:t LastRetrieval:d",
      "TwitterRSSFeeds$Main(Reference)p TwitterRSSFeeds$Source(Source)"}},
    {"StoryAttachments",
     {"Reference:i!+ StoryReference:i! Position:i! ImageFilename:t",
      "StoryAttachments$Main(Reference)p StoryAttachments$StoryReference(StoryReference) "
      "StoryAttachments$StoryReferenceFilename(StoryReference,ImageFilename)u "
      "*StoryAttachments$StoryReferencePosition(StoryReference,Position)[ImageFilename]"}},
    {"Description",
     {"Reference:i!+ SubType:i Version:r StationName:t DatabaseLocation:t DatabaseFileName:t LastAccessed:d "
      "LastAccessedSoftware:t",
      "Description$Main(Reference)p Description$SubType(SubType)"}},
};

// These tables have no entry in kDesign. They share the columns below, and each has two indexes
// whose names are built from the table's name. A table missing from both this list and kDesign
// would show up as a surplus in the comparison with allTables().
const char *const kCategoryTables[] = {"StoryCategories", "StoryPriorities", "AudioCategories", "BulletinCategories",
                                       "Destinations"};
// ItemNumber carries "!" but not "+": whoever inserts a category supplies its number, unlike the
// references that the database numbers itself.
const char kCategoryColumns[] = "ItemNumber:i! ParentItemNumber:i SortKey:i Description:t BackColour:i ForeColour:i "
                                "EndHours:i KillHours:i UserLong:i IconReference:t";

// Turns an engine's own type name into the design's letter. An unknown type comes back as "?" plus
// its name, which matches no letter of the design, so the comparison fails and the message still
// shows the type that was found.
QString typeCode(const QString &type)
{
    // The lower-case names are those of the server, the upper-case ones those of SQLite. The
    // lookup is exact, so both spellings of integer and real are needed.
    static const std::map<QString, QString> codes = {
        {"integer", "i"}, {"smallint", "s"}, {"real", "r"}, {"timestamp without time zone", "d"}, {"citext", "t"},
        {"INTEGER", "i"}, {"REAL", "r"}, {"TEXT", "t"}};
    const auto it = codes.find(type);
    return it == codes.end() ? "?" + type : it->second;
}

// The design's words for one table on one engine: SQLite has one integer
// type and keeps dates as text; its key's index has no name of its own.
std::pair<QString, QStringList> designed(const QString &table, bool server)
{
    QString columns;
    QString indexes;
    // A table outside kDesign is taken for a category table without a check, so callers pass only
    // names that come from allTables().
    if (kDesign.count(table)) {
        columns = kDesign.at(table).first;
        indexes = kDesign.at(table).second;
    } else {
        columns = kCategoryColumns;
        indexes = table + "$Main(ItemNumber)p " + table + "$ParentItemNumber(ParentItemNumber,ItemNumber)";
    }
    // The colon keeps the replacement to the type letters: "Category:s" becomes "Category:i" and
    // "Created:d" becomes "Created:t", while the names stay as they are.
    if (!server)
        columns.replace(":s", ":i").replace(":d", ":t");
    QStringList wanted;
    // Splitting at blanks works because an index's words hold none: its columns are parted by
    // commas.
    for (QString index : indexes.split(' ', Qt::SkipEmptyParts)) {
        // A covering index is wanted from the server alone. On SQLite it is left out, so finding
        // one there would fail the test as a surplus index.
        if (index.startsWith('*')) {
            if (!server)
                continue;
            index.remove(0, 1);
        }
        // "@(Item)u" gives "MainSettings(Item)u" on the server and "Main(Item)u" on SQLite.
        index.replace("@", server ? "MainSettings" : "Main");
        wanted << index;
    }
    // found() sorts its list too, so the order in which an engine reports its indexes does not
    // matter.
    wanted.sort();
    return {columns, wanted};
}

// Writes an inspected table in the same words as designed(), so that both can be compared as plain
// strings and a difference can be read in the failure message. The columns keep the order of the
// table, so a column in the wrong place counts as a difference; the indexes are sorted.
std::pair<QString, QStringList> found(Connection &connection, const QString &table, const database::TableInfo &info)
{
    QStringList columns;
    // The marks must come in the order the design uses, "!" before "+": a numbered key reads
    // "Reference:i!+".
    for (const auto &column : info.columns)
        columns << column.name + ':' + typeCode(column.type) + (column.notNull ? "!" : "") +
                       (column.autoIncrement ? "+" : "");
    QStringList indexes;
    for (const auto &index : info.indexes) {
        // A primary key without an index name gets the name the design gives it, such as
        // "Stories$Main". Any other nameless index stays nameless and so matches nothing in the
        // design.
        QString name = index.name.isEmpty() && index.primaryKey ? table + "$Main" : index.name;
        // Clustering has no mark in the design's words, so it is checked here, and for the
        // server's primary keys only.
        if (connection.dialect().isServerRole() && index.primaryKey) {
            EXPECT_TRUE(index.clustered) << name.toStdString();
        }
        // The primary key is asked for before uniqueness, so a key that is also reported as unique
        // still ends in "p". The carried columns get their brackets only when there are some, as
        // in "Audio$HDReference(HDReference)u".
        indexes << name + '(' + index.columns.join(',') + ')' +
                       (index.included.isEmpty() ? QString() : '[' + index.included.join(',') + ']') +
                       (index.primaryKey ? "p" : index.unique ? "u" : "");
    }
    indexes.sort();
    return {columns.join(' '), indexes};
}

// Names every table of the design, sorted, because the tests compare it with a sorted list of what
// the database holds. The category tables must be added before the sort.
QStringList allTables()
{
    QStringList tables;
    for (const auto &[name, design] : kDesign)
        tables << name;
    for (const char *name : kCategoryTables)
        tables << name;
    tables.sort();
    return tables;
}

// Everything the database holds, table by table.
QStringList describeAll(Connection &connection)
{
    // Each table becomes one line, "table: columns / indexes". Unlike the tests that compare with
    // the design, this takes the tables the database itself lists, so an extra table would also
    // make two descriptions differ.
    QStringList result;
    QStringList tables;
    EXPECT_TRUE(connection.dialect().listTables(connection, &tables));
    for (const QString &table : tables) {
        database::TableInfo info;
        bool exists = false;
        EXPECT_TRUE(connection.dialect().inspectTable(connection, table, &info, &exists));
        const auto [columns, indexes] = found(connection, table, info);
        result << table + ": " + columns + " / " + indexes.join(' ');
    }
    return result;
}

// Shows nothing and, when a box comes up, checks that another connection
// can take the schema lock at that moment.
class LockProbe : public services::Interaction {
public:
    explicit LockProbe(database::DatabaseAddress address) : m_address(std::move(address)) {}
    // Runs while the validation is still waiting for its message to be answered, which is the only
    // moment at which the test can see whether the lock is already free.
    int messageBox(const QString &prompt, int, const QString &) override
    {
        shown << prompt;
        QString error;
        // The probe needs a connection of its own: the one under validation is busy in the call
        // that shows this box. ExistingOnly is asked for because the database is already there. If
        // the opening fails, the flag stays false and the test fails.
        std::shared_ptr<Connection> other = Connection::open(m_address, database::OpenMode::ExistingOnly, &error);
        if (other) {
            database::SchemaLock lock(*other);
            // Each box overwrites the flag, so it speaks for the last one shown. The test
            // therefore also requires that exactly one was shown.
            lockFreeWhileShown = lock.acquire(1);
        }
        return services::vbOK;
    }
    // The remaining questions are answered with nothing, as if the user had cancelled, and they
    // leave no entry in shown.
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override { return {}; }
    QStringList chooseOpenFiles(const QString &, const QString &, const QString &, bool) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<services::Credentials> requestCredentials(const services::CredentialsRequest &) override
    {
        return {};
    }
    std::optional<int> chooseFromList(const QString &, const QString &, const QStringList &, int) override
    {
        return {};
    }
    std::optional<QColor> chooseColour(const QString &, const QColor &) override { return {}; }
    void progressBegin(const QString &, bool) override {}
    void progressUpdate(int, const QString &) override {}
    bool progressCancelRequested() override { return false; }
    void progressEnd() override {}
    int mousePointer() const override { return services::vbDefault; }
    void setMousePointer(int) override {}

    QStringList shown;
    bool lockFreeWhileShown = false;

private:
    database::DatabaseAddress m_address;
};

} // namespace

// The qualified call in the override goes past NewsDatabaseFixture to the base fixture's template,
// so each test here has to call ValidateDatabaseStructure before it can use a table of the design.
class NewsSchemaTest : public NewsDatabaseFixture {
protected:
    // These tests build the structure themselves, from a database with none.
    testdb::TemplateSpec databaseTemplate() const override { return testdb::DatabaseFixture::databaseTemplate(); }
};

TEST_P(NewsSchemaTest, NewDatabaseGetsExactlyTheDesignOfItsRole)
{
    SchemaReport report;
    ASSERT_EQ(ValidateDatabaseStructure(connection().get(), &report), 0) << report.failure.description.toStdString();
    QStringList tables;
    ASSERT_TRUE(db().dialect().listTables(db(), &tables));
    // The engine's listing order is not part of the design, so both lists are sorted before they
    // are compared.
    tables.sort();
    EXPECT_EQ(tables, allTables());
    // The names come from the design, not from the listing, so a missing table is reported at its
    // own name.
    for (const QString &table : allTables()) {
        database::TableInfo info;
        bool exists = false;
        ASSERT_TRUE(db().dialect().inspectTable(db(), table, &info, &exists));
        const auto [columns, indexes] = found(db(), table, info);
        const auto [wantedColumns, wantedIndexes] = designed(table, isServer());
        EXPECT_EQ(columns, wantedColumns) << table.toStdString();
        EXPECT_EQ(indexes, wantedIndexes) << table.toStdString();
    }
}

TEST_P(NewsSchemaTest, SecondValidationChangesNothing)
{
    ASSERT_EQ(ValidateDatabaseStructure(connection().get()), 0);
    // The full description is taken before the second run because an empty report alone would not
    // prove that the structure stayed the same.
    const QStringList before = describeAll(db());
    SchemaReport report;
    EXPECT_EQ(ValidateDatabaseStructure(connection().get(), &report), 0);
    EXPECT_TRUE(report.added.isEmpty()) << report.added.join(", ").toStdString();
    EXPECT_EQ(describeAll(db()), before);
}

// Damages a complete database in two places and validates again. The row inserted first shows that
// the repair adds to the existing table and does not build it anew.
TEST_P(NewsSchemaTest, MissingColumnAndIndexAreAddedAndStoriesKept)
{
    ASSERT_EQ(ValidateDatabaseStructure(connection().get()), 0);
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Stories" ("GUID", "Title") VALUES (?, ?))", {"g-1", "Kept"}));
    ASSERT_TRUE(db().exec(R"(DROP INDEX "Stories$GUID")"));
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Stories" DROP COLUMN "Notes")"));

    SchemaReport report;
    ASSERT_EQ(ValidateDatabaseStructure(connection().get(), &report), 0) << report.failure.description.toStdString();
    // The order counts: the column is reported before the index. Equality also proves that nothing
    // else was added.
    EXPECT_EQ(report.added, QStringList({"column Stories.Notes", "index Stories$GUID"}));
    // The row was stored as "g-1" and is found with "G-1", so GUIDs still meet whatever their
    // letter case.
    EXPECT_EQ(column(R"(SELECT "Title" FROM "Stories" WHERE "GUID" = ?)", {"G-1"}), QStringList{"Kept"});
    // The content went with the dropped column; the new one is empty for the row that was kept,
    // which column() shows as "<null>".
    EXPECT_EQ(column(R"(SELECT "Notes" FROM "Stories")"), QStringList{"<null>"});
}

TEST_P(NewsSchemaTest, TwoWorkstationsValidatingAtOnceBothSucceed)
{
    // Both threads open their connections first and then wait for each other, so the two
    // validations start as close together as possible.
    std::latch start(2);
    // The starting value -99 would mean that a thread never stored a result, and -98 that it got
    // no connection. Neither can be mistaken for success, which is 0.
    int32_t results[2] = {-99, -99};
    QString errors[2];
    auto validate = [&](int which) {
        QString error;
        std::shared_ptr<Connection> connection = openAnother(&error);
        // This is reached even when the connection could not be opened. Otherwise the other thread
        // would wait at the latch for ever.
        start.arrive_and_wait();
        SchemaReport report;
        // Each thread writes only its own element of the two arrays, and the test reads them after
        // both joins, so no mutex is needed.
        results[which] = connection ? ValidateDatabaseStructure(connection.get(), &report) : -98;
        errors[which] = error + report.failure.action + ' ' + report.failure.description;
    };
    std::thread first(validate, 0);
    std::thread second(validate, 1);
    first.join();
    second.join();
    EXPECT_EQ(results[0], 0) << errors[0].toStdString();
    EXPECT_EQ(results[1], 0) << errors[1].toStdString();
    // Two successful results are not enough: the tables must also be there once each, as after a
    // single validation.
    QStringList tables;
    ASSERT_TRUE(db().dialect().listTables(db(), &tables));
    tables.sort();
    EXPECT_EQ(tables, allTables());
}

TEST_P(NewsSchemaTest, FailureStopsAtItsTableAndIsShownWithTheLockReleased)
{
    // An index of that name already stands elsewhere, so the fifth table fails.
    ASSERT_TRUE(db().exec(R"(CREATE TABLE "Other" ("X" integer))"));
    // Index names are unique within a SQLite database or a PostgreSQL schema, not within a table,
    // so this one blocks the index of the same name that Stories needs.
    ASSERT_TRUE(db().exec(R"(CREATE INDEX "Stories$GUID" ON "Other" ("X"))"));

    auto probe = std::make_shared<LockProbe>(address());
    // The installation hands back the interaction that was active before. It is put back straight
    // after the validation, ahead of the first assertion that could leave the test early.
    std::shared_ptr<services::Interaction> scripted = services::installInteraction(probe);
    SchemaReport report;
    const int32_t status = ValidateDatabaseStructure(connection().get(), &report);
    services::installInteraction(scripted);

    EXPECT_NE(status, 0);
    // The report names the step and the table, and the message box below repeats the same words
    // after "There was a problem".
    EXPECT_EQ(report.failure.action, "adding the index Stories$GUID to the Stories table");
    ASSERT_EQ(probe->shown.size(), 1);
    EXPECT_TRUE(probe->shown[0].startsWith("There was a problem adding the index Stories$GUID to the Stories table"))
        << probe->shown[0].toStdString();
    // A box may stay open for as long as nobody answers it. If the lock were held meanwhile, every
    // other workstation would be kept from validating.
    EXPECT_TRUE(probe->lockFreeWhileShown);
    QStringList tables;
    ASSERT_TRUE(db().dialect().listTables(db(), &tables));
    tables.sort();
    // Beside "Other", these are the four tables built before Stories, and Stories itself, whose
    // creation came before the failing index. Nothing is taken back, and no table after Stories
    // was begun.
    EXPECT_EQ(tables, QStringList({"AudioCategories", "Other", "Settings", "Stories", "StoryCategories",
                                   "StoryPriorities"}));
}

TEST_P(NewsSchemaTest, ConstraintsOfTheDesignHold)
{
    ASSERT_EQ(ValidateDatabaseStructure(connection().get()), 0);
    // A story needs nothing but its GUID.
    EXPECT_TRUE(db().exec(R"(INSERT INTO "Stories" ("GUID") VALUES (?))", {"only-guid"})) << db().lastError().toStdString();
    // One cart has at most one audio item, whatever the letter case.
    EXPECT_TRUE(db().exec(R"(INSERT INTO "Audio" ("HDReference") VALUES (?))", {"ab123"}));
    // "AB123" meets the stored "ab123" in the unique index Audio$HDReference, because text
    // compares without regard to letter case on both engines.
    EXPECT_FALSE(db().exec(R"(INSERT INTO "Audio" ("HDReference") VALUES (?))", {"AB123"}));
    // A story's cart needs its cart number.
    EXPECT_FALSE(db().exec(R"(INSERT INTO "StoriesAudio" ("StoryReference", "Position") VALUES (1, 1))"));
    // One row per setting.
    EXPECT_TRUE(db().exec(R"(INSERT INTO "Settings" ("Item", "Value") VALUES (?, ?))", {"A.B", "1"}));
    // The unique index on Item refuses "a.b" beside "A.B". The settings store relies on this to
    // keep one row for a key.
    EXPECT_FALSE(db().exec(R"(INSERT INTO "Settings" ("Item", "Value") VALUES (?, ?))", {"a.b", "2"}));
    // A category without a parent.
    EXPECT_TRUE(db().exec(R"(INSERT INTO "StoryCategories" ("ItemNumber", "ParentItemNumber") VALUES (100, ?))",
                          {QVariant(QMetaType::fromType<int>())}));
    // A feed source of 255 characters is kept whole.
    const QString source(255, QLatin1Char('s'));
    // Source is indexed as well as stored, so a length limit in either place would show here.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "TwitterRSSFeeds" ("FeedType", "Source") VALUES (1, ?))", {source}));
    EXPECT_EQ(column(R"(SELECT "Source" FROM "TwitterRSSFeeds")"), QStringList{source});
}

TEST_P(NewsSchemaTest, RepeatedAttachmentNamesOfAnOlderDatabaseAreNumberedWithTheirCopies)
{
    // An older database: attachments without the unique index, one story
    // holding a name three times (two letter cases, two copies) and a name
    // that a numbered one would take.
    ASSERT_EQ(ValidateDatabaseStructure(connection().get()), 0);
    // The unique index has to go first, or the repeated names below could not be inserted.
    ASSERT_TRUE(db().exec(R"(DROP INDEX "StoryAttachments$StoryReferenceFilename")"));
    // Story, position and name of each attachment. Story 8 holds the same name as story 7 to show
    // that names are compared within one story only. "Notes" and "NOTES" have no extension and get
    // no file, so the numbering must also work without either.
    const char *rows[][3] = {{"7", "1", "Map.jpg"}, {"7", "2", "map.jpg"},    {"7", "3", "Map.jpg"},
                             {"7", "4", "Map (2).jpg"}, {"8", "1", "Map.jpg"}, {"7", "5", "Notes"},
                             {"7", "6", "NOTES"}};
    for (const auto &row : rows)
        ASSERT_TRUE(db().exec(R"(INSERT INTO "StoryAttachments" ("StoryReference", "Position", "ImageFilename")
                                 VALUES (?, ?, ?))",
                              {QString::fromLatin1(row[0]).toInt(), QString::fromLatin1(row[1]).toInt(),
                               QString::fromLatin1(row[2])}))
            << db().lastError().toStdString();
    const QDir attachments(folder());
    // An ASSERT inside a lambda leaves only the lambda, which must return nothing for it to
    // compile. The file is flushed and closed when it goes out of scope.
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(attachments.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // A missing file gives "<missing>" and not an empty array, so it can be told from a file that
    // lost its content.
    const auto read = [&](const QString &name) {
        QFile file(attachments.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    // A copy is named after its story and attachment, as in "7-Map.jpg". The first two names
    // differ in letter case only, so the folder must keep them as two files.
    write(QStringLiteral("7-Map.jpg"), "upper");
    write(QStringLiteral("7-map.jpg"), "lower");
    write(QStringLiteral("7-Map (2).jpg"), "second");
    write(QStringLiteral("8-Map.jpg"), "other story");

    SchemaReport report;
    ASSERT_EQ(ValidateDatabaseStructure(connection().get(), &report, true, folder()), 0)
        << report.failure.action.toStdString() << ' ' << report.failure.description.toStdString();
    // Only the index is reported as added; the renamed rows are not listed.
    EXPECT_EQ(report.added, QStringList{"index StoryAttachments$StoryReferenceFilename"});
    // Position 1 keeps its name. Position 2 would become "map (2).jpg", but position 4 holds that
    // name, so it takes 3; position 3 then finds 2 and 3 taken and takes 4. Each keeps its own
    // letter case, and the number goes before the extension, or at the end when there is none, as
    // in "NOTES (2)".
    EXPECT_EQ(column(R"(SELECT "ImageFilename" FROM "StoryAttachments" WHERE "StoryReference" = 7 ORDER BY "Position")"),
              QStringList({"Map.jpg", "map (3).jpg", "Map (4).jpg", "Map (2).jpg", "Notes", "NOTES (2)"}));
    EXPECT_EQ(column(R"(SELECT "ImageFilename" FROM "StoryAttachments" WHERE "StoryReference" = 8)"),
              QStringList{"Map.jpg"});
    // Each row has its copy, and no file's content was lost.
    EXPECT_EQ(read(QStringLiteral("7-Map.jpg")), "upper");
    // "7-map.jpg" belonged to position 2 alone and moves with it. "7-Map.jpg" served positions 1
    // and 3, so position 3 gets a duplicate and position 1 keeps the original.
    EXPECT_EQ(read(QStringLiteral("7-map (3).jpg")), "lower");
    EXPECT_EQ(read(QStringLiteral("7-Map (4).jpg")), "upper");
    EXPECT_EQ(read(QStringLiteral("7-Map (2).jpg")), "second");
    EXPECT_EQ(read(QStringLiteral("8-Map.jpg")), "other story");
    // The renamed copy went with its row.
    EXPECT_FALSE(QFileInfo::exists(attachments.filePath(QStringLiteral("7-map.jpg"))));
    // The index now holds: the name cannot come a fourth time.
    EXPECT_FALSE(db().exec(R"(INSERT INTO "StoryAttachments" ("StoryReference", "Position", "ImageFilename")
                              VALUES (7, 9, 'MAP.JPG'))"));
}

// TEST_P only defines the tests; they need this instantiation to run, once for each engine.
NEWSROOM_ON_BOTH_ENGINES(NewsSchemaTest);
