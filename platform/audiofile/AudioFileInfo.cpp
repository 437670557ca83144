#include "AudioFileInfo.h"

#include "AudioFileType.h"
#include "FfmpegSupport.h"
#include "MediaReader.h"

extern "C" {
#include <libavutil/dict.h>
}

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace audiofile {

using namespace detail;

namespace {

void collectTags(const AVDictionary *dict, QMap<QString, QString> &tags)
{
    const AVDictionaryEntry *e = nullptr;
    while ((e = av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX))) {
        const QString key = QString::fromUtf8(e->key).toLower();
        // What the writing program calls itself is not the recording's.
        if (key == QLatin1String("encoder"))
            continue;
        if (!tags.contains(key))
            tags.insert(key, QString::fromUtf8(e->value));
    }
}

QString describe(const AVCodecParameters *par, int64_t bitRate)
{
    QStringList parts;
    const AVCodecDescriptor *codec = avcodec_descriptor_get(par->codec_id);
    parts << (codec && codec->long_name ? QString::fromUtf8(codec->long_name)
                                        : codec ? QString::fromUtf8(codec->name) : QStringLiteral("Unknown encoding"));
    if (bitRate > 0)
        parts << QStringLiteral("%1 kbps").arg((bitRate + 500) / 1000);
    if (par->sample_rate > 0)
        parts << QStringLiteral("%1 Hz").arg(par->sample_rate);
    const QString channels = channelsText(par->ch_layout.nb_channels);
    if (!channels.isEmpty())
        parts << channels;
    return parts.join(QStringLiteral(", "));
}

// Opens a file for one of the content tests.
bool openForTest(const QString &path, OpenedInput &input)
{
    return QFileInfo(path).isFile() && openInput(path, true, input) == 0 && input.stream;
}

AVCodecID codecOf(const OpenedInput &input)
{
    return input.stream ? input.stream->codecpar->codec_id : AV_CODEC_ID_NONE;
}

} // namespace

void AudioFileInfo::Close()
{
    *this = AudioFileInfo{};
}

int32_t AudioFileInfo::Open(const QString &path)
{
    const bool probe = m_probeOption;
    Close();
    m_probeOption = probe;
    m_path = path;

    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        const int32_t number = !QFileInfo::exists(path) ? afeFileNotFound
                               : QFileInfo(path).isDir() ? afePathFileAccess
                                                         : afePermissionDenied;
        m_lastError = QStringLiteral("The file '%1' cannot be read").arg(path);
        return number;
    }
    file.close();

    OpenedInput input;
    if (openInput(path, true, input) < 0 || !input.stream)
        return afeNone; // readable, but nothing this layer recognises

    const AVCodecParameters *par = input.stream->codecpar;
    m_containerType = containerKindOf(input);
    m_sampleRate = par->sample_rate;
    m_channels = static_cast<int16_t>(par->ch_layout.nb_channels);
    int64_t bitRate = par->bit_rate > 0 ? par->bit_rate : input.context->bit_rate;
    m_bitRate = static_cast<int32_t>(std::min<int64_t>(bitRate, INT32_MAX));
    m_formatTag = waveFormatTagOf(par);
    m_bitsPerSample = static_cast<int16_t>(par->bits_per_coded_sample > 0 ? par->bits_per_coded_sample
                                                                          : av_get_bits_per_sample(par->codec_id));
    m_description = describe(par, bitRate);
    collectTags(input.context->metadata, m_tags);
    collectTags(input.stream->metadata, m_tags);

    m_lengthInSamples = statedLength(input, path);
    if (!m_probeOption) {
        MediaReader reader;
        if (reader.open(path) == 0) {
            const int64_t counted = reader.countFrames();
            if (counted >= 0)
                m_lengthInSamples = counted;
        }
    }
    return afeNone;
}

