#include "audiostore/CartFileDetails.h"

#include "audiostore/DetailsText.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreTemporaries.h"
#include "audiostore/WavChunks.h"

#include "audiofile/AudioFileInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>

namespace audiostore {

namespace {

// What this system calls itself in the files it writes.
constexpr char kProducer[] = "Orvella News";
constexpr char kProducerVersion[] = "1.0";
constexpr char kDetailsTag[] = "quenlow_cart";

// The bext chunk (version 1): 602 bytes before the coding history.
constexpr int kBextDescription = 256;
constexpr int kBextOriginator = 32;
constexpr int kBextOriginatorReference = 32;
constexpr int kBextFixedSize = 602;

// The AES46 cart chunk: 2048 bytes before the tag text.
constexpr int kCartTextField = 64;
constexpr int kCartDateField = 10;
constexpr int kCartTimeField = 8;
constexpr int kCartTimerCount = 8;
constexpr int kCartReserved = 276;
constexpr int kCartUrl = 1024;
constexpr int kCartFixedSize = 2048;

// The post timers the store writes and reads, and the points they carry.
struct PostTimer {
    const char *usage;
    CartField field;
};
constexpr PostTimer kTimers[kCartTimerCount] = {
    {"AUDs", CartField::AudioStart1}, {"AUDe", CartField::AudioEnd1}, {"INTs", CartField::IntroStart1},
    {"INTm", CartField::IntroMid1},   {"INTe", CartField::IntroEnd1}, {"SEGs", CartField::Extro1},
    {"HOKs", CartField::HookStart1},  {"HOKe", CartField::HookEnd1},
};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A text in a fixed field: UTF-8, cut at a character boundary, padded with NULs.
QByteArray fixedText(const QString &text, int size)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > size) {
        qsizetype cut = size;
        while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    return bytes.leftJustified(size, '\0', true);
}

QString readText(const QByteArray &bytes, int offset, int size)
{
    QByteArray field = bytes.mid(offset, size);
    const qsizetype end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return QString::fromUtf8(field).trimmed();
}

QByteArray littleEndian32(quint32 value)
{
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray bextChunk(const HDItem &item)
{
    const QDateTime saved = item.LastModified();
    QByteArray out;
    out += fixedText(item.Title(), kBextDescription);
    out += fixedText(QString::fromLatin1(kProducer), kBextOriginator);
    out += fixedText(item.Reference(), kBextOriginatorReference);
    out += fixedText(saved.isValid() ? saved.toString(QStringLiteral("yyyy-MM-dd")) : QString(), 10);
    out += fixedText(saved.isValid() ? saved.toString(QStringLiteral("hh:mm:ss")) : QString(), 8);
    out += littleEndian32(0); // time reference, low and high
    out += littleEndian32(0);
    out += QByteArray("\x01\x00", 2); // version 1
    out += QByteArray(kBextFixedSize - out.size(), '\0'); // UMID and reserved
    return out;
}

QByteArray cartChunk(const HDItem &item, int32_t sampleRate)
{
    const QDateTime saved = item.LastModified();
    QByteArray out("0101");
    out += fixedText(item.Title(), kCartTextField);
    out += fixedText(item.Artist(1), kCartTextField);
    out += fixedText(item.CutID(), kCartTextField);
    out += fixedText(QString(), kCartTextField); // client
    out += fixedText(item.ContentTypeName(), kCartTextField);
    out += fixedText(item.CategoryName(), kCartTextField); // classification
    out += fixedText(QString(), kCartTextField);           // out cue
    out += fixedText(saved.isValid() ? saved.toString(QStringLiteral("yyyy-MM-dd")) : QString(), kCartDateField);
    out += fixedText(saved.isValid() ? saved.toString(QStringLiteral("hh:mm:ss")) : QString(), kCartTimeField);
    out += fixedText(QString(), kCartDateField); // end date and time: no end
    out += fixedText(QString(), kCartTimeField);
    out += fixedText(QString::fromLatin1(kProducer), kCartTextField);
    out += fixedText(QString::fromLatin1(kProducerVersion), kCartTextField);
    out += fixedText(QString(), kCartTextField); // user definition
    out += littleEndian32(0);                    // level reference
    for (const PostTimer &timer : kTimers) {
        const float seconds = item.value(timer.field).toFloat();
        if (sampleRate > 0 && seconds > 0) {
            out += QByteArray(timer.usage, 4);
            out += littleEndian32(quint32(std::llround(double(seconds) * sampleRate)));
        } else {
            out += QByteArray(8, '\0');
        }
    }
    out += QByteArray(kCartReserved, '\0');
    out += fixedText(item.URL(), kCartUrl);
    Q_ASSERT(out.size() == kCartFixedSize);
    out += DetailsToText(item).toUtf8().replace("\n", "\r\n");
    return out;
}

// What a cart chunk written by another program gives: its texts and timers.
bool fromForeignCartChunk(const QByteArray &chunk, int32_t sampleRate, HDItem &item)
{
    if (chunk.size() < kCartFixedSize)
        return false;
    int offset = 4;
    const QString title = readText(chunk, offset, kCartTextField);
    const QString artist = readText(chunk, offset += kCartTextField, kCartTextField);
    const QString cutId = readText(chunk, offset += kCartTextField, kCartTextField);
    offset += kCartTextField * 5 + 2 * (kCartDateField + kCartTimeField) + kCartTextField * 3 + 4;
    bool any = false;
    if (!title.isEmpty()) {
        item.setTitle(title);
        any = true;
    }
    if (!artist.isEmpty()) {
        item.setArtist(artist);
        any = true;
    }
    if (!cutId.isEmpty()) {
        item.setCutID(cutId);
        any = true;
    }
    for (int i = 0; i < kCartTimerCount && sampleRate > 0; ++i) {
        const QByteArray usage = chunk.mid(offset + i * 8, 4);
        const quint32 frames = qFromLittleEndian<quint32>(chunk.constData() + offset + i * 8 + 4);
        for (const PostTimer &timer : kTimers) {
            if (usage == timer.usage) {
                item.setValue(timer.field, float(double(frames) / sampleRate));
                any = true;
            }
        }
    }
    return any;
}

bool readWavDetails(const QString &path, HDItem &item, QString *error, const OutsideTiming &timing)
{
    const int32_t sampleRate = WavSampleRate(path);
    QByteArray chunk;
    if (ReadWavChunk(path, "cart", &chunk) && chunk.size() >= kCartFixedSize) {
        const QString text = QString::fromUtf8(chunk.mid(kCartFixedSize)).remove(QLatin1Char('\0'));
        if (DetailsFromText(text, item, timing))
            return true;
        if (fromForeignCartChunk(chunk, sampleRate, item))
            return true;
    }
    QByteArray bext;
    if (ReadWavChunk(path, "bext", &bext) && bext.size() >= kBextFixedSize) {
        const QString description = readText(bext, 0, kBextDescription);
        if (!description.isEmpty()) {
            item.setTitle(description);
            return true;
        }
    }
    setError(error, QStringLiteral("'%1' carries no cart details").arg(path));
    return false;
}

bool writeTaggedDetails(const QString &path, const HDItem &item, QString *error)
{
    audiofile::AudioFileInfo info;
    info.setProbeOption(true);
    if (info.Open(path) != 0 || info.ContainerType() == 0) {
        setError(error, QStringLiteral("'%1' is no audio file whose details can be written").arg(path));
        return false;
    }
    QMap<QString, QString> tags = info.Tags();
    tags.insert(QStringLiteral("title"), item.Title());
    tags.insert(QStringLiteral("artist"), item.Artist(1));
    tags.insert(QStringLiteral("comment"), item.Description(1));
    tags.insert(QStringLiteral("album"), item.ProductTitle());
    tags.insert(QStringLiteral("composer"), item.Composer());
    tags.insert(QStringLiteral("publisher"), item.Publisher());
    tags.insert(QString::fromLatin1(kDetailsTag), DetailsToText(item));
    info.setTags(tags);
    // The rewritten file is a store temporary until it replaces the old one;
    // it has no audio extension, so that whether it reads back as audio is
    // told by its content alone.
    const QString work = MakeStoreTemporary(QFileInfo(path).absolutePath(), QStringLiteral("details"));
    const int32_t written = info.WriteTagsTo(path, work);
    if (!work.isEmpty())
        QFile::remove(work);
    if (written != 0) {
        setError(error, info.LastError());
        return false;
    }
    return true;
}

bool readTaggedDetails(const QString &path, HDItem &item, QString *error, const OutsideTiming &timing)
{
    audiofile::AudioFileInfo info;
    info.setProbeOption(true);
    if (info.Open(path) != 0) {
        setError(error, info.LastError());
        return false;
    }
    const QMap<QString, QString> tags = info.Tags();
    const QString details = tags.value(QString::fromLatin1(kDetailsTag));
    if (!details.isEmpty() && DetailsFromText(details, item, timing))
        return true;
    bool any = false;
    const auto take = [&](const char *tag, auto setter) {
        const QString value = tags.value(QString::fromLatin1(tag)).trimmed();
        if (!value.isEmpty()) {
            setter(value);
            any = true;
        }
    };
    take("title", [&](const QString &v) { item.setTitle(v); });
    take("artist", [&](const QString &v) { item.setArtist(v); });
    take("comment", [&](const QString &v) { item.setDescription(v); });
    take("album", [&](const QString &v) { item.setProductTitle(v); });
    take("composer", [&](const QString &v) { item.setComposer(v); });
    take("publisher", [&](const QString &v) { item.setPublisher(v); });
    if (!any)
        setError(error, QStringLiteral("'%1' carries no cart details").arg(path));
    return any;
}

} // namespace

bool WriteCartFileDetails(const QString &path, const HDItem &item, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("The file '%1' does not exist").arg(path));
        return false;
    }
    if (IsRiffWave(path)) {
        const QList<WavChunk> chunks{{"bext", bextChunk(item)}, {"cart", cartChunk(item, WavSampleRate(path))}};
        return RewriteWavChunks(path, chunks, error);
    }
    return writeTaggedDetails(path, item, error);
}

bool ReadCartFileDetails(const QString &path, HDItem &item, QString *error, const OutsideTiming *given)
{
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("The file '%1' does not exist").arg(path));
        return false;
    }
    const OutsideTiming timing = given ? *given : OutsideTiming(path, {});
    if (IsRiffWave(path))
        return readWavDetails(path, item, error, timing);
    return readTaggedDetails(path, item, error, timing);
}

} // namespace audiostore
