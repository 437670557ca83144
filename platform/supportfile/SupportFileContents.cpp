/*
 * Checks what a user typed for a support file and collects the material that goes into it.
 * DescribeSupportFile fills in the generator's heading, then SupportFileGathering::Gather adds the
 * play log, extra files, folder files, database copies and carts. What has to be made first is
 * written to the run's folder and then handed to the generator by path. Databases are copied, and
 * the directory and news copies have their secrets blanked before they are added. A failed cart
 * ends the gathering with false, while the other parts are skipped or only warned about.
 */
#include "SupportFileContents.h"

#include "SupportFileGenerator.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/PlayLog.h"
#include "audiostore/StoreFlags.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/SqliteCopy.h"
#include "services/Interaction.h"
#include "utility/ProductVersion.h"
#include "vb/VbMath.h"
#include "zip/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace supportfile {

namespace {

// A name safe for a file of the run's folder.
QString safeName(const QString &text)
{
    // Each character outside the set becomes one underscore, so "News 7/8" gives "News_7_8". Text
    // that is empty after trimming still yields a usable name.
    QString name = text.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("_") : name;
}

// The databases have choices of their own and go as consistent copies.
bool isDatabaseFile(const QFileInfo &file)
{
    // The -wal, -shm and -journal files belong to a live SQLite database and mean little without
    // it, so they are held back along with the main file.
    const QString name = file.fileName().toLower();
    return name.endsWith(QLatin1String(".sqlite")) || name.endsWith(QLatin1String(".sqlite-wal")) ||
           name.endsWith(QLatin1String(".sqlite-shm")) || name.endsWith(QLatin1String(".sqlite-journal"));
}

} // namespace

QString StationNameOf(const QString &profile)
{
    // An empty key means there is no place to read from, so the name is empty and the registry is
    // not asked.
    const QString key = config::ProfileKey(profile);
    return key.isEmpty() ? QString()
                         : config::RegistryUtility()
                               .ReadString(config::RegistryRoot::LocalMachine, key, QStringLiteral("StationName"))
                               .trimmed();
}

bool DirectoryIsAFile(const audiostore::DuzoRazGeneral &general)
{
    return general.GetLocation(config::plDirectoryConnection).trimmed().isEmpty();
}

QString ReasonRefusal(const QString &reason)
{
    // An empty answer means the reason is accepted. Text that still contains the placeholder is
    // refused in any letter case, even with words added around it.
    if (reason.trimmed().isEmpty() || reason.contains(kReasonPlaceholder, Qt::CaseInsensitive))
        return QStringLiteral("You must give a reason for this sending this Support File");
    return {};
}

QString SupportIdQuestion()
{
    QString text = QStringLiteral("You should enter a Support ID from Quenlow Technical Support before you create "
                                  "this Support File.");
    const QString address = SupportFileSettings::SupportEmail();
    if (!address.isEmpty())
        text += QStringLiteral("\nIf you do not have one, you should email ") + address +
                QStringLiteral(" and you will recieve a code by automated reply.");
    return text + QStringLiteral("\n\nDo you want to continue?");
}

QString CartRefusal(audiostore::DuzoRazAudio *store, const QString &typed, const QStringList &listed,
                    QString *title)
{
    // An empty answer means the cart can be added. The cheap checks come first, and the store is
    // asked to load the item only for a valid number that is not yet listed; `title` is written
    // only on success.
    const QString cart = typed.trimmed();
    if (!store || !store->IsValidCartNumber(typed))
        return QStringLiteral("You must enter a valid Cart to include in the Support File");
    // The number an entry starts with: the title after it does not count.
    for (const QString &entry : listed)
        if (ql::vbVal(typed) == ql::vbVal(entry))
            return QStringLiteral("Cart ") + cart + QStringLiteral(" is already added to the list");
    const auto item = store->GetHDItem(typed, audiostore::kLoadForReading);
    if (!item)
        return QStringLiteral("Cart ") + cart + QStringLiteral(" could not be read from the Vedovidav");
    // Only a negative length counts as empty; a length of 0 passes.
    if (item->Length() < 0)
        return QStringLiteral("Cart ") + cart + QStringLiteral(" is empty so it cannot be included in the Support File");
    if (title)
        *title = item->Title();
    return {};
}

