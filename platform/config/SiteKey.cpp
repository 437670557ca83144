#include "SiteKey.h"

#include "FileModes.h"
#include "RegistryUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace config {

namespace {

const QString kKeyPath = kMakerKey + QStringLiteral("\\Newsroom");
const QString kKeyName = QStringLiteral("SiteKey");

QByteArray decoded(const QByteArray &text)
{
    const QByteArray key = QByteArray::fromBase64(text.trimmed());
    return key.size() == kSiteKeyBytes ? key : QByteArray();
}

} // namespace

QByteArray ReadSiteKey()
{
    const RegistryUtility registry;
    return decoded(registry.ReadString(RegistryRoot::LocalMachine, kKeyPath, kKeyName).toLatin1());
}

bool WriteSiteKey(const QByteArray &key, QString *error)
{
    RegistryUtility registry;
    if (!registry.WriteString(RegistryRoot::LocalMachine, kKeyPath, kKeyName, QString::fromLatin1(key.toBase64())) ||
        ReadSiteKey() != key) {
        if (error)
            *error = QStringLiteral("The site key could not be stored in the machine configuration (%1)")
                         .arg(registry.lastError());
        return false;
    }
    return true;
}

QByteArray NewSiteKey()
{
    QByteArray key(kSiteKeyBytes, '\0');
    // The system generator reads the operating system's secure source.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(key.data()),
                                         reinterpret_cast<quint32 *>(key.data() + key.size()));
    return key;
}

StationKeyOutcome ShareStationKey(const QString &dataFolder, QString *error)
{
    const QString path = QDir(dataFolder).filePath(kStationKeyFileName);
    const QByteArray own = ReadSiteKey();
    if (QFileInfo::exists(path)) {
        QFile file(path);
        const QByteArray station = file.open(QIODevice::ReadOnly) ? decoded(file.read(1024)) : QByteArray();
        if (station.isEmpty()) {
            if (error)
                *error = file.isOpen() ? QStringLiteral("The station's site key '%1' is damaged").arg(path)
                                       : QStringLiteral("The station's site key '%1' cannot be read by this account (%2)")
                                             .arg(path, file.errorString());
            return StationKeyOutcome::Unreadable;
        }
        if (own == station)
            return StationKeyOutcome::Same;
        if (!own.isEmpty()) {
            if (error)
                *error = QStringLiteral("This workstation holds a site key of its own that differs from the station's "
                                        "in '%1'")
                             .arg(path);
            return StationKeyOutcome::Different;
        }
        if (!WriteSiteKey(station, error))
            return StationKeyOutcome::Failed;
        return StationKeyOutcome::Taken;
    }
    const QByteArray key = own.isEmpty() ? NewSiteKey() : own;
    if (!WriteSecretFile(path, key.toBase64() + '\n', SecretReaders::Group, error))
        return StationKeyOutcome::Failed;
    if (own.isEmpty() && !WriteSiteKey(key, error))
        return StationKeyOutcome::Failed;
    return own.isEmpty() ? StationKeyOutcome::Made : StationKeyOutcome::Published;
}

} // namespace config
