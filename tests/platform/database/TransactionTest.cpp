// Transactions and savepoints: a failed statement inside a savepoint leaves
// the transaction usable on both engines; a transaction left without commit
// is rolled back.

#include "DatabaseFixture.h"
#include "ThingsTable.h"

#include "database/SchemaBuilder.h"
#include "database/Transaction.h"

// Inserts rows into the Things table inside transactions and reads the codes left afterwards to
// see what was kept. One test recovers from a refused insert through a savepoint and commits; the
// other lets the Transaction object go out of scope uncommitted.
class TransactionTest : public testdb::DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Stops here when the base SetUp skipped or failed, as its return does not end this
        // function.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(UpdateTableStructure(connection().get(), things::definition(isServer())), 0);
    }
    bool insert(const char *code)
    {
        // "Status" allows no null, so it is given a value; a refused insert comes back as false.
        return db().exec("INSERT INTO \"Things\" (\"Code\", \"Status\") VALUES (?, 0)", {code});
    }
    QStringList codes()
    {
        database::Query q = db().query("SELECT \"Code\" FROM \"Things\" ORDER BY \"Code\"");
        QStringList result;
        while (q.next())
            result << q.value(0).toString();
        return result;
    }
};

TEST_P(TransactionTest, FailedStatementInASavepointLeavesTheTransactionUsable)
{
    static constexpr database::Identifier attempt{"Attempt"};
    database::Transaction transaction(db());
    ASSERT_TRUE(transaction.isOpen()) << db().lastError().toStdString();
    ASSERT_TRUE(insert("a"));
    ASSERT_TRUE(db().savepoint(attempt));
    EXPECT_FALSE(insert("A")); // refused by the unique index
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back to a savepoint, so "b" could not go in without this step; "a", inserted before the
    // savepoint, stays.
    ASSERT_TRUE(db().rollbackToSavepoint(attempt)) << db().lastError().toStdString();
    ASSERT_TRUE(insert("b")) << db().lastError().toStdString();
    ASSERT_TRUE(transaction.commit()) << db().lastError().toStdString();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(codes(), QStringList({"a", "b"}));
}

TEST_P(TransactionTest, LeftWithoutCommitIsRolledBack)
{
    {
        database::Transaction transaction(db());
        ASSERT_TRUE(transaction.isOpen());
        ASSERT_TRUE(insert("gone"));
        EXPECT_FALSE(db().beginTransaction()) << "no second transaction on one connection";
    }
    // The block above has ended, so the Transaction's destructor has already run.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(codes().isEmpty());
}

NEWSROOM_ON_BOTH_ENGINES(TransactionTest);
