// The schema builder on both engines: it adds what is missing and nothing
// else, reads what exists from the database, and lets two connections
// upgrade one database at once.

#include "DatabaseFixture.h"
#include "ThingsTable.h"

#include "database/SchemaBuilder.h"
#include "database/SchemaLock.h"

#include <latch>
#include <thread>

using database::Connection;
using database::Identifier;
using database::IndexInfo;
using database::SchemaReport;
using database::TableDefinition;
using database::TableInfo;
using database::UpdateTableStructure;

namespace {

TableInfo inspect(Connection &connection, Identifier table)
{
    TableInfo info;
    bool exists = false;
    EXPECT_TRUE(connection.dialect().inspectTable(connection, table.toString(), &info, &exists))
        << connection.lastError().toStdString();
    EXPECT_TRUE(exists);
    return info;
}

QStringList columnNames(const TableInfo &info)
{
    QStringList names;
    for (const auto &column : info.columns)
        names << column.name;
    return names;
}

const IndexInfo *findIndex(const TableInfo &info, const QString &name)
{
    for (const IndexInfo &index : info.indexes)
        if (index.name == name)
            return &index;
    return nullptr;
}

// What a snapshot of a table compares by.
QString describe(const TableInfo &info)
{
    QStringList parts;
    for (const auto &column : info.columns)
        parts << column.name + ':' + column.type + (column.notNull ? "!" : "") + (column.autoIncrement ? "+" : "");
    for (const IndexInfo &index : info.indexes)
        parts << index.name + '(' + index.columns.join(',') + ")[" + index.included.join(',') + ']' +
                     (index.unique ? "u" : "") + (index.primaryKey ? "p" : "") + (index.clustered ? "c" : "");
    return parts.join(' ');
}

} // namespace

class SchemaBuilderTest : public testdb::DatabaseFixture {
protected:
    TableDefinition things() { return things::definition(db().dialect().isServerRole()); }
};

TEST_P(SchemaBuilderTest, NewTableGetsEveryColumnKeyAndIndexOfItsEngine)
{
    SchemaReport report;
    ASSERT_EQ(UpdateTableStructure(connection().get(), things(), &report), 0) << report.failure.description.toStdString();
    EXPECT_EQ(report.added, QStringList({"table Things", "index Things$Code", "index Things$Title"}) +
                                (isServer() ? QStringList{"index Things$ListDisplay"} : QStringList{}));

    const TableInfo info = inspect(db(), things::Table);
    EXPECT_EQ(columnNames(info), QStringList({"Reference", "Code", "Category", "Weight", "Created", "Title", "Notes",
                                              "Status"}));
    EXPECT_TRUE(info.columns[0].autoIncrement);
    EXPECT_TRUE(info.columns[1].notNull);
    EXPECT_FALSE(info.columns[2].notNull);

    ASSERT_TRUE(info.hasPrimaryKey());
    const IndexInfo *code = findIndex(info, "Things$Code");
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->unique);
    const IndexInfo *title = findIndex(info, "Things$Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->columns, QStringList({"Title", "Category"})); // the empty entry skipped
    EXPECT_FALSE(title->unique);

    if (isServer()) {
        const IndexInfo *key = findIndex(info, "Things$Main");
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->primaryKey && key->clustered);
        const IndexInfo *list = findIndex(info, "Things$ListDisplay");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->columns, QStringList({"Created", "Category"}));
        EXPECT_EQ(list->included, QStringList({"Title", "Weight"}));
        EXPECT_EQ(info.columns[5].type, "citext");
        EXPECT_EQ(info.columns[4].type, "timestamp without time zone");
    } else {
        EXPECT_EQ(info.indexes.size(), 3); // the key (unnamed) and two indexes
        database::Query sql = db().query("SELECT sql FROM sqlite_schema WHERE name = 'Things'");
        ASSERT_TRUE(sql.next());
        EXPECT_TRUE(sql.value(0).toString().contains("\"Title\" TEXT COLLATE UNICODE_NOCASE"));
        EXPECT_TRUE(sql.value(0).toString().contains("\"Created\" TEXT,"));
    }
}

