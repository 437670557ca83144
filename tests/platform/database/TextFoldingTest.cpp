// Text compares without regard to case on both engines, accented letters
// too: equality, unique indexes, LIKE (with the shared utilities' escaping)
// and order.

#include "DatabaseFixture.h"
#include "ThingsTable.h"

#include "database/SchemaBuilder.h"
#include "text/SqlText.h"

// Fills the Things table with seven titles on each engine, then reads them back through conditions
// on "Title" to show that equality, the unique index, LIKE and ordering ignore case, accented
// letters included. The tests share titles(), which sorts its result, so each can compare against
// an exact list.
class TextFoldingTest : public testdb::DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the lines below would run without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(UpdateTableStructure(connection().get(), things::definition(isServer())), 0);
        int code = 0;
        for (const char *title : {"Émile Zola", "100% sure", "snake_case", "b", "A", "C", "back\\slash"})
            ASSERT_TRUE(db().exec("INSERT INTO \"Things\" (\"Code\", \"Title\", \"Status\") VALUES (?, ?, 0)",
                                  {QString::number(++code), QString::fromUtf8(title)}))
                << db().lastError().toStdString();
    }

    QStringList titles(const QString &condition, const QVariantList &values = {})
    {
        // The condition goes into the statement as it stands, while values are bound to its
        // question marks in order.
        database::Query q = db().query("SELECT \"Title\" FROM \"Things\" WHERE " + condition +
                                           " ORDER BY \"Title\"",
                                       values);
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        QStringList result;
        while (q.next())
            result << q.value(0).toString();
        return result;
    }
};

TEST_P(TextFoldingTest, EqualityAndUniqueIndexFoldCase)
{
    EXPECT_EQ(titles("\"Title\" = ?", {QString::fromUtf8("éMILE zOLA")}), QStringList{QString::fromUtf8("Émile Zola")});
    const QString insert = QStringLiteral("INSERT INTO \"Things\" (\"Code\", \"Status\") VALUES (?, 0)");
    // Codes "1" to "7" are taken by SetUp, so "é1" is new; "É1" then differs from it in case alone
    // and has to be refused.
    ASSERT_TRUE(db().exec(insert, {QString::fromUtf8("é1")})) << db().lastError().toStdString();
    EXPECT_FALSE(db().exec(insert, {QString::fromUtf8("É1")}));
}

TEST_P(TextFoldingTest, LikeFoldsCaseAndEscapedWildcardsMatchThemselves)
{
    const bool server = db().dialect().isServerRole();
    const auto like = [&](const QString &searchText) {
        const QString pattern = '%' + qlGeneral::EscapeSQLText(searchText, server, true) + '%';
        return titles("\"Title\" LIKE '" + pattern + "'" + qlGeneral::LikeEscapeClause());
    };
    struct Case {
        const char *search;
        QStringList found;
    };
    // No title holds a quote, so "o'" finds nothing, but titles() still expects the query to
    // succeed, which it does only if the quote is escaped.
    const Case cases[] = {
        {"émile", {QString::fromUtf8("Émile Zola")}},
        {"ZOLA", {QString::fromUtf8("Émile Zola")}},
        {"0%", {"100% sure"}},
        {"e_c", {"snake_case"}},
        {"k\\s", {"back\\slash"}},
        {"o'", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(like(QString::fromUtf8(c.search)), c.found) << c.search;

    // Wildcards of a bound pattern keep their meaning; "_" is one character.
    EXPECT_EQ(titles("\"Title\" LIKE ?", {QString::fromUtf8("_MILE%")}), QStringList{QString::fromUtf8("Émile Zola")});
    // The three one-character titles come back as A, b, C; an order by character code would give
    // A, C, b.
    EXPECT_EQ(titles("\"Title\" LIKE ?", {"_"}), QStringList({"A", "b", "C"}));
}

TEST_P(TextFoldingTest, OrderIgnoresCase)
{
    EXPECT_EQ(titles("\"Title\" IN (?, ?, ?)", {"a", "B", "c"}), QStringList({"A", "b", "C"}));
}

NEWSROOM_ON_BOTH_ENGINES(TextFoldingTest);
