#pragma once
// The fixture of tests that start from a complete news database (one built
// by the structure validation), on both engines.

#include "DatabaseFixture.h"

#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/database/NewsSchema.h"

#include <QSqlRecord>
#include <optional>

class NewsDatabaseFixture : public testdb::DatabaseFixture {
protected:
    testdb::TemplateSpec databaseTemplate() const override
    {
        return {QStringLiteral("news"), [](database::Connection &connection, QString *error) {
                    database::SchemaReport report;
                    if (newscore::ValidateDatabaseStructure(&connection, &report) == 0)
                        return true;
                    *error = report.failure.action + ": " + report.failure.description;
                    return false;
                }};
    }

    // Makes every `kind` statement ("INSERT", "UPDATE" or "DELETE") on the
    // table fail with "refused by the test", or only those whose row meets
    // `condition` (an SQL expression over NEW or OLD).
    void refuseStatements(const QString &kind, const QString &table, const QString &condition = QString())
    {
        const QString trigger = QStringLiteral("\"refuse_%1_%2\"").arg(kind, table);
        if (isServer()) {
            ASSERT_TRUE(db().exec(R"(CREATE OR REPLACE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS
                                     $$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$)"))
                << db().lastError().toStdString();
            const QString when = condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition);
            ASSERT_TRUE(db().exec(QStringLiteral(R"(CREATE TRIGGER %1 BEFORE %2 ON "%3" FOR EACH ROW %4
                                                    EXECUTE FUNCTION refuse_row())")
                                      .arg(trigger, kind, table, when)))
                << db().lastError().toStdString();
        } else {
            const QString when = condition.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(condition);
            ASSERT_TRUE(db().exec(QStringLiteral(R"(CREATE TRIGGER %1 BEFORE %2 ON "%3" %4
                                                    BEGIN SELECT RAISE(ABORT, 'refused by the test'); END)")
                                      .arg(trigger, kind, table, when)))
                << db().lastError().toStdString();
        }
    }

    // The column names of a query's rows, in order.
    static QStringList fieldNames(const database::Query &rows)
    {
        QStringList names;
        for (int i = 0; i < rows.record().count(); ++i)
            names << rows.record().fieldName(i);
        return names;
    }
    // One column of every row a list query gives, as text; "<nothing>" when
    // it gave no query.
    static QStringList columnOf(std::optional<database::Query> rows, const char *column)
    {
        if (!rows)
            return {QStringLiteral("<nothing>")};
        QStringList values;
        while (rows->next())
            values << rows->value(QString::fromLatin1(column)).toString();
        return values;
    }

    // The rows of a one-column query, as text.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        database::Query q = db().query(sql, values);
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        QStringList result;
        while (q.next())
            result << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return result;
    }
};
