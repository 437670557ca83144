#include "ScreenshotNewsDatabase.h"

#include "newscore/database/DatabaseInfo.h"
#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/newsdb/cNewsDB.h"

#include "database/Connection.h"
#include "database/DatabaseAddress.h"

#include <cstdio>

namespace testsupport {

std::shared_ptr<database::Connection> openScreenshotNewsDatabase(const QString &folder, newscore::cNewsDB &newsDB)
{
    QString error;
    const database::DatabaseAddress address{folder, QString(), QStringLiteral("Screens")};
    auto connection = database::Connection::open(address, database::OpenMode::CreateIfMissing, &error);
    database::SchemaReport report;
    if (!connection || newscore::ValidateDatabaseStructure(connection.get(), &report) != 0) {
        std::fprintf(stderr, "no news database: %s\n", qPrintable(error));
        return nullptr;
    }
    auto info = std::make_shared<newscore::DatabaseInfo>();
    info->setDatabaseLocation(address.location);
    info->setDatabaseName(address.name);
    info->setDatabaseFileName(address.filePath());
    info->setStationName(QStringLiteral("Screens"));
    newsDB.setCaller(directory::Caller::System());
    newsDB.BindOpenDatabase(connection, info, newscore::natEdit);
    return connection;
}

} // namespace testsupport
