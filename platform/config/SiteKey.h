#pragma once
// The site key: the random key that seals the passwords of the database-wide
// settings (newscore/settings/SiteSecret.h). Each workstation keeps it in its
// machine scope ("SiteKey" under "SOFTWARE\Quenlow\Newsroom"); a station with
// several workstations also keeps it in its shared data folder, in the file
// "SiteKey" that only the station's group may read, where each workstation's
// set-up takes it from, so every workstation reads what any of them sealed.

#include <QByteArray>
#include <QString>

namespace config {

// The size of a site key in bytes.
inline constexpr int kSiteKeyBytes = 32;
// The station's copy in its shared data folder.
inline const QString kStationKeyFileName = QStringLiteral("SiteKey");

// This workstation's key; empty when it has none (or a damaged one).
QByteArray ReadSiteKey();
// Stores the key in the machine scope; false, with `error`, when refused.
bool WriteSiteKey(const QByteArray &key, QString *error);
// A new random key.
QByteArray NewSiteKey();

// What taking the station's key into this workstation came to.
enum class StationKeyOutcome {
    Taken,      // the station's key is now this workstation's
    Same,       // both already held the same key
    Made,       // neither had one: a new key is in both places
    Published,  // this workstation's key is now the station's too
    Unreadable, // the station's file is there but this account may not read it (or it is damaged)
    Different,  // this workstation holds another key than the station's: both are kept
    Failed,     // a key could not be written
};

// Brings this workstation and the station's shared data folder to one key,
// as the outcomes above say; `error` says why for the last three.
StationKeyOutcome ShareStationKey(const QString &dataFolder, QString *error);

} // namespace config
