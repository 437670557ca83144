#include "audiostore/AudioSettings.h"

namespace audiostore {

namespace {
constexpr char kStoreFormat[] = "StoreFormat";
constexpr char kAllowMixedFormats[] = "AllowMixedFormats";
constexpr char kConvertOnImport[] = "ConvertOnImport";
} // namespace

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

} // namespace audiostore
