/*
 * Builds a news database filled with generated stories and lends it to the benchmarks, one for
 * each engine. SharedDatabase() calls create() on the first request for an engine and keeps either
 * the database or the reason it could not be made. create() opens a connection, puts the structure
 * in place, has fill() write the rows and only then binds the news object to that same connection.
 * The destructor takes this apart in reverse. The content depends only on the Contents given, so
 * both engines hold the same stories.
 */
#include "BenchNewsDatabase.h"

#include "TestServer.h"

#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariantList>

#include <map>

namespace benchnews {

namespace {

namespace S = newscore::schema::Stories;
namespace SA = newscore::schema::StoriesAudio;
using database::Connection;

// Small enough that binding the values by position stays cheap.
constexpr int kRowsPerStatement = 25;

// Always returns false, so that a caller can report and leave in one statement; a null error is
// allowed.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// "INSERT INTO table (columns) VALUES (?, ...), ..." for `rows` rows.
QString insertOf(database::Identifier table, std::initializer_list<database::Identifier> columns, int rows)
{
    QStringList names;
    for (const database::Identifier column : columns)
        names << Connection::quote(column);
    // Two columns and three rows end in VALUES (?, ?), (?, ?), (?, ?), so the values are bound row
    // after row, in column order.
    const QString row = QLatin1Char('(') + QStringList(names.size(), QStringLiteral("?")).join(", ") + ')';
    return QStringLiteral("INSERT INTO ") + Connection::quote(table) + " (" + names.join(", ") + ") VALUES " +
           QStringList(rows, row).join(", ");
}

} // namespace

std::unique_ptr<BenchNewsDatabase> BenchNewsDatabase::create(database::Engine engine, const Contents &contents,
                                                             QString *error)
{
    // An early return below destroys this half-built object, and its destructor closes and drops
    // whatever had been made by then.
    std::unique_ptr<BenchNewsDatabase> made(new BenchNewsDatabase);
    if (!made->m_folder.isValid()) {
        fail(error, QStringLiteral("No temporary folder"));
        return nullptr;
    }
    database::DatabaseAddress address{made->m_folder.path(), QString(), QStringLiteral("BenchNews")};
    if (engine == database::Engine::PostgreSQL) {
        std::optional<testdb::TestServer> server = testdb::TestServer::fromEnvironment(error);
        if (!server) {
            // An error left empty means that the variable is not set; a text already there says
            // more and is kept.
            if (error && error->isEmpty())
                *error = QStringLiteral("%1 is not set").arg(testdb::TestServer::kVariable);
            return nullptr;
        }
        // The process id keeps benchmark programs running at the same time out of each other's
        // database. The name is stored before the database is created, so the destructor can drop
        // it after any later failure.
        made->m_serverDatabase = QStringLiteral("newsroom_bench_%1").arg(QCoreApplication::applicationPid());
        // A database left by an earlier process with the same id goes first; the result is
        // ignored, as usually there is none.
        server->dropDatabase(made->m_serverDatabase, nullptr);
        if (!server->createNamedDatabase(made->m_serverDatabase, error))
            return nullptr;
        made->m_connection = Connection::openServer(server->parameters(), made->m_serverDatabase, error);
        address.connectText = qEnvironmentVariable(testdb::TestServer::kVariable);
        address.name = made->m_serverDatabase;
    } else {
        made->m_connection = Connection::open(address, database::OpenMode::CreateIfMissing, error);
    }
    if (!made->m_connection)
        return nullptr;
    database::SchemaReport report;
    // Has to come before fill(), which inserts into the tables without creating them.
    if (newscore::ValidateDatabaseStructure(made->m_connection.get(), &report) != 0) {
        fail(error, report.failure.action + QStringLiteral(": ") + report.failure.description);
        return nullptr;
    }
    if (!made->fill(contents, error))
        return nullptr;

    auto info = std::make_shared<newscore::DatabaseInfo>();
    info->setDatabaseLocation(address.location);
    info->setConnectText(address.connectText);
    info->setDatabaseName(address.name);
    info->setDatabaseFileName(engine == database::Engine::PostgreSQL ? address.name : address.filePath());
    info->setStationName(QStringLiteral("Bench Station"));
    info->setIsSQLServer(engine == database::Engine::PostgreSQL);
    made->m_newsDB = std::make_unique<newscore::cNewsDB>();
    made->m_newsDB->setSilentMode(true);
    made->m_newsDB->setCaller(directory::Caller::System());
    made->m_newsDB->BindOpenDatabase(made->m_connection, info, newscore::natEdit);
    return made;
}

BenchNewsDatabase::~BenchNewsDatabase()
{
    // The order matters: the news object uses the connection, and PostgreSQL refuses to drop a
    // database that still has a session open. The temporary folder goes last, as a member, once
    // the SQLite file is closed.
    m_newsDB.reset();
    if (m_connection)
        m_connection->close();
    m_connection.reset();
    if (!m_serverDatabase.isEmpty())
        if (std::optional<testdb::TestServer> server = testdb::TestServer::fromEnvironment(nullptr))
            server->dropDatabase(m_serverDatabase, nullptr);
}

bool BenchNewsDatabase::fill(const Contents &contents, QString *error)
{
    Connection &db = *m_connection;
    if (!db.beginTransaction())
        return fail(error, db.lastError());
    const QDateTime oldest = contents.newest.addDays(-365);
    // A year of 31,536,000 seconds. Stories step through it by 475,140 seconds and wrap around:
    // number 66 falls near its end, number 67 just 298,380 seconds after its start. The product
    // needs 64 bits, as it passes the range of int long before story 100,000.
    const qint64 span = oldest.secsTo(contents.newest);
    int cartNumber = 10000;
    for (int first = 1; first <= contents.stories; first += kRowsPerStatement) {
        // The last statement may be shorter: of 60 stories, the one starting at 51 takes min(25,
        // 10) = 10.
        const int rows = std::min(kRowsPerStatement, contents.stories - first + 1);
        QVariantList stories;
        QVariantList carts;
        int cartRows = 0;
        for (int n = first; n < first + rows; ++n) {
            // A spread that is no simple order of the references.
            const QDateTime created = oldest.addSecs((qint64(n) * 7919 * 60) % span);
            // Less than two days after the creation and never before it; story 1 is changed 4,099
            // seconds later.
            const QDateTime changed = created.addSecs((n * 4099) % (2 * 86400));
            // One story in twenty goes to category 900, the others to 101 through 119.
            const int category = n % 20 == 0 ? 900 : 100 + n % 20;
            // A fresh table numbers its rows 1, 2, ... in the order written.
            stories << QStringLiteral("GUID-%1").arg(n) << QStringLiteral("Story %1 from the wires").arg(n)
                    << QStringLiteral("<p>Body of story %1, with a few words to search in.</p>").arg(n)
                    << QStringLiteral("Reporter %1").arg(n % 37) << category << 1 << created << changed;
            if (n % 4 == 0) {
                // Every fourth story has carts, two and one by turns: for 4 the bound is 1 + 4 / 4
                // = 2, for 8 it is 1 + 0 = 1.
                for (int position = 1; position <= 1 + n % 8 / 4; ++position) {
                    carts << n << position << QString::number(++cartNumber).rightJustified(5, u'0');
                    ++cartRows;
                }
            }
        }
        // These columns must stay in the order in which the values were appended above, eight to a
        // story; a full statement binds 200.
        if (!db.exec(insertOf(S::Table,
                              {S::GUID, S::Title, S::Body, S::Author, S::Category, S::Priority, S::Created,
                               S::LastModified},
                              rows),
                     stories))
            return fail(error, db.lastError());
        // A short last batch may hold no multiple of four, as with story 101 alone, and an INSERT
        // without rows is not valid SQL.
        if (cartRows > 0 &&
            !db.exec(insertOf(SA::Table, {SA::StoryReference, SA::Position, SA::HDReference}, cartRows), carts))
            return fail(error, db.lastError());
    }
    if (!db.commit())
        return fail(error, db.lastError());
    // The planner's figures, as a database in use for a while has them.
    if (!db.exec(QStringLiteral("ANALYZE")))
        return fail(error, db.lastError());
    return true;
}

namespace {

std::map<database::Engine, std::unique_ptr<BenchNewsDatabase>> shared;
// Remembering the failure means that a missing server is tried once, and each later request gets
// the same reason.
std::map<database::Engine, QString> sharedFailures;

} // namespace

BenchNewsDatabase *SharedDatabase(database::Engine engine, QString *error)
{
    if (!shared.count(engine) && !sharedFailures.count(engine)) {
        QString why;
        if (auto made = BenchNewsDatabase::create(engine, Contents(), &why))
            shared[engine] = std::move(made);
        else
            sharedFailures[engine] = why;
    }
    if (error)
        *error = sharedFailures.count(engine) ? sharedFailures[engine] : QString();
    // The map keeps ownership; the pointer is good until ReleaseSharedDatabases().
    return shared.count(engine) ? shared[engine].get() : nullptr;
}

// To be called before main() returns; otherwise the databases would be taken down among the
// statics, after the application object is gone.
void ReleaseSharedDatabases()
{
    shared.clear();
}

} // namespace benchnews
