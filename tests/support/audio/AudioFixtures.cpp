#include "AudioFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <QFile>
#include <cmath>

namespace audiotest {

std::vector<int16_t> toneSamples(const Tone &tone)
{
    std::vector<int16_t> samples(size_t(tone.frames) * size_t(tone.channels));
    for (int64_t i = 0; i < tone.frames; ++i) {
        const double v = tone.amplitude * 32767.0 * std::sin(2.0 * M_PI * tone.frequency * double(i) / tone.sampleRate);
        for (int c = 0; c < tone.channels; ++c)
            samples[size_t(i) * size_t(tone.channels) + size_t(c)] = static_cast<int16_t>(std::lround(v));
    }
    return samples;
}

namespace {

void le16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

void le32(QByteArray &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray wavHeader(int sampleRate, int channels, int bits, uint32_t dataBytes)
{
    QByteArray h;
    h += "RIFF";
    le32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    le32(h, 16);
    le16(h, 1);
    le16(h, uint16_t(channels));
    le32(h, uint32_t(sampleRate));
    le32(h, uint32_t(sampleRate * channels * bits / 8));
    le16(h, uint16_t(channels * bits / 8));
    le16(h, uint16_t(bits));
    h += "data";
    le32(h, dataBytes);
    return h;
}

} // namespace

bool writeWavSamples(const QString &path, int sampleRate, int channels, const std::vector<int16_t> &samples)
{
    QByteArray bytes = wavHeader(sampleRate, channels, 16, uint32_t(samples.size() * 2));
    for (int16_t s : samples)
        le16(bytes, uint16_t(s));
    return writeBytes(path, bytes);
}

bool writeWav(const QString &path, const Tone &tone, int bits)
{
    const std::vector<int16_t> samples = toneSamples(tone);
    if (bits == 16)
        return writeWavSamples(path, tone.sampleRate, tone.channels, samples);
    QByteArray bytes = wavHeader(tone.sampleRate, tone.channels, 8, uint32_t(samples.size()));
    for (int16_t s : samples)
        bytes.append(char((s >> 8) + 128));
    return writeBytes(path, bytes);
}

QString encodeTone(const QString &path, const char *container, const char *encoder, const Tone &tone,
                   int64_t bitRate, const QMap<QString, QString> &tags)
{
    return encodeSamples(path, container, encoder, tone.sampleRate, tone.channels, toneSamples(tone), bitRate, tags);
}

QString encodeSamples(const QString &path, const char *containerName, const char *encoderName, int sampleRate,
                      int channels, const std::vector<int16_t> &samples, int64_t bitRate,
                      const QMap<QString, QString> &tags)
{
    const Tone tone{sampleRate, channels, int64_t(samples.size()) / channels};
    av_log_set_level(AV_LOG_FATAL);
    const AVCodec *codec = avcodec_find_encoder_by_name(encoderName);
    if (!codec)
        return QStringLiteral("no encoder ") + encoderName;
    AVFormatContext *out = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&out, nullptr, containerName, name.constData()) < 0)
        return QStringLiteral("no container ") + containerName;
    AVCodecContext *c = avcodec_alloc_context3(codec);
    c->sample_rate = tone.sampleRate;
    av_channel_layout_default(&c->ch_layout, tone.channels);
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    c->time_base = AVRational{1, tone.sampleRate};
    if (bitRate > 0 && codec->id != AV_CODEC_ID_ADPCM_IMA_WAV)
        c->bit_rate = bitRate;
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    QString error;
    AVStream *st = nullptr;
    SwrContext *swr = nullptr;
    AVFrame *frame = av_frame_alloc();
    AVPacket *pkt = av_packet_alloc();
    auto drain = [&]() {
        while (avcodec_receive_packet(c, pkt) == 0) {
            pkt->stream_index = st->index;
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            av_interleaved_write_frame(out, pkt);
        }
    };
    if (avcodec_open2(c, codec, nullptr) < 0) {
        error = QStringLiteral("cannot open encoder");
    } else {
        st = avformat_new_stream(out, nullptr);
        st->time_base = c->time_base;
        avcodec_parameters_from_context(st->codecpar, c);
        for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
            av_dict_set(&out->metadata, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
            av_dict_set(&st->metadata, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
        }
        swr_alloc_set_opts2(&swr, &c->ch_layout, c->sample_fmt, c->sample_rate, &c->ch_layout, AV_SAMPLE_FMT_S16,
                            c->sample_rate, 0, nullptr);
        swr_init(swr);
        if (avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0) {
            error = QStringLiteral("cannot write header");
        } else {
            const int frameSize = c->frame_size > 0 ? c->frame_size : 1024;
            for (int64_t at = 0; at < tone.frames; at += frameSize) {
                const int n = int(std::min<int64_t>(frameSize, tone.frames - at));
                av_frame_unref(frame);
                frame->nb_samples = n;
                frame->format = c->sample_fmt;
                frame->sample_rate = c->sample_rate;
                av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
                av_frame_get_buffer(frame, 0);
                const uint8_t *in[1] = {reinterpret_cast<const uint8_t *>(samples.data() + at * tone.channels)};
                swr_convert(swr, frame->data, n, in, n);
                frame->pts = at;
                if (avcodec_send_frame(c, frame) < 0) {
                    error = QStringLiteral("encoding failed");
                    break;
                }
                drain();
            }
            avcodec_send_frame(c, nullptr);
            drain();
            av_write_trailer(out);
        }
    }
    if (out->pb)
        avio_closep(&out->pb);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    swr_free(&swr);
    avcodec_free_context(&c);
    avformat_free_context(out);
    return error;
}

const char *extensionOf(Kind kind)
{
    switch (kind) {
    case Kind::Wav:
    case Kind::AdpcmWav:
        return "wav";
    case Kind::Mp3:
        return "mp3";
    case Kind::Ogg:
        return "ogg";
    case Kind::Wma:
        return "wma";
    case Kind::Mp2:
        return "mp2";
    case Kind::M4a:
        return "m4a";
    }
    return "";
}

QString writeTone(const QString &path, Kind kind, const Tone &tone, const QMap<QString, QString> &tags)
{
    switch (kind) {
    case Kind::Wav:
        return writeWav(path, tone) ? QString() : QStringLiteral("cannot write ") + path;
    case Kind::AdpcmWav:
        return encodeTone(path, "wav", "adpcm_ima_wav", tone, 0, tags);
    case Kind::Mp3:
        return encodeTone(path, "mp3", "libmp3lame", tone, 64000 * tone.channels, tags);
    case Kind::Ogg:
        return encodeTone(path, "ogg", "libvorbis", tone, 64000 * tone.channels, tags);
    case Kind::Wma:
        return encodeTone(path, "asf", "wmav2", tone, 64000 * tone.channels, tags);
    case Kind::Mp2:
        return encodeTone(path, "mp2", "mp2", tone, 64000 * tone.channels, tags);
    case Kind::M4a:
        return encodeTone(path, "ipod", "aac", tone, 64000 * tone.channels, tags);
    }
    return QStringLiteral("unknown kind");
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool truncateFile(const QString &path, int64_t size)
{
    return QFile::resize(path, size);
}

bool writeRandomBytes(const QString &path, int64_t size, uint32_t seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t state = seed ? seed : 1;
    for (char &b : bytes) {
        // xorshift: the same noise for the same seed on every machine.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = char(state >> 24);
    }
    return writeBytes(path, bytes);
}

bool writeWavDeclaring(const QString &path, uint32_t declaredBytes, int64_t heldBytes)
{
    Tone tone;
    tone.frames = (heldBytes + 3) / 4;
    const std::vector<int16_t> samples = toneSamples(tone);
    QByteArray bytes = wavHeader(tone.sampleRate, tone.channels, 16, declaredBytes);
    for (int16_t s : samples)
        le16(bytes, uint16_t(s));
    bytes.truncate(44 + heldBytes);
    return writeBytes(path, bytes);
}

QString writeCutMp3(const QString &path, const Tone &tone, int64_t keptBytes)
{
    const QString error = writeTone(path, Kind::Mp3, tone);
    if (!error.isEmpty())
        return error;
    return truncateFile(path, keptBytes) ? QString() : QStringLiteral("'%1' could not be cut").arg(path);
}

double rmsPercent(const std::vector<int16_t> &samples)
{
    if (samples.empty())
        return 0;
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * double(s);
    return std::sqrt(sum / double(samples.size())) / 32767.0 * 100.0;
}

} // namespace audiotest