TEST_P(SchemaBuilderTest, RowsAreNumberedAndRequiredColumnsRefused)
{
    ASSERT_EQ(UpdateTableStructure(connection().get(), things()), 0);
    const QString insert = QStringLiteral("INSERT INTO \"Things\" (\"Code\", \"Status\") VALUES (?, ?)");
    const QString reference = QStringLiteral("SELECT \"Reference\" FROM \"Things\" WHERE \"Code\" = ?");
    ASSERT_TRUE(db().exec(insert, {"a", 1})) << db().lastError().toStdString();
    ASSERT_TRUE(db().exec(insert, {"b", 1}));
    database::Query b = db().query(reference, {"b"});
    ASSERT_TRUE(b.next());
    const int deleted = b.value(0).toInt();
    EXPECT_TRUE(db().exec("DELETE FROM \"Things\" WHERE \"Code\" = ?", {"b"}));
    ASSERT_TRUE(db().exec(insert, {"c", 1}));
    database::Query c = db().query(reference, {"c"});
    ASSERT_TRUE(c.next());
    EXPECT_GT(c.value(0).toInt(), deleted) << "a deleted number is not given again";

    EXPECT_FALSE(db().exec(insert, {"A", 1})) << "the unique index compares without case";
    EXPECT_FALSE(db().exec(insert, {QVariant(QMetaType::fromType<QString>()), 1}));
    EXPECT_FALSE(db().exec("INSERT INTO \"Things\" (\"Reference\", \"Code\", \"Status\") VALUES (?, ?, ?)",
                           {1, "d", 1}));
}

TEST_P(SchemaBuilderTest, SecondRunChangesNothing)
{
    ASSERT_EQ(UpdateTableStructure(connection().get(), things()), 0);
    const QString before = describe(inspect(db(), things::Table));
    SchemaReport report;
    EXPECT_EQ(UpdateTableStructure(connection().get(), things(), &report), 0);
    EXPECT_TRUE(report.added.isEmpty()) << report.added.join(", ").toStdString();
    EXPECT_EQ(describe(inspect(db(), things::Table)), before);
}

TEST_P(SchemaBuilderTest, MissingColumnsAndIndexAreAddedAndRowsKept)
{
    ASSERT_EQ(UpdateTableStructure(connection().get(), things()), 0);
    ASSERT_TRUE(db().exec("DROP INDEX \"Things$Title\""));
    ASSERT_TRUE(db().exec("ALTER TABLE \"Things\" DROP COLUMN \"Notes\""));
    ASSERT_TRUE(db().exec("ALTER TABLE \"Things\" DROP COLUMN \"Status\""));
    ASSERT_TRUE(db().exec("INSERT INTO \"Things\" (\"Code\", \"Title\") VALUES (?, ?)", {"old", "kept"}));

    SchemaReport report;
    ASSERT_EQ(UpdateTableStructure(connection().get(), things(), &report), 0) << report.failure.description.toStdString();
    EXPECT_EQ(report.added, QStringList({"column Things.Notes", "column Things.Status", "index Things$Title"}));

    database::Query row = db().query("SELECT \"Title\", \"Notes\", \"Status\" FROM \"Things\" WHERE \"Code\" = ?", {"old"});
    ASSERT_TRUE(row.next()) << row.error().toStdString();
    EXPECT_EQ(row.value(0).toString(), "kept");
    EXPECT_TRUE(row.value(1).isNull());
    EXPECT_EQ(row.value(2).toInt(), 0); // a required column added to stored rows
    const TableInfo info = inspect(db(), things::Table);
    QStringList names = columnNames(info);
    names.sort();
    EXPECT_EQ(names, QStringList({"Category", "Code", "Created", "Notes", "Reference", "Status", "Title", "Weight"}));
    EXPECT_TRUE(info.columns.last().notNull);
}

TEST_P(SchemaBuilderTest, FailedStepIsNamedAndWhatCameBeforeStays)
{
    TableDefinition table = things();
    AddTableIndex(table, Identifier("Things$Broken"), {Identifier("NoSuchColumn")});
    SchemaReport report;
    const int32_t status = UpdateTableStructure(connection().get(), table, &report);
    EXPECT_NE(status, 0);
    EXPECT_EQ(status, report.failure.number);
    EXPECT_EQ(report.failure.action, "adding the index Things$Broken to the Things table");
    EXPECT_TRUE(report.failure.description.contains("NoSuchColumn")) << report.failure.description.toStdString();
    EXPECT_TRUE(findIndex(inspect(db(), things::Table), "Things$Code"));
}