int32_t AudioFileInfo::WriteTagsTo(const QString &destination, const QString &workFile)
{
    if (m_path.isEmpty()) {
        m_lastError = QStringLiteral("No file is open to take the tags from");
        return afeInvalidArgument;
    }
    if (m_tags.isEmpty())
        return afeNone;

    OpenedInput input;
    int rc = openInput(destination, true, input);
    if (rc < 0 || !input.stream) {
        m_lastError = QStringLiteral("The file '%1' cannot be read: %2").arg(destination, errorText(rc));
        return rc < 0 ? errorNumberOf(rc) : afeInvalidFileFormat;
    }
    const char *muxer = nullptr;
    switch (containerKindOf(input)) {
    case ckWave:
    case ckWaveMpeg3:
    case ckWaveMpeg12:
        muxer = "wav";
        break;
    case ckMpegAudio:
        // FFmpeg writes ID3 tags around layer 3 streams only.
        muxer = codecOf(input) == AV_CODEC_ID_MP3 ? "mp3" : nullptr;
        break;
    case ckOgg:
        muxer = "ogg";
        break;
    case ckWindowsMedia:
        muxer = "asf";
        break;
    default:
        break;
    }
    if (!muxer) {
        m_lastError = QStringLiteral("Tags cannot be written into '%1'").arg(destination);
        return afeInvalidFileFormat;
    }

    // The new file is made beside the old one (under the caller's name for
    // it, when given) and renamed over it.
    QTemporaryFile temporary(QFileInfo(destination).absolutePath() + QStringLiteral("/.tags-XXXXXX"));
    if (workFile.isEmpty() && !temporary.open()) {
        m_lastError = temporary.errorString();
        return afePathFileAccess;
    }
    const QString temporaryPath = workFile.isEmpty() ? temporary.fileName() : workFile;
    temporary.close();
    // Whatever way this ends short of the rename, the caller's file goes too.
    auto remover = qScopeGuard([&workFile] {
        if (!workFile.isEmpty())
            QFile::remove(workFile);
    });

    AVFormatContext *output = nullptr;
    const QByteArray outName = encodedPath(temporaryPath);
    rc = avformat_alloc_output_context2(&output, nullptr, muxer, outName.constData());
    auto fail = [&](int error) {
        if (output) {
            if (output->pb)
                avio_closep(&output->pb);
            avformat_free_context(output);
        }
        m_lastError = QStringLiteral("The tags could not be written into '%1': %2").arg(destination, errorText(error));
        return errorNumberOf(error) == afeNone ? afeDeviceIO : errorNumberOf(error);
    };
    if (rc < 0)
        return fail(rc);
    output->flags |= AVFMT_FLAG_BITEXACT;
    AVStream *stream = avformat_new_stream(output, nullptr);
    if (!stream)
        return fail(AVERROR(ENOMEM));
    rc = avcodec_parameters_copy(stream->codecpar, input.stream->codecpar);
    if (rc < 0)
        return fail(rc);
    if (std::strcmp(muxer, "wav") != 0)
        stream->codecpar->codec_tag = 0;
    stream->time_base = input.stream->time_base;
    for (auto it = m_tags.cbegin(); it != m_tags.cend(); ++it) {
        av_dict_set(&output->metadata, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
        av_dict_set(&stream->metadata, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
    }
    rc = avio_open(&output->pb, outName.constData(), AVIO_FLAG_WRITE);
    if (rc < 0)
        return fail(rc);
    rc = avformat_write_header(output, nullptr);
    if (rc < 0)
        return fail(rc);
    PacketPtr packet(av_packet_alloc());
    while (av_read_frame(input.context.get(), packet.get()) >= 0) {
        if (packet->stream_index != input.stream->index) {
            av_packet_unref(packet.get());
            continue;
        }
        packet->stream_index = stream->index;
        av_packet_rescale_ts(packet.get(), input.stream->time_base, stream->time_base);
        packet->pos = -1;
        rc = av_interleaved_write_frame(output, packet.get());
        av_packet_unref(packet.get());
        if (rc < 0)
            return fail(rc);
    }
    rc = av_write_trailer(output);
    if (rc < 0)
        return fail(rc);
    rc = avio_closep(&output->pb);
    avformat_free_context(output);
    output = nullptr;
    const ContainerKind kind = containerKindOf(input);
    input = OpenedInput();
    if (rc < 0)
        return fail(rc);
    // A damaged stream may be written as a file that no longer reads as the
    // same kind of audio: then the old file stays.
    OpenedInput written;
    if (openInput(temporaryPath, true, written) < 0 || !written.stream || containerKindOf(written) != kind) {
        m_lastError = QStringLiteral("The tags could not be written into '%1': the file would not read back")
                          .arg(destination);
        return afeInvalidFileFormat;
    }
    written = OpenedInput();
    // The rewritten file keeps the old one's permissions.
    QFile::setPermissions(temporaryPath, QFileInfo(destination).permissions());
    if (std::rename(outName.constData(), encodedPath(destination).constData()) != 0) {
        const int error = errno;
        m_lastError = QStringLiteral("The file '%1' could not be replaced").arg(destination);
        return errorNumberOfErrno(error);
    }
    temporary.setAutoRemove(false);
    remover.dismiss();
    return afeNone;
}

void AudioFileInfo::IsWAV(const QString &path, bool &result)
{
    OpenedInput input;
    result = openForTest(path, input) && std::strcmp(input.context->iformat->name, "wav") == 0;
}

void AudioFileInfo::IsMP3(const QString &path, bool &result)
{
    OpenedInput input;
    result = openForTest(path, input) && codecOf(input) == AV_CODEC_ID_MP3
             && (std::strcmp(input.context->iformat->name, "mp3") == 0
                 || std::strcmp(input.context->iformat->name, "wav") == 0);
}

void AudioFileInfo::IsMP2(const QString &path, bool &result)
{
    OpenedInput input;
    result = openForTest(path, input) && codecOf(input) == AV_CODEC_ID_MP2
             && (std::strcmp(input.context->iformat->name, "mp3") == 0
                 || std::strcmp(input.context->iformat->name, "wav") == 0);
}

void AudioFileInfo::IsMPEGAudio(const QString &path, bool &result)
{
    OpenedInput input;
    result = openForTest(path, input) && isMpegAudioCodec(codecOf(input))
             && (std::strcmp(input.context->iformat->name, "mp3") == 0
                 || std::strcmp(input.context->iformat->name, "wav") == 0);
}

void AudioFileInfo::IsWMA(const QString &path, bool &result)
{
    OpenedInput input;
    result = openForTest(path, input) && containerKindOf(input) == ckWindowsMedia;
}

void AudioFileInfo::IsOGG(const QString &path, bool &result)
{
    OpenedInput input;
    result = openForTest(path, input) && containerKindOf(input) == ckOgg;
}

} // namespace audiofile
