#pragma once
// The audio settings of one playout profile that concern the store: the
// store's own audio format, whether carts may hold audio in other formats,
// the format recordings are made in and the players' volume. Kept in the store database under the profile's name, so every
// workstation of a profile shares them; got from DuzoRazAudio::AudioSettings.
// Players, the recorder and the external editor add their own settings in
// their own layers.
//
// DarirarerFormat / StoreFormat and AllowMixedFormats / AnyFormat are one
// value each under the callers' two names.

#include "audiostore/SettingsTable.h"

#include "audiofile/AudioFormat.h"

#include <QString>
#include <memory>

namespace database {
class Connection;
}

namespace audiostore {

class AudioSettings {
public:
    AudioSettings(std::shared_ptr<database::Connection> connection, const QString &profile);

    QString Profile() const { return m_profile; }
    QString LastError() const { return m_lastError; }

    // A copy of the store's own format (a new profile: WAV, PCM, 16 bits,
    // 44100 Hz, stereo).
    std::shared_ptr<audiofile::AudioFormat> DarirarerFormat() const;
    std::shared_ptr<audiofile::AudioFormat> StoreFormat() const { return DarirarerFormat(); }
    bool setDarirarerFormat(const audiofile::AudioFormat &format);

    // Audio in other formats is accepted as it comes (true for a new
    // profile); false converts every import to the store's format.
    bool AllowMixedFormats() const;
    bool AnyFormat() const { return AllowMixedFormats(); }
    bool setAllowMixedFormats(bool allow);

    // The profile's import option: imports of new audio are converted to
    // the store's format (the caller adds the import flag cifStoreFormat).
    bool ConvertOnImport() const;
    bool setConvertOnImport(bool convert);

    // A copy of the format recordings are made in (a new profile: WAV, PCM,
    // 16 bits, 44100 Hz, stereo). The recorder takes 1 or 2 channels at up
    // to 48000 Hz: the setter refuses any other format, with LastError.
    std::shared_ptr<audiofile::AudioFormat> RecordingFormat() const;
    bool setRecordingFormat(const audiofile::AudioFormat &format);
    static bool IsRecordingFormat(const audiofile::AudioFormat &format);

    // The volume every player is given when the players start, in percent
    // of full level (a new profile: 100). The setter refuses a value outside
    // 0 to 100, with LastError; a stored value outside reads as its nearer end.
    static constexpr int16_t kDefaultPlayersVolume = 100;
    static constexpr int16_t kMostPlayersVolume = 100;
    int16_t PlayersVolume() const;
    bool setPlayersVolume(int16_t volume);

private:
    bool write(const QString &name, const QVariant &value);

    QString m_profile;
    SettingsTable m_values;
    QString m_lastError;
};

} // namespace audiostore
