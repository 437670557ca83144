/*
 * Reads and writes one profile's audio settings as named values in a SettingsTable. Getters ask
 * the table at each call and supply a default for a value that is not there; setters go through
 * write, which keeps the table's error text when storing fails. The recording format and the
 * volume are checked both when set and when read, so an unsuitable stored value does not reach the
 * caller.
 */
#include "audiostore/AudioSettings.h"

namespace audiostore {

namespace {
// These names are the stored keys: after a rename, values saved under the old name are no longer
// found and the defaults apply.
constexpr char kStoreFormat[] = "StoreFormat";
constexpr char kAllowMixedFormats[] = "AllowMixedFormats";
constexpr char kConvertOnImport[] = "ConvertOnImport";
constexpr char kRecordingFormat[] = "RecordingFormat";
constexpr char kPlayersVolume[] = "PlayersVolume";
} // namespace

// The name is trimmed in both places, so " Main " and "Main" share one section.
AudioSettings::AudioSettings(std::shared_ptr<database::Connection> connection, const QString &profile)
    : m_profile(profile.trimmed())
    , m_values(std::move(connection), QString::fromLatin1(kProfileSectionPrefix) + profile.trimmed())
{
}

bool AudioSettings::write(const QString &name, const QVariant &value)
{
    if (m_values.setValue(name, value))
        return true;
    m_lastError = m_values.lastError();
    return false;
}

std::shared_ptr<audiofile::AudioFormat> AudioSettings::DarirarerFormat() const
{
    // Built anew for each caller, so changing the returned object alters nothing stored until it
    // is passed to the setter.
    auto format = std::make_shared<audiofile::AudioFormat>();
    const QString stored = m_values.text(QString::fromLatin1(kStoreFormat), QString());
    if (!stored.isEmpty())
        format->setFormatKey(stored); // an unreadable text leaves the default
    return format;
}

bool AudioSettings::setDarirarerFormat(const audiofile::AudioFormat &format)
{
    return write(QString::fromLatin1(kStoreFormat), format.FormatKey());
}

bool AudioSettings::AllowMixedFormats() const
{
    return m_values.boolean(QString::fromLatin1(kAllowMixedFormats), true);
}

bool AudioSettings::setAllowMixedFormats(bool allow)
{
    return write(QString::fromLatin1(kAllowMixedFormats), allow);
}

bool AudioSettings::ConvertOnImport() const
{
    return m_values.boolean(QString::fromLatin1(kConvertOnImport), false);
}

bool AudioSettings::setConvertOnImport(bool convert)
{
    return write(QString::fromLatin1(kConvertOnImport), convert);
}

std::shared_ptr<audiofile::AudioFormat> AudioSettings::RecordingFormat() const
{
    auto format = std::make_shared<audiofile::AudioFormat>();
    const QString stored = m_values.text(QString::fromLatin1(kRecordingFormat), QString());
    // Read into a separate object because a readable text can still name a format the recorder
    // refuses, and the default must survive that.
    audiofile::AudioFormat read;
    // An unreadable text, or a format the recorder cannot take, leaves the
    // default.
    if (!stored.isEmpty() && read.setFormatKey(stored) && IsRecordingFormat(read))
        *format = read;
    return format;
}

bool AudioSettings::IsRecordingFormat(const audiofile::AudioFormat &format)
{
    // 48000 Hz with 2 channels passes; 96000 Hz, 6 channels, or a zero in either value fails.
    return format.SampleRate() > 0 && format.SampleRate() <= 48000 && format.Channels() > 0 && format.Channels() <= 2;
}

bool AudioSettings::setRecordingFormat(const audiofile::AudioFormat &format)
{
    if (!IsRecordingFormat(format)) {
        m_lastError = QStringLiteral("Recordings can be made with 1 or 2 channels at up to 48000 Hz only, not in ") +
                      format.Description() + QStringLiteral(".");
        return false;
    }
    return write(QString::fromLatin1(kRecordingFormat), format.FormatKey());
}

int16_t AudioSettings::PlayersVolume() const
{
    const int32_t stored = m_values.integer(QString::fromLatin1(kPlayersVolume), kDefaultPlayersVolume);
    // Clamped before narrowing: 150 reads as 100 and -5 as 0, while 65586 narrowed first would
    // come out as 50.
    return int16_t(qBound(0, stored, int32_t(kMostPlayersVolume)));
}

bool AudioSettings::setPlayersVolume(int16_t volume)
{
    // Refused rather than clamped, so the stored volume stays as it was; 0 and 100 themselves are
    // accepted.
    if (volume < 0 || volume > kMostPlayersVolume) {
        m_lastError = QStringLiteral("The players' volume must be between 0 and %1 percent, not %2.")
                          .arg(kMostPlayersVolume)
                          .arg(volume);
        return false;
    }
    return write(QString::fromLatin1(kPlayersVolume), int32_t(volume));
}

} // namespace audiostore