void DescribeSupportFile(SupportFileGenerator &g, const SupportFileChoices &choices)
{
    g.LineSeparator = QStringLiteral("\r\n");
    g.ProductKey = QStringLiteral("OrvellaNewsV4");
    g.InitialiseFile();
    g.PrepareFile();
    // Clearing first keeps an earlier tag from staying when no ID is given. An ID of AB12 gives
    // [QLXAB12].
    g.SupportTag.clear();
    if (!choices.SupportID.trimmed().isEmpty())
        g.SupportTag = QStringLiteral("[QLX") + choices.SupportID + QLatin1Char(']');
    g.FileDescription = QString::fromUtf8(ql::kProductName) + QStringLiteral(" v") + ql::VersionText() +
                        QStringLiteral(" Support File for ") + SupportFileSettings::CustomerName();
    g.ReasonText = choices.Reason;
    g.AddRegistryKey(kHKeyLocalMachine, config::kMakerKey);
}

// The generator is held by reference, so it has to outlive this object.
SupportFileGathering::SupportFileGathering(SupportFileGenerator &generator, SupportFileSources sources,
                                           QString runFolder)
    : m_generator(generator)
    , m_sources(std::move(sources))
    , m_folder(std::move(runFolder))
{
}

void SupportFileGathering::warn(const QString &text) const
{
    // With a Warn callback set, no message box opens, so the caller decides how a warning is
    // shown.
    if (Warn)
        Warn(text);
    else
        services::msgBox(text, services::vbExclamation);
}

QString SupportFileGathering::runPath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

bool SupportFileGathering::Gather(const SupportFileChoices &choices)
{
    const auto &general = m_sources.General;
    const auto &store = m_sources.AudioStore;
    if (general)
        m_generator.StationName = StationNameOf(general->LocationsProfile());
    if (choices.PlayLog)
        addPlayLog(choices.FirstDay, choices.LastDay);
    for (const QString &file : m_sources.ExtraFiles)
        m_generator.AddFile(file);
    if (general && !general->GetLocation(config::plDataFolder).trimmed().isEmpty()) {
        // An empty suffix list takes files of every type, apart from the databases and secret
        // names that addFolderFiles holds back.
        addFolderFiles(general->GetLocation(config::plDataFolder), {});
        if (choices.AudioStore && store && store->IsOpen()) {
            const QString folder = store->AudioStoreFolder();
            const QString catalogue =
                QDir(folder).filePath(QString::fromLatin1(audiostore::kCatalogueName) + QStringLiteral(".sqlite"));
            // The copy gets a name of its own in the support file. The empty failure text means a
            // failed copy is passed over without a warning.
            if (QFile::exists(catalogue))
                addDatabaseCopy(catalogue, QStringLiteral("AudioStore.sqlite"), QString());
            addFolderFiles(folder, {QStringLiteral("ini"), QStringLiteral("xml"), QStringLiteral("txt"),
                                    QStringLiteral("log")});
        }
    }
    // The remover passed last runs on the copy, so the station's own directory keeps its password
    // hashes.
    if (choices.Directory && general)
        addDatabaseCopy(
            QDir(general->GetLocation(config::plDirectoryFolder)).filePath(QStringLiteral("Directory.sqlite")),
            QStringLiteral("Directory.sqlite"),
            QStringLiteral("The Quenlow Directory could not be copied to include in this support file "
                           "so it will not be sent"),
            RemoveDirectorySecrets);
    if (choices.NewsDatabase && !m_sources.NewsDatabaseFile.isEmpty())
        addDatabaseCopy(m_sources.NewsDatabaseFile, safeName(m_sources.NewsDatabaseName) + QStringLiteral(".sqlite"),
                        QStringLiteral("The News Database could not be copied to include in this support file so "
                                       "it will not be sent"),
                        RemoveSettingSecrets);
    return addCarts(choices.Carts);
}

