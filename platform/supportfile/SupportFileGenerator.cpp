/*
 * Builds the support zip in a temporary folder and then posts it to the configured address or
 * copies it to a chosen place. A run goes InitialiseFile, PrepareFile, the Add calls,
 * GenerateFile, then UploadFile or the save methods, and FinishFile last. The Add calls only
 * record paths and keys; GenerateFile turns them into the manifest and the zip entries. The path
 * of the finished zip is the state the later steps share: it is empty until a zip has been
 * written, and the save methods refuse to work without it. Outcomes travel both as return codes
 * and as signals raised during the calls.
 */
#include "SupportFileGenerator.h"

#include "config/IniFile.h"
#include "config/RegistryUtility.h"
#include "services/Interaction.h"
#include "utility/UtilityObjects.h"
#include "zip/ZipWriter.h"

#include "internet/InternetSession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <curl/curl.h>
#include <sys/stat.h>

namespace supportfile {

namespace {

const QString kManifestName = QStringLiteral("Manifest.txt");

// Read anew on each call, so a changed setting takes effect at once. A value of blanks only comes
// back empty and counts as unset.
QString machineSetting(const QString &name)
{
    return ql::registryUtility()
        .ReadString(config::RegistryRoot::LocalMachine, SupportFileSettings::Key(), name)
        .trimmed();
}

// Entries of a package are plain names; a second file of one name gets a
// number before its extension.
QString entryNameFor(const QString &path, QSet<QString> &taken)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    // `taken` holds lower-case names, so Play.log and play.log clash even though they differ on
    // disk. A second play.log becomes "play (2).log" and a third "play (3).log"; only the last
    // suffix is split off, so a.tar.gz becomes "a.tar (2).gz".
    for (int n = 2; taken.contains(name.toLower()); ++n)
        name = info.completeBaseName() + QStringLiteral(" (%1)").arg(n) +
               (info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix());
    taken.insert(name.toLower());
    return name;
}

// Lives on UploadFile's stack and is reached by curl through a plain pointer, so it must outlast
// curl_easy_perform.
struct UploadState {
    SupportFileGenerator *generator;
    bool cancelled = false;
};

// Called by curl during the transfer, on the thread that runs curl_easy_perform. The total is 0
// while it is not known, which is reported as 0 percent instead of dividing by it; 50 of 200 bytes
// gives 25.
int uploadProgress(void *data, curl_off_t, curl_off_t, curl_off_t totalUp, curl_off_t sentUp)
{
    auto *state = static_cast<UploadState *>(data);
    const int32_t percent = totalUp > 0 ? int32_t(sentUp * 100 / totalUp) : 0;
    bool cancel = false;
    emit state->generator->UploadProgress(percent, cancel);
    // Once set, the cancel stays set, whatever a later signal handler answers. The non-zero return
    // makes curl give up with CURLE_ABORTED_BY_CALLBACK.
    state->cancelled = state->cancelled || cancel;
    return state->cancelled ? 1 : 0;
}

} // namespace

bool IsSecretName(const QString &name)
{
    // A value that could unlock something the station keeps to itself.
    const QString lower = name.toLower();
    // "password" and "secret" count anywhere in the name, "key" and "keys" only at its end:
    // SiteKey is held back, KeyboardLayout is not.
    return lower.contains(QLatin1String("password")) || lower.contains(QLatin1String("secret")) ||
           lower.endsWith(QLatin1String("key")) || lower.endsWith(QLatin1String("keys"));
}

QString SupportFileSettings::Key()
{
    return config::kMakerKey + QStringLiteral("\\Support");
}

QString SupportFileSettings::UploadAddress()
{
    return machineSetting(QStringLiteral("UploadAddress"));
}

QString SupportFileSettings::CustomerID()
{
    return machineSetting(QStringLiteral("CustomerID"));
}

QString SupportFileSettings::CustomerName()
{
    return machineSetting(QStringLiteral("CustomerName"));
}

