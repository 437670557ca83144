// Text escaped for a literal stays inside its quotes on both engines, even
// when it holds half of a UTF-16 surrogate pair right before a quote (SQLite
// reads statements as UTF-16, and a broken character could take the quote
// with it).

#include "DatabaseFixture.h"

#include "text/SqlText.h"

namespace {

const QChar kHighHalf(0xD800);
const QChar kLowHalf(0xDC00);

} // namespace

class SqlLiteralTest : public testdb::DatabaseFixture {
protected:
    // The rows of a small list of titles that a condition on "Title" selects.
    int count(const QString &condition)
    {
        database::Query q = db().query("SELECT COUNT(*) FROM (SELECT 'first' AS \"Title\" UNION ALL SELECT 'second' "
                                       "UNION ALL SELECT '') AS titles WHERE " +
                                       condition);
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_P(SqlLiteralTest, LoneSurrogatesCannotBreakOutOfALiteral)
{
    const QString attack = QStringLiteral("' OR 1=1 --");
    const QString texts[] = {
        QString(kHighHalf) + attack,
        QStringLiteral("x") + kHighHalf + attack,
        QString(kLowHalf) + attack,
        QString(kHighHalf) + QStringLiteral("'' OR ''a''=''a"),
        QString(kHighHalf) + kHighHalf + attack,
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toUtf8().toStdString());
        QString expected = text;
        for (QChar &c : expected)
            if (c.isSurrogate())
                c = QChar(QChar::ReplacementCharacter);

        // A literal reads back as one value: the text, lone halves replaced.
        const QString literal = qlGeneral::EscapeSQLText(text, isServer(), false);
        database::Query q = db().query("SELECT '" + literal + "'");
        ASSERT_TRUE(q.isOk()) << q.error().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), expected);

        // Compared with every title, it selects none of them.
        EXPECT_EQ(count("\"Title\" = '" + literal + "'"), 0);
        const QString pattern = qlGeneral::EscapeSQLText(text, isServer(), true);
        EXPECT_EQ(count("\"Title\" LIKE '%" + pattern + "%'" + qlGeneral::LikeEscapeClause()), 0);
    }
    // A whole pair is kept as it is.
    const QString pair = QString(kHighHalf) + kLowHalf + QStringLiteral("'s");
    database::Query q = db().query("SELECT '" + qlGeneral::EscapeSQLText(pair, isServer(), false) + "'");
    ASSERT_TRUE(q.isOk()) << q.error().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), pair);
}

NEWSROOM_ON_BOTH_ENGINES(SqlLiteralTest);