void SupportFileGathering::addPlayLog(const QDate &first, const QDate &last)
{
    const auto &general = m_sources.General;
    const auto log = general ? general->PlayLog() : nullptr;
    if (!log)
        return;
    // Both days are included in local time: with the 5th as first and last day the range is the
    // start of the 5th to 23:59:59.999. Going through the start of the next day also fits days of
    // 23 or 25 hours when the clocks change. The log is read in UTC, and the times are turned back
    // to local when written.
    const QDateTime from = first.startOfDay();
    const QDateTime to = last.addDays(1).startOfDay().addMSecs(-1);
    QList<audiostore::PlayLogRecord> records;
    if (!log->Read(from.toUTC(), to.toUTC(), &records) || records.isEmpty())
        return;
    const QString path = runPath(
        QStringLiteral("PlayLog %1 to %2.txt").arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << "Played\tPlayer\tCart\tTitle\tSeconds\tFlags\tUser\tComputer\tWorkstation\n";
    for (const auto &r : records)
        out << r.PlayedUtc.toLocalTime().toString(Qt::ISODate) << '\t' << r.Player << '\t' << r.Cart << '\t' << r.Title
            << '\t' << r.Length << '\t' << r.Flags << '\t' << r.UserName << '\t' << r.Computer << '\t' << r.Workstation
            << '\n';
    // The file is closed before it is added, so the generator finds all the rows in it.
    file.close();
    m_generator.AddFile(path);
}

void SupportFileGathering::addFolderFiles(const QString &folder, const QStringList &suffixes)
{
    // Only files directly in the folder are listed, without links and sorted by name; subfolders
    // are not entered. Suffixes are compared in lower case, so the lists passed in must be lower
    // case for a file such as STATION.LOG to match "log".
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    // The station's site key file (and anything named like a secret) stays.
    for (const QFileInfo &file : files)
        if (!isDatabaseFile(file) && !IsSecretName(file.completeBaseName()) &&
            (suffixes.isEmpty() || suffixes.contains(file.suffix().toLower())))
            m_generator.AddFile(file.absoluteFilePath());
}

void SupportFileGathering::addDatabaseCopy(const QString &source, const QString &name, const QString &failure,
                                           bool (*removeSecrets)(const QString &copy))
{
    const QString target = runPath(name);
    if (Status)
        Status(QStringLiteral("Copying ") + QFileInfo(name).completeBaseName() + QStringLiteral("..."));
    QString error;
    if (database::CopySqliteDatabase(source, target, &error)) {
        // A copy whose secrets cannot be taken out is not sent at all.
        if (!removeSecrets || removeSecrets(target)) {
            m_generator.AddFile(target);
            return;
        }
        // The copy still holds what could not be removed, so it is deleted from the run's folder.
        // The code then goes on to the same warning as a copy that failed.
        QFile::remove(target);
    }
    if (!failure.isEmpty())
        warn(failure);
}

namespace {

// Runs the statements on the copy and then rewrites it whole, so no page of
// the file keeps what they removed.
bool scrubCopy(const QString &copy, const std::function<bool(database::Connection &)> &remove)
{
    // SQLite can leave old content in free pages after an update, and VACUUM rebuilds the file
    // without them. VACUUM cannot run inside a transaction, so `remove` must not leave one open.
    // Any failed step gives false, and addDatabaseCopy then drops the copy.
    QString error;
    auto connection = database::Connection::openFile(copy, database::OpenMode::ExistingOnly, &error);
    return connection && remove(*connection) && connection->exec(QStringLiteral("VACUUM"));
}

} // namespace

bool RemoveDirectorySecrets(const QString &copy)
{
    // There is no WHERE, so the hash of every user is blanked while the user rows stay.
    return scrubCopy(copy, [](database::Connection &c) {
        return c.exec(QStringLiteral(R"(UPDATE "Users" SET "PasswordHash" = '')"));
    });
}

bool RemoveSettingSecrets(const QString &copy)
{
    return scrubCopy(copy, [](database::Connection &c) {
        database::Query items = c.query(QStringLiteral(R"(SELECT "Item" FROM "Settings")"));
        if (!items.isOk())
            return false;
        // IsSecretName is a C++ function that the SQL cannot call, so the names are picked out
        // here. They are collected first and updated after the reading loop, so the table does not
        // change while it is being read. Only the values are blanked; the item names remain
        // visible.
        QStringList secret;
        while (items.next())
            if (IsSecretName(items.value(0).toString()))
                secret << items.value(0).toString();
        for (const QString &item : secret)
            if (!c.exec(QStringLiteral(R"(UPDATE "Settings" SET "Value" = '' WHERE "Item" = ?)"), {item}))
                return false;
        return true;
    });
}

bool SupportFileGathering::addCarts(const QStringList &carts)
{
    const auto &store = m_sources.AudioStore;
    for (const QString &typed : carts) {
        const QString cart = typed.trimmed();
        // The writer is made anew for each cart, and its connection to the lambda ends with it.
        // `cancel` is passed by reference, so the Progress callback can set it.
        const QString target = runPath(safeName(cart) + QStringLiteral(".zip"));
        zipfile::ZipWriter zip;
        QObject::connect(&zip, &zipfile::ZipWriter::ZipMajorStatus,
                         [this](const QString &, int32_t percent, bool &cancel) {
                             if (Progress)
                                 Progress(percent, cancel);
                         });
        // A missing store counts as a failure only when a cart is listed; with an empty list the
        // result is true. The first failure stops the loop, but carts added before it stay with
        // the generator.
        if (!store || !store->ExportTransportFile(cart, target, zip)) {
            warn(QStringLiteral("Cart ") + cart + QStringLiteral(" could not be included"));
            return false;
        }
        m_generator.AddFile(target);
    }
    return true;
}

} // namespace supportfile
