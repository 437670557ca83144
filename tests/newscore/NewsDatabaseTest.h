#pragma once
// The fixture of tests that start from a complete news database (one built
// by the structure validation), on both engines.

#include "DatabaseTest.h"

#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/database/NewsSchema.h"

class NewsDatabaseTest : public testdb::DatabaseTest {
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