TEST_P(SchemaBuilderTest, IncompleteDefinitionsAndNoConnection)
{
    EXPECT_EQ(UpdateTableStructure(nullptr, things()), database::kNoConnection);
    TableDefinition unnamed = things();
    unnamed.TableName = Identifier();
    EXPECT_EQ(UpdateTableStructure(connection().get(), unnamed), database::kIncompleteDefinition);
    TableDefinition empty;
    empty.TableName = things::Table;
    EXPECT_EQ(UpdateTableStructure(connection().get(), empty), database::kIncompleteDefinition);
    QStringList tables;
    ASSERT_TRUE(db().dialect().listTables(db(), &tables));
    EXPECT_TRUE(tables.isEmpty());
}

TEST_P(SchemaBuilderTest, TwoConnectionsUpgradingAtOnceBothSucceed)
{
    // Several tables, so the two runs overlap.
    struct Names {
        Identifier table, key;
    };
    static constexpr Names names[] = {{"T1", "T1$Main"}, {"T2", "T2$Main"}, {"T3", "T3$Main"}, {"T4", "T4$Main"}};
    QList<TableDefinition> tables;
    for (const auto &[name, key] : names) {
        TableDefinition table;
        table.TableName = name;
        table.AutoIncrement = table.PrimaryKey = table.Unique = true;
        AddTableField(table, things::Reference, database::FieldType::Integer, 0, false);
        AddTableField(table, things::Title, database::FieldType::NVarChar, 254, true);
        AddTableIndex(table, key, {things::Reference});
        tables << table;
    }

    std::latch start(2);
    int32_t results[2] = {-99, -99};
    QString errors[2];
    auto upgrade = [&](int which) {
        QString error;
        std::shared_ptr<Connection> connection = openAnother(&error);
        start.arrive_and_wait();
        if (!connection) {
            errors[which] = error;
            return;
        }
        database::SchemaLock lock(*connection);
        if (!lock.acquire()) {
            errors[which] = connection->lastError();
            return;
        }
        int32_t status = 0;
        for (const TableDefinition &table : tables) {
            SchemaReport report;
            status = UpdateTableStructure(connection.get(), table, &report);
            if (status != 0) {
                errors[which] = report.failure.action + ": " + report.failure.description;
                break;
            }
        }
        lock.release();
        results[which] = status;
    };
    std::thread first(upgrade, 0);
    std::thread second(upgrade, 1);
    first.join();
    second.join();
    EXPECT_EQ(results[0], 0) << errors[0].toStdString();
    EXPECT_EQ(results[1], 0) << errors[1].toStdString();
    QStringList made;
    ASSERT_TRUE(db().dialect().listTables(db(), &made));
    EXPECT_EQ(made, QStringList({"T1", "T2", "T3", "T4"}));
}

TEST(TableDefinitionTest, AddingRoutinesKeepTheirLimits)
{
    TableDefinition table;
    EXPECT_EQ(AddTableField(table, Identifier(), database::FieldType::Integer, 0, true), 0);
    for (int i = 1; i <= TableDefinition::kMaxFields; ++i)
        ASSERT_EQ(AddTableField(table, Identifier("F"), database::FieldType::Integer, 0, true), i);
    EXPECT_EQ(AddTableField(table, Identifier("F"), database::FieldType::Integer, 0, true), 0);

    EXPECT_EQ(AddTableIndex(table, Identifier("I"), {}), 0);
    EXPECT_EQ(AddTableIndex(table, Identifier("I"), {Identifier(), Identifier()}), 0);
    EXPECT_EQ(AddTableIndex(table, Identifier(), {Identifier("F")}), 0);
    for (int i = 1; i <= TableDefinition::kMaxIndexes; ++i)
        ASSERT_EQ(AddTableIndex(table, Identifier("I"), {Identifier("F")}), i);
    EXPECT_EQ(AddTableIndex(table, Identifier("I"), {Identifier("F")}), 0);
    EXPECT_EQ(table.NumberIndexes(), TableDefinition::kMaxIndexes);
}

NEWSROOM_ON_BOTH_ENGINES(SchemaBuilderTest);
