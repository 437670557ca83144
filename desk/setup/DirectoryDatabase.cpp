#include "DirectoryDatabase.h"

#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include "database/DatabaseConnection.h"
#include "database/ServerParameters.h"
#include "database/WorkstationRole.h"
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
void showMissing(const database::DatabaseAddress &address, DirectoryOffer where, const QString &failure,
                 const QString &owner = {})
{
    QString text = QStringLiteral("The Quenlow Directory cannot be used: the PostgreSQL server %1 has no database "
                                  "\"%2\" for it.")
                       .arg(serverPlace(address), address.name);
    if (!failure.isEmpty())
        text += QStringLiteral("\n\nIt could not be created: ") + failure;
    QString why;
    const QString command = DirectoryConfiguration::CreateCommand(address, owner, &why);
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

// The workstations' role, named by the engineer, gets the rows of the new
// database and nothing of its schema; one that cannot be given them is
// told with the commands that make it.
void offerWorkstationRole(const database::DatabaseAddress &address, const QString &owner)
{
    const std::optional<QString> named = services::inputBox(
        QStringLiteral("Which PostgreSQL role do the workstations log in with? It will read and write the rows of "
                       "the Directory's database, but not change its tables or give rights to anyone.\n\nLeave the "
                       "box empty to give it later, as the manual's PostgreSQL page says."),
        ql::globalUtility().ApplicationTitle());
    const QString role = named ? named->trimmed() : QString();
    if (role.isEmpty())
        return;
    const auto server = database::ServerParameters::parse(address.connectText);
    QString why;
    if (server && database::WorkstationRole::GrantRowRights(*server, address.name, role, &why)) {
        qlGeneral::WriteTrace(QStringLiteral("Directory database: rows given to the workstations' role"));
        return;
    }
    qlGeneral::WriteTrace(QStringLiteral("Directory database: rows not given to the workstations' role: ") + why);
    services::msgBox(QStringLiteral("The role '%1' could not be given the rows of the Directory's database: %2\n\n"
                                    "As the server's superuser, make it and give it the rows in psql:\n\n%3")
                         .arg(role, why,
                              database::WorkstationRole::Commands(role, owner.isEmpty() ? userOf(address) : owner,
                                                                  {address.name})),
                     services::vbExclamation, ql::globalUtility().ApplicationTitle());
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
    // The set-up names the role that owns the station's databases, apart
    // from the one the workstations log in with.
    QString owner;
    if (where == DirectoryOffer::Wizard) {
        const std::optional<QString> named = services::inputBox(
            QStringLiteral("Which PostgreSQL role is to own the Directory's database? The owner makes and changes its "
                           "tables; the workstations should log in with a role of their own."),
            ql::globalUtility().ApplicationTitle(), userOf(address));
        if (!named) {
            showMissing(address, where, QString());
            return false;
        }
        owner = named->trimmed();
    }
    if (!DirectoryConfiguration::CreateServerDatabase(address, &why, owner)) {
        showMissing(address, where, why, owner);
        return false;
    }
    qlGeneral::WriteTrace(QStringLiteral("Directory database made on ") + serverPlace(address));
    if (where == DirectoryOffer::Wizard)
        offerWorkstationRole(address, owner);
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
