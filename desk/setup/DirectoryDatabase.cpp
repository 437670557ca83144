#include "DirectoryDatabase.h"

#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include "database/DatabaseConnection.h"
#include "database/ServerParameters.h"
#include "directory/Directory.h"
#include "directory/DirectoryConfiguration.h"
#include "services/Interaction.h"

namespace setup {

namespace {

using directory::DirectoryConfiguration;

QString serverPlace(const database::DatabaseAddress &address)
{
    const auto server = database::ServerParameters::parse(address.connectText);
    return server ? database::ServerPlace(*server) : QString();
}

QString userOf(const database::DatabaseAddress &address)
{
    const auto server = database::ServerParameters::parse(address.connectText);
    return server ? database::EffectiveUser(*server) : QString();
}

// What is missing and how to make it; `failure` is why making it failed
// ("" when the engineer said No).
void showMissing(const database::DatabaseAddress &address, DirectoryOffer where, const QString &failure)
{
    QString text = QStringLiteral("The Quenlow Directory cannot be used: the PostgreSQL server %1 has no database "
                                  "\"%2\" for it.")
                       .arg(serverPlace(address), address.name);
    if (!failure.isEmpty())
        text += QStringLiteral("\n\nIt could not be created: ") + failure;
    QString why;
    const QString command = DirectoryConfiguration::CreateCommand(address, &why);
    text += command.isEmpty()
                ? QStringLiteral("\n\nAsk the server's administrator to make the database. ") + why + QStringLiteral("\n\n")
                : QStringLiteral("\n\nAsk the server's administrator to give user '%1' the right to create databases, "
                                 "or to make the database with this command:\n\n%2\n\n")
                      .arg(userOf(address), command);
    text += where == DirectoryOffer::Wizard ? QStringLiteral("Then click Next again.")
                                            : QStringLiteral("Then start the program again.");
    qlGeneral::WriteTrace(QStringLiteral("Directory not opened: its database is missing on ") + serverPlace(address) +
                          (failure.isEmpty() ? QStringLiteral(", not made") : QStringLiteral(", not made: ") + failure));
    services::msgBox(text, where == DirectoryOffer::Wizard ? services::vbExclamation : services::vbCritical,
                     ql::globalUtility().ApplicationTitle());
}

} // namespace

bool EnsureDirectoryDatabase(const database::DatabaseAddress &address, DirectoryOffer where)
{
    if (!address.isServer())
        return true;
    QString why;
    // Only a server that says it has no such database is offered to make it;
    // any other answer comes where the directory opens.
    if (DirectoryConfiguration::ServerDatabaseAnswer(address, &why) != database::ServerAnswer::DatabaseMissing)
        return true;
    const int answer = services::msgBox(
        QStringLiteral("The Quenlow Directory of this station is kept on the PostgreSQL server %1, but the server has "
                       "no database \"%2\" for it yet.\n\nDo you want the Directory's database to be created now?")
            .arg(serverPlace(address), address.name),
        services::vbQuestion | services::vbYesNo, ql::globalUtility().ApplicationTitle());
    if (answer != services::vbYes) {
        showMissing(address, where, QString());
        return false;
    }
    if (!DirectoryConfiguration::CreateServerDatabase(address, &why)) {
        showMissing(address, where, why);
        return false;
    }
    qlGeneral::WriteTrace(QStringLiteral("Directory database made on ") + serverPlace(address));
    return true;
}

std::shared_ptr<directory::Directory> OpenProfileDirectory(const QString &profile)
{
    const DirectoryConfiguration configuration = DirectoryConfiguration::ForProfile(profile);
    QString error;
    bool missing = false;
    std::shared_ptr<directory::Directory> opened = configuration.OpenDefault(&error, &missing);
    if (!opened && missing) {
        if (!EnsureDirectoryDatabase(configuration.Address(), DirectoryOffer::Startup))
            return nullptr;
        opened = configuration.OpenDefault(&error, &missing);
    }
    if (!opened) {
        qlGeneral::WriteTrace(QStringLiteral("Directory not opened: ") + error);
        services::msgBox(QStringLiteral("The Quenlow Directory of users and contacts could not be opened, so the "
                                        "program cannot start.\n\n") +
                             error,
                         services::vbCritical, ql::globalUtility().ApplicationTitle());
    }
    return opened;
}

} // namespace setup