QString SupportFileSettings::SupportEmail()
{
    return machineSetting(QStringLiteral("SupportEmail"));
}

qint64 SupportFileSettings::UploadWarningBytes()
{
    bool ok = false;
    const qint64 megabytes = machineSetting(QStringLiteral("UploadWarningMB")).toLongLong(&ok);
    // Unset, unreadable, zero and negative settings all fall back to 20, that is 20,971,520 bytes.
    return (ok && megabytes > 0 ? megabytes : 20) * 1024 * 1024;
}

SupportFileGenerator::SupportFileGenerator(QObject *parent)
    : QObject(parent)
{
}

SupportFileGenerator::~SupportFileGenerator() = default;

// ProductKey and LineSeparator keep their values, and the temporary folder is left alone until
// PrepareFile replaces it or FinishFile removes it.
void SupportFileGenerator::InitialiseFile()
{
    m_files.clear();
    m_keys.clear();
    m_fileName.clear();
    SupportTag.clear();
    StationName.clear();
    FileDescription.clear();
    ReasonText.clear();
    m_details.Load();
}

void SupportFileGenerator::PrepareFile()
{
    // Replacing the pointer deletes an earlier run's folder with everything in it, so a zip still
    // wanted must be saved first. A folder that could not be made is not reported here but by
    // GenerateFile.
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/support-XXXXXX"));
}

void SupportFileGenerator::AddRegistryKey(int32_t root, const QString &key)
{
    if (root == kHKeyLocalMachine && !key.trimmed().isEmpty())
        m_keys << key.trimmed();
}

void SupportFileGenerator::AddFile(const QString &path)
{
    // Only the path is kept, so the file must still be there when GenerateFile runs. The order of
    // adding decides the manifest's order and which of two equal names gets the number.
    if (!path.isEmpty())
        m_files << path;
}

QString SupportFileGenerator::registryText() const
{
    const config::IniFile machine(config::RegistryUtility::filePath(config::RegistryRoot::LocalMachine));
    QString text;
    const QStringList sections = machine.sections();
    for (const QString &key : m_keys) {
        // The trailing backslash limits the match to real sub-keys: for the key A\B it accepts
        // A\B\C but not A\BC.
        const QString prefix = key.toLower() + QLatin1Char('\\');
        for (const QString &section : sections) {
            if (section.compare(key, Qt::CaseInsensitive) != 0 && !section.toLower().startsWith(prefix))
                continue;
            text += QLatin1Char('[') + section + QLatin1Char(']') + LineSeparator;
            // A secret's whole line is dropped, name included. The test looks at the name alone,
            // so a new setting that holds a secret must be named so that IsSecretName catches it.
            for (const QString &name : machine.keys(section))
                if (!IsSecretName(name))
                    text += name + QLatin1Char('=') + machine.read(section, name) + LineSeparator;
        }
    }
    return text;
}

// Uses the personal details as last loaded and the time of the call, so two calls can give
// different texts.
QString SupportFileGenerator::ManifestText() const
{
    const QString n = LineSeparator;
    QString text = QStringLiteral("Product Key: ") + ProductKey + n + QStringLiteral("Support Tag: ") + SupportTag + n +
                   QStringLiteral("Description: ") + FileDescription + n + QStringLiteral("Station name: ") +
                   StationName + n + QStringLiteral("Date: ") +
                   QDateTime::currentDateTime().toString(Qt::ISODate) + n + QStringLiteral("Sender: ") +
                   m_details.Name + QStringLiteral(" <") + m_details.Email + QStringLiteral(">") + n +
                   QStringLiteral("Telephone: ") + m_details.Telephone + n + QStringLiteral("Station: ") +
                   m_details.Station + n + n + QStringLiteral("Reason:") + n + ReasonText + n + n +
                   QStringLiteral("Files:") + n;
    // These are the full paths, while the zip's entries have bare names. Both follow the same
    // order, which lets a numbered entry be matched to its source.
    for (const QString &file : m_files)
        text += file + n;
    text += n + QStringLiteral("Machine configuration:") + n + registryText();
    return text;
}

