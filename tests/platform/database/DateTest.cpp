// Dates go into the database and come back unchanged, whatever time zone the
// process runs in and whatever zone the value carries: the data layer never
// converts. SQLite keeps one fixed text.

#include "DatabaseFixture.h"
#include "ThingsTable.h"

#include "database/Dialect.h"
#include "database/SchemaBuilder.h"

#include <QTimeZone>
#include <ctime>

namespace {

// Runs the process in a time zone for one scope.
class ProcessZone {
public:
    explicit ProcessZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ProcessZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

class DateTest : public testdb::DatabaseFixture {};

TEST_P(DateTest, WrittenAndReadBackUnchangedEastAndWestOfUtc)
{
    ASSERT_EQ(UpdateTableStructure(connection().get(), things::definition(isServer())), 0);
    const QDate day(2024, 3, 31);
    for (const char *zone : {"Pacific/Auckland", "America/Los_Angeles", "Europe/Berlin"}) {
        ProcessZone inZone(zone);
        ASSERT_TRUE(db().exec("DELETE FROM \"Things\""));
        struct Case {
            const char *code;
            QDateTime value;
            QString stored; // the fields that must come back
        };
        const Case cases[] = {
            {"local", QDateTime(day, QTime(14, 5, 9, 120), Qt::LocalTime), "2024-03-31 14:05:09.120"},
            {"utc", QDateTime(day, QTime(23, 59, 59, 999), Qt::UTC), "2024-03-31 23:59:59.999"},
            {"offset", QDateTime(QDate(2011, 3, 3), QTime(1, 0), Qt::OffsetFromUTC, -5 * 3600), "2011-03-03 01:00:00.000"},
            // Fields that name no local time in Berlin that day (the clocks go forward).
            {"gap", QDateTime(day, QTime(2, 30), Qt::UTC), "2024-03-31 02:30:00.000"},
            {"gaplocal", QDateTime(day, QTime(2, 30, 1), Qt::LocalTime), "2024-03-31 02:30:01.000"},
            {"midnight", QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC), "1899-12-30 00:00:00.000"},
        };
        for (const Case &c : cases)
            ASSERT_TRUE(db().exec("INSERT INTO \"Things\" (\"Code\", \"Created\", \"Status\") VALUES (?, ?, 0)",
                                  {c.code, c.value}))
                << db().lastError().toStdString();
        ASSERT_TRUE(db().exec("INSERT INTO \"Things\" (\"Code\", \"Created\", \"Status\") VALUES (?, ?, 0)",
                              {"none", QDateTime()}));

        for (const Case &c : cases) {
            database::Query q = db().query("SELECT \"Created\" FROM \"Things\" WHERE \"Code\" = ?", {c.code});
            ASSERT_TRUE(q.next()) << q.error().toStdString();
            const QDateTime back = q.dateValue(0);
            EXPECT_EQ(back.toString("yyyy-MM-dd hh:mm:ss.zzz"), c.stored) << zone << ' ' << c.code;
            EXPECT_EQ(back.date(), c.value.date());
            EXPECT_EQ(back.time(), c.value.time());
            if (!isServer()) {
                EXPECT_EQ(q.value(0).toString(), c.stored) << "SQLite keeps the fixed text";
            }
        }
        database::Query none = db().query("SELECT \"Created\" FROM \"Things\" WHERE \"Code\" = ?", {"none"});
        ASSERT_TRUE(none.next());
        EXPECT_TRUE(none.value(0).isNull());
        EXPECT_FALSE(none.dateValue(0).isValid());

        // A bound date compares as a date on both engines.
        database::Query later = db().query(
            "SELECT \"Code\" FROM \"Things\" WHERE \"Created\" > ? ORDER BY \"Created\"",
            {QDateTime(day, QTime(14, 5, 9, 120), Qt::UTC)});
        QStringList codes;
        while (later.next())
            codes << later.value(0).toString();
        EXPECT_EQ(codes, QStringList{"utc"}) << zone;
    }
}

NEWSROOM_ON_BOTH_ENGINES(DateTest);

TEST(DateText, ReadsOnlyTheFixedForm)
{
    const struct {
        const char *text;
        const char *fields; // empty: no date
    } cases[] = {
        {"2024-03-31 14:05:09.120", "2024-03-31 14:05:09.120"},
        {"2024-03-31T14:05:09", "2024-03-31 14:05:09.000"},
        {" 2024-03-31 14:05:09+00 ", "2024-03-31 14:05:09.000"},
        {"2024-02-30 00:00:00", ""},
        {"2024-13-01 00:00:00", ""},
        {"2024/03/31 14:05:09", ""},
        {"2O24-03-31 14:05:09", ""},
        {"2024-03-3x 14:05:09", ""},
        {"-024-03-31 14:05:09", ""},
        {"2024-03-31 24:05:09", ""},
        {"2024-03-31", ""},
        {"2024-03-31 14:5:09", ""},
        {"2024-03-31 14:05:+9", ""},
        {"2024-03-31 14:05:09.5", "2024-03-31 14:05:09.500"},
        {"2024-03-31 14:05:09.123456+00", "2024-03-31 14:05:09.123"},
        {"2024-03-31 14:05:09 x", ""},
    };
    const auto fields = [](const QDateTime &read) {
        return read.isValid() ? read.toString("yyyy-MM-dd hh:mm:ss.zzz") : QString();
    };
    for (const auto &c : cases) {
        // As a stored text and as the server's own bytes.
        EXPECT_EQ(fields(database::Dialect::dateFromText(QString::fromLatin1(c.text))), QString::fromLatin1(c.fields))
            << c.text;
        EXPECT_EQ(fields(database::Dialect::dateFromText(QLatin1String(c.text))), QString::fromLatin1(c.fields))
            << c.text;
    }
}
