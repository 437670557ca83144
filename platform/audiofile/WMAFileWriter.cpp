/*
 * Chooses a bit rate and leaves the WMA writing itself to an AudioFile made in Create. The format
 * and the profile text are read only there, so both must be set before it. When a call fails, the
 * reason is kept in m_lastError, which a later success does not clear.
 */
#include "WMAFileWriter.h"

#include "AudioFile.h"
#include "AudioFileErrors.h"
#include "WMAEncodings.h"

namespace audiofile {

WMAFileWriter::WMAFileWriter() = default;

WMAFileWriter::~WMAFileWriter()
{
    Close();
}

void WMAFileWriter::SetFormat(int32_t sampleRate, int16_t channels)
{
    m_sampleRate = sampleRate;
    m_channels = channels;
}

int32_t WMAFileWriter::Create(const QString &path)
{
    Close();
    WMAEncoding profile;
    int32_t bitRate = 0;
    // Only the profile's bit rate counts: "64 kbps, 32000 Hz, Mono" with a 44100 Hz stereo format
    // gives 64 kbps at 44100 Hz stereo. A blank text goes by the format, giving 32 kbps for 22050
    // Hz mono.
    if (WMAEncodings::parseProfileText(m_profileText, profile))
        bitRate = profile.bitRate;
    else if (!m_profileText.trimmed().isEmpty()) {
        m_lastError = QStringLiteral("The WMA profile '%1' names no bit rate").arg(m_profileText);
        return afeInvalidArgument;
    } else
        bitRate = WMAEncodings::nearest(128, m_sampleRate, m_channels).bitRate;
    m_file = std::make_unique<AudioFile>();
    m_file->SetWMAFormat(m_sampleRate, m_channels, bitRate);
    const int32_t rc = m_file->Create(path, AudioFile::fnWMA);
    if (rc != 0) {
        m_lastError = m_file->LastError();
        // The error text is copied first because the AudioFile goes away here; WriteSamples then
        // reports that no file is open.
        m_file.reset();
    }
    return rc;
}

int32_t WMAFileWriter::WriteSamples(const std::vector<int16_t> &samples)
{
    if (!m_file) {
        m_lastError = QStringLiteral("No WMA file is open for writing");
        return afeInvalidArgument;
    }
    const int32_t rc = m_file->WriteSamples(samples);
    if (rc != 0)
        m_lastError = m_file->LastError();
    return rc;
}

int64_t WMAFileWriter::LengthInSamples() const
{
    return m_file ? m_file->LengthInSamples() : 0;
}

int64_t WMAFileWriter::LengthInMs() const
{
    return m_file ? m_file->LengthInMs() : 0;
}

bool WMAFileWriter::IsOpen() const
{
    return m_file && m_file->IsWriting();
}

int32_t WMAFileWriter::Close()
{
    if (!m_file)
        return 0;
    // The object is kept after closing, so the length calls still ask it.
    const int32_t rc = m_file->Close();
    if (rc != 0)
        m_lastError = m_file->LastError();
    return rc;
}

QString WMAFileWriter::LastError() const
{
    return m_lastError;
}

} // namespace audiofile
