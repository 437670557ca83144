/*
 * Builds the news database object on top of the database the base fixture provides, and reads
 * category tables back as text. SetUp makes the folders, describes the database in a DatabaseInfo,
 * then binds the object to the fixture's own connection. loadTrees and treeRows need that binding
 * or connection, so they belong in a test's body.
 */
#include "NewsDBFixture.h"

#include <QDir>

void NewsDBFixture::SetUp()
{
    NewsDatabaseFixture::SetUp();
    // A fatal assertion or skip in the base SetUp only returns from that function, so the outcome
    // must be checked here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const char *sub : {"Temp", "Logs", "StoryFiles"})
        ASSERT_TRUE(QDir(address().location).mkpath(QString::fromLatin1(sub)));

    auto info = std::make_shared<newscore::DatabaseInfo>();
    info->setDatabaseLocation(address().location);
    info->setConnectText(address().connectText);
    info->setDatabaseName(address().name);
    info->setDatabaseFileName(isServer() ? address().name : address().filePath());
    info->setStationName(QStringLiteral("Test Station"));
    info->setVersion(4.023f);
    info->setIsSQLServer(isServer());

    m_newsDB = std::make_unique<newscore::cNewsDB>();
    m_newsDB->setParentApp(newscore::HostApplication{QStringLiteral("Kelvane"), 4, 1, 7});
    // The fixture writes as the system: a test of rights names its person.
    m_newsDB->setCaller(directory::Caller::System());
    m_newsDB->BindOpenDatabase(connection(), info, newscore::natEdit);
}

// GoogleTest calls this even after a skipped or failed SetUp; m_newsDB may then still be null, and
// the reset does nothing.
void NewsDBFixture::TearDown()
{
    m_newsDB.reset(); // lets go of the connection before the database goes
    NewsDatabaseFixture::TearDown();
}

void NewsDBFixture::loadTrees()
{
    newsDB().UpdateCategoryTree();
    newsDB().UpdatePriorityTree();
}

QStringList NewsDBFixture::treeRows(const newscore::schema::CategoryTables::Names &table)
{
    namespace C = newscore::schema::CategoryTables;
    using database::Connection;
    QStringList columns;
    // Fields are read back by position, so this order fixes the order within each row's text.
    for (database::Identifier c : {C::ItemNumber, C::ParentItemNumber, C::SortKey, C::Description, C::BackColour,
                                   C::ForeColour, C::KillHours, C::UserLong, C::IconReference})
        columns << Connection::quote(c);
    database::Query q = db().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                       .arg(columns.join(", "), Connection::quote(table.Table),
                                            Connection::quote(C::ItemNumber)));
    // EXPECT, since a fatal ASSERT cannot be used in a function returning a value.
    EXPECT_TRUE(q.isOk()) << q.error().toStdString();
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < columns.size(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << fields.join('|');
    }
    return rows;
}
