/*
 * Holds output settings separately per format, so setting one leaves the others alone. The setters
 * store their values unchecked, while a template file must first be recognised as WAV.
 */
#include "OutputFormat.h"

#include "audiofile/AudioFileErrors.h"
#include "audiofile/AudioFormat.h"

#include <QFileInfo>

namespace audioedit {

int32_t OutputFormat::SetFormatFromFile(const QString &templatePath)
{
    if (!QFileInfo(templatePath).isFile())
        return audiofile::afeFileNotFound;
    audiofile::AudioFormat format;
    bool found = false;
    format.ReadFromFile(templatePath, found);
    if (!found || format.Type() != audiofile::aftWAV)
        return audiofile::afeInvalidFileFormat;
    // Reached only after both checks pass, so a refused file leaves the previous template in
    // place.
    m_template = templatePath;
    return 0;
}

void OutputFormat::SetPCMFormat(int32_t rate, int16_t channels, int16_t)
{
    // The last slot is the bit rate, which stays 0 here.
    m_pcm = {rate, channels, 0};
}

void OutputFormat::SetRawFormat(int32_t, int32_t rate, int16_t channels, int16_t)
{
    m_raw = {rate, channels, 0};
}

void OutputFormat::SetMP2Format(int32_t rate, int32_t bitRate, int16_t channels)
{
    m_mp2 = {rate, channels, bitRate};
}

void OutputFormat::SetOGGFormat(int32_t rate, int16_t channels, int32_t bitRate, int32_t, int32_t, bool)
{
    m_ogg = {rate, channels, bitRate};
}

} // namespace audioedit
