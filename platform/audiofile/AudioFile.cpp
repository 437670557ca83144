#include "AudioFile.h"

#include "AudioFileErrors.h"
#include "MediaReader.h"
#include "MediaWriter.h"
#include "WMAEncodings.h"

#include <QFileInfo>
#include <cmath>

namespace audiofile {

using namespace detail;

namespace {

const char *pcmEncoder(int bits)
{
    switch (bits) {
    case 8:
        return "pcm_u8";
    case 0:
    case 16:
        return "pcm_s16le";
    case 24:
        return "pcm_s24le";
    case 32:
        return "pcm_s32le";
    default:
        return nullptr;
    }
}

// The encoder that writes what a WAV template holds.
const char *waveEncoderOf(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_PCM_U8:
        return "pcm_u8";
    case AV_CODEC_ID_PCM_S16LE:
        return "pcm_s16le";
    case AV_CODEC_ID_PCM_S24LE:
        return "pcm_s24le";
    case AV_CODEC_ID_PCM_S32LE:
        return "pcm_s32le";
    case AV_CODEC_ID_PCM_F32LE:
        return "pcm_f32le";
    case AV_CODEC_ID_PCM_ALAW:
        return "pcm_alaw";
    case AV_CODEC_ID_PCM_MULAW:
        return "pcm_mulaw";
    case AV_CODEC_ID_ADPCM_IMA_WAV:
        return "adpcm_ima_wav";
    case AV_CODEC_ID_ADPCM_MS:
        return "adpcm_ms";
    default:
        return nullptr;
    }
}

} // namespace

AudioFile::AudioFile() = default;

AudioFile::~AudioFile()
{
    Close();
}

int32_t AudioFile::fail(int32_t number, const QString &text)
{
    m_lastError = text;
    return number;
}

bool AudioFile::IsOpen() const
{
    return (m_reader && m_reader->isOpen()) || (m_writer && m_writer->isOpen());
}

bool AudioFile::IsWriting() const
{
    return m_writer && m_writer->isOpen();
}

int32_t AudioFile::Open(const QString &path, int32_t, int32_t)
{
    Close();
    m_writer.reset();
    if (!QFileInfo(path).isFile())
        return fail(QFileInfo::exists(path) ? afePathFileAccess : afeFileNotFound,
                    QStringLiteral("The file '%1' does not exist").arg(path));
    auto reader = std::make_unique<MediaReader>();
    const int rc = reader->open(path);
    if (rc < 0)
        return fail(errorNumberOf(rc), QStringLiteral("The file '%1' cannot be read: %2").arg(path, errorText(rc)));
    if (reader->container() == ckOther)
        return fail(afeInvalidFileFormat, QStringLiteral("The file '%1' is not a WAV, MP3, MP2, Ogg or WMA file").arg(path));
    m_reader = std::move(reader);
    return afeNone;
}

int32_t AudioFile::Close()
{
    int32_t result = afeNone;
    if (m_writer) {
        const int rc = m_writer->finish();
        if (rc < 0)
            result = fail(errorNumberOf(rc), QStringLiteral("The file could not be finished: %1").arg(errorText(rc)));
        // The length stays readable after closing.
    }
    if (m_reader)
        m_reader->close();
    return result;
}

int32_t AudioFile::SampleRate() const
{
    if (m_writer)
        return m_writer->sampleRate();
    return m_reader ? m_reader->sampleRate() : 0;
}

int16_t AudioFile::Channels() const
{
    if (m_writer)
        return static_cast<int16_t>(m_writer->channels());
    return m_reader ? static_cast<int16_t>(m_reader->channels()) : 0;
}

int64_t AudioFile::LengthInSamples() const
{
    if (m_writer)
        return m_writer->framesWritten();
    return m_reader && m_reader->isOpen() ? m_reader->statedLength() : 0;
}

int64_t AudioFile::LengthInMs() const
{
    const int32_t rate = SampleRate();
    if (rate <= 0)
        return 0;
    return static_cast<int64_t>(std::llround(static_cast<double>(LengthInSamples()) * 1000.0 / rate));
}

int32_t AudioFile::Seek(int64_t position, int32_t unit, int64_t &result)
{
    if (!m_reader || !m_reader->isOpen())
        return fail(afeInvalidArgument, QStringLiteral("No file is open for reading"));
    int64_t frame = position;
    if (unit == suMilliseconds)
        frame = static_cast<int64_t>(std::llround(static_cast<double>(position) * m_reader->sampleRate() / 1000.0));
    else if (unit != suFrames)
        return fail(afeInvalidArgument, QStringLiteral("Unknown seek unit %1").arg(unit));
    const int rc = m_reader->seek(frame);
    result = m_reader->position();
    if (rc < 0)
        return fail(errorNumberOf(rc), QStringLiteral("Seeking failed: %1").arg(errorText(rc)));
    return afeNone;
}

std::vector<int16_t> AudioFile::ReadSamples(int64_t frames)
{
    std::vector<int16_t> samples;
    if (!m_reader || !m_reader->isOpen()) {
        fail(afeInvalidArgument, QStringLiteral("No file is open for reading"));
        return samples;
    }
    const int rc = m_reader->read(frames, samples);
    if (rc < 0)
        fail(errorNumberOf(rc), QStringLiteral("Reading failed: %1").arg(errorText(rc)));
    return samples;
}