int32_t SupportFileGenerator::GenerateFile(bool)
{
    // Loaded on every call so that a retry after the details dialog sees what is stored now. The
    // check comes before any signal or file work, so sgrDetailsNeeded leaves nothing to undo.
    m_details.Load();
    if (!m_details.Complete())
        return sgrDetailsNeeded;
    // The pointer is null before PrepareFile and again after FinishFile, so a further file needs
    // PrepareFile first.
    if (!m_folder || !m_folder->isValid()) {
        emit CreateError(0, QStringLiteral("no temporary folder could be made"));
        return sgrFailed;
    }
    emit CreateStart();
    zipfile::ZipWriter zip;
    zip.AddData(kManifestName, ManifestText().toUtf8());
    // Reserves the manifest's name: an added file also called Manifest.txt is stored as "Manifest
    // (2).txt".
    QSet<QString> taken{kManifestName.toLower()};
    for (const QString &file : m_files)
        zip.AddFile(entryNameFor(file, taken), file);
    connect(&zip, &zipfile::ZipWriter::ZipMajorStatus, this,
            [this](const QString &, int32_t percent, bool &cancel) { emit CreateProgress(percent, cancel); });
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString tag = SupportTag.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed();
    QString base = QStringLiteral("SupportFile-") + stamp;
    // Only a tag of plain letters and digits goes into the file name, which keeps separators out
    // of the path. "[AB123]" gives a name starting "AB123-", while "AB/123" falls back to
    // "SupportFile-".
    if (!tag.isEmpty() && !tag.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))))
        base = tag + QLatin1Char('-') + stamp;
    const QString path = m_folder->filePath(base + QStringLiteral(".zip"));
    if (!zip.Write(path)) {
        if (zip.ErrorCode() == zipfile::zeCancelled) {
            // A cancel is no error: listeners get the end signal with an empty name, and
            // CreateError stays silent.
            emit CreateEnd(QString());
            return sgrCancelled;
        }
        emit CreateError(zip.ErrorCode(), zip.ErrorText());
        return sgrFailed;
    }
    // It holds the station's logs and databases: this account's alone.
    ::chmod(QFile::encodeName(path).constData(), 0600);
    // Set only after a complete write, since SaveFile and SaveFileTo take a non-empty name to mean
    // that a zip was made.
    m_fileName = path;
    emit CreateEnd(path);
    return sgrMade;
}

int32_t SupportFileGenerator::UploadFile(const QString &fileName, const QString &customerID,
                                         const QString &customerName, QString &stationName)
{
    const QString address = SupportFileSettings::UploadAddress();
    // The cheap refusals come first: without an address the person is not asked about the size,
    // and UploadStart is raised only once a curl handle exists.
    if (address.isEmpty())
        return surNoAddress;
    if (QFileInfo(fileName).size() > SupportFileSettings::UploadWarningBytes()) {
        bool cancel = false;
        emit UploadWarning(kSupportFileLargeWarning, cancel);
        if (cancel)
            return surCancelled;
    }
    m_details.Load();
    const internet::InternetSession session(QStringLiteral("Orvella News Support"), internet::iatSystemProxy);
    CURL *handle = session.isOpen() ? curl_easy_init() : nullptr;
    if (!handle)
        return surNoConnection;
    emit UploadStart();
    session.applyTo(handle);
    // Comes after applyTo so that it overrides any header callback set there.
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, nullptr);
    const QByteArray url = address.toUtf8();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    // Only HTTPS: the file holds the station's logs and databases.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_mime *form = curl_mime_init(handle);
    const auto field = [form](const char *name, const QString &value) {
        curl_mimepart *part = curl_mime_addpart(form);
        curl_mime_name(part, name);
        const QByteArray bytes = value.toUtf8();
        // curl copies the bytes here, so the local array may go at the end of the lambda.
        curl_mime_data(part, bytes.constData(), size_t(bytes.size()));
    };
    field("customer_id", customerID);
    field("customer_name", customerName);
    field("station", stationName);
    field("support_tag", SupportTag);
    field("name", m_details.Name);
    field("email", m_details.Email);
    field("telephone", m_details.Telephone);
    curl_mimepart *filePart = curl_mime_addpart(form);
    curl_mime_name(filePart, "file");
    const QByteArray localPath = QFile::encodeName(fileName);
    // Records only the path; curl reads the file while sending, so it must stay in place until
    // curl_easy_perform returns.
    curl_mime_filedata(filePart, localPath.constData());
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, form);
    UploadState state{this};
    // curl leaves its progress off by default, and without this line uploadProgress would not be
    // called and the upload could not be cancelled.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, uploadProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &state);
    QByteArray body;
    internet::collectInto(handle, &body);
    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // The form is in use until the transfer has ended, so it is freed after curl_easy_perform.
    curl_mime_free(form);
    curl_easy_cleanup(handle);

    // The caller reports these results itself.
    if (code == CURLE_ABORTED_BY_CALLBACK || state.cancelled)
        return surCancelled;
    // Every other curl failure, a refused certificate or a timeout as well as a missing network,
    // is reported as no connection.
    if (code != CURLE_OK)
        return surNoConnection;
    // The server's answer tells the two kinds of 403 apart; trimming and lower-casing make "Email"
    // with a line break match.
    const QString answer = QString::fromUtf8(body).trimmed().toLower();
    switch (status) {
    case 200:
        emit UploadEnd();
        return surSent;
    case 422:
        return surBadEmail;
    case 403:
        if (answer == QLatin1String("email"))
            return surEmailBlocked;
        if (answer == QLatin1String("id"))
            return surIdBlocked;
        break;
    default:
        break;
    }
    // Other statuses, including a 403 with a different answer, go back as they are. HTTP statuses
    // have three digits, so they cannot be mistaken for the enum's values, which end at 14.
    return int32_t(status);
}

void SupportFileGenerator::SaveFile()
{
    // With nothing made this returns without a signal, as does a cancelled dialog below;
    // SaveFileTo reports a missing file through SaveError.
    if (m_fileName.isEmpty() || !QFile::exists(m_fileName))
        return;
    const QString suggested = QDir::home().filePath(QFileInfo(m_fileName).fileName());
    const QString target = services::interaction().chooseSaveFile(QStringLiteral("Save Support File"), suggested,
                                                                  QStringLiteral("Support Files (*.zip)"));
    if (!target.isEmpty())
        SaveFileTo(target);
}

bool SupportFileGenerator::SaveFileTo(const QString &target)
{
    if (m_fileName.isEmpty() || !QFile::exists(m_fileName)) {
        emit SaveError(target, QStringLiteral("no support file has been made"));
        return false;
    }
    // Written beside the target and renamed over it, so a failure leaves
    // what was there.
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a partial file left by an interrupted save would make
    // every later save to this target fail.
    QFile::remove(partial);
    QFile source(m_fileName);
    if (!source.copy(partial)) {
        emit SaveError(target, source.errorString());
        return false;
    }
    // The station's logs and databases are for this account alone, wherever
    // it keeps the file; rename() then replaces the target in one step.
    if (::chmod(QFile::encodeName(partial).constData(), 0600) != 0) {
        QFile::remove(partial);
        emit SaveError(target, QStringLiteral("the file could not be kept from other accounts"));
        return false;
    }
    // std::rename replaces an existing target, which QFile::rename would refuse to do. The partial
    // file lies in the same folder, so no move between file systems is involved.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        emit SaveError(target, QStringLiteral("the file could not be put in place"));
        return false;
    }
    emit SaveEnd(target);
    return true;
}

// Deletes the zip together with its folder, so uploading and saving must be over. Clearing the
// name makes a later SaveFile do nothing; the describing texts stay until InitialiseFile.
void SupportFileGenerator::FinishFile()
{
    m_folder.reset();
    m_fileName.clear();
    m_files.clear();
    m_keys.clear();
}

} // namespace supportfile