void AudioFile::SetPCMFormat(int32_t sampleRate, int16_t channels, int16_t bitsPerSample)
{
    m_wav = Prepared{pcmEncoder(bitsPerSample), sampleRate, channels, 0, 0, true};
}

void AudioFile::SetOutputFormat(int32_t sampleRate, int16_t channels)
{
    // A file already created keeps its format.
    if (IsWriting())
        return;
    m_outputRate = sampleRate;
    m_outputChannels = channels;
}

int32_t AudioFile::SetFormatFromFile(const QString &templatePath)
{
    OpenedInput input;
    const int rc = openInput(templatePath, false, input);
    if (rc < 0)
        return fail(errorNumberOf(rc), QStringLiteral("The template '%1' cannot be read: %2").arg(templatePath, errorText(rc)));
    if (containerKindOf(input) != ckWave)
        return fail(afeInvalidFileFormat, QStringLiteral("The template '%1' is not a WAV file").arg(templatePath));
    const AVCodecParameters *par = input.stream->codecpar;
    const char *encoder = waveEncoderOf(par->codec_id);
    if (!encoder)
        return fail(afeInvalidFileFormat, QStringLiteral("The encoding of '%1' cannot be written").arg(templatePath));
    const bool blocks = par->codec_id == AV_CODEC_ID_ADPCM_IMA_WAV || par->codec_id == AV_CODEC_ID_ADPCM_MS;
    m_wav = Prepared{encoder, par->sample_rate, static_cast<int16_t>(par->ch_layout.nb_channels), 0,
                     blocks ? par->block_align : 0, true};
    return afeNone;
}

void AudioFile::SetEncoder(const MpegEncoder &encoder)
{
    m_mp3 = Prepared{"libmp3lame", encoder.SampleRate(), encoder.Channels(), encoder.BitRate(), 0, true};
}

void AudioFile::SetOGGFormat(int32_t sampleRate, int16_t channels, int32_t bitRate, int32_t, int32_t, bool)
{
    m_ogg = Prepared{"libvorbis", sampleRate, channels, bitRate, 0, true};
}

void AudioFile::SetMP2Format(int32_t sampleRate, int32_t bitRate, int16_t channels)
{
    m_mp2 = Prepared{"mp2", sampleRate, channels, bitRate, 0, true};
}

void AudioFile::SetWMAFormat(int32_t sampleRate, int16_t channels, int32_t bitRate)
{
    m_wma = Prepared{"wmav2", sampleRate, channels, bitRate, 0, true};
}

int32_t AudioFile::Create(const QString &path, int32_t formatNumber)
{
    Close();
    m_reader.reset();
    m_writer.reset();

    Prepared prepared;
    const char *container = nullptr;
    switch (formatNumber) {
    case fnWAV:
        prepared = m_wav;
        container = "wav";
        break;
    case fnMP3:
        prepared = m_mp3;
        container = "mp3";
        break;
    case fnOGG:
    case fnOGGCopy:
        prepared = m_ogg;
        container = "ogg";
        break;
    case fnMP2:
        prepared = m_mp2;
        container = "mp2";
        break;
    case fnWMA:
        prepared = m_wma;
        container = "asf";
        if (!prepared.set && m_outputRate > 0 && m_outputChannels > 0) {
            const WMAEncoding e = WMAEncodings::nearest(128, m_outputRate, m_outputChannels);
            prepared = Prepared{"wmav2", m_outputRate, m_outputChannels, e.bitRate, 0, true};
        }
        break;
    default:
        return fail(afeInvalidFileFormat, QStringLiteral("There is no audio format number %1").arg(formatNumber));
    }
    if (!prepared.set || !prepared.encoder)
        return fail(afeInvalidFileFormat, QStringLiteral("No format was prepared for format number %1").arg(formatNumber));

    WriterSpec spec;
    spec.container = container;
    spec.encoder = prepared.encoder;
    spec.sampleRate = m_outputRate > 0 ? m_outputRate : prepared.sampleRate;
    spec.channels = m_outputChannels > 0 ? m_outputChannels : prepared.channels;
    spec.bitRate = int64_t(prepared.bitRate) * 1000;
    spec.blockAlign = prepared.blockAlign;
    auto writer = std::make_unique<MediaWriter>();
    const int rc = writer->create(path, spec);
    if (rc < 0)
        return fail(errorNumberOf(rc) == afeInvalidArgument ? afeInvalidFileFormat : errorNumberOf(rc),
                    QStringLiteral("The file '%1' could not be created: %2").arg(path, errorText(rc)));
    m_writer = std::move(writer);
    return afeNone;
}

int32_t AudioFile::WriteSamples(const std::vector<int16_t> &samples)
{
    if (!IsWriting())
        return fail(afeInvalidArgument, QStringLiteral("No file is open for writing"));
    const int64_t frames = int64_t(samples.size()) / m_writer->channels();
    const int rc = m_writer->write(samples.data(), frames);
    if (rc < 0)
        return fail(errorNumberOf(rc), QStringLiteral("Writing failed: %1").arg(errorText(rc)));
    return afeNone;
}

} // namespace audiofile
