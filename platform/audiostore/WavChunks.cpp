#include "audiostore/WavChunks.h"

#include "audiostore/StoreTemporaries.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace audiostore {

namespace {

constexpr qint64 kHeaderSize = 12;
constexpr qint64 kChunkHeaderSize = 8;
constexpr qint64 kCopyBlock = 1 << 20;
constexpr quint64 kMaxRiffSize = 0xFFFFFFFFull;

struct ChunkPlace {
    QByteArray id;
    qint64 offset = 0; // of the chunk's header
    quint32 size = 0;  // of its payload, without the pad byte
};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool printableId(const QByteArray &id)
{
    for (const char c : id) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// The chunks of an open file, in order. A file whose chunks do not account
// for it (a chunk running past its end, bytes that are no chunk) is refused:
// it is cut short or still being written, and a rewrite would lose audio.
bool listChunks(QFile &file, QList<ChunkPlace> *chunks, QString *error)
{
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() != kHeaderSize || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE") {
        setError(error, QStringLiteral("'%1' is not a WAV file").arg(file.fileName()));
        return false;
    }
    const qint64 fileSize = file.size();
    qint64 offset = kHeaderSize;
    while (offset + kChunkHeaderSize <= fileSize) {
        if (!file.seek(offset)) {
            setError(error, file.errorString());
            return false;
        }
        const QByteArray chunkHeader = file.read(kChunkHeaderSize);
        ChunkPlace place;
        place.id = chunkHeader.left(4);
        place.offset = offset;
        place.size = chunkHeader.size() == kChunkHeaderSize ? qFromLittleEndian<quint32>(chunkHeader.constData() + 4) : 0;
        const qint64 end = offset + kChunkHeaderSize + place.size;
        if (chunkHeader.size() != kChunkHeaderSize || !printableId(place.id) || end > fileSize) {
            setError(error, QStringLiteral("'%1' is an incomplete or damaged WAV file").arg(file.fileName()));
            return false;
        }
        chunks->append(place);
        offset = end + (place.size & 1);
    }
    return true;
}

bool copyRange(QFile &from, qint64 offset, qint64 length, QIODevice &to)
{
    if (!from.seek(offset))
        return false;
    while (length > 0) {
        const QByteArray block = from.read(std::min(length, kCopyBlock));
        if (block.isEmpty() || to.write(block) != block.size())
            return false;
        length -= block.size();
    }
    return true;
}

QByteArray chunkBytes(const WavChunk &chunk)
{
    QByteArray out = chunk.id.leftJustified(4, ' ', true);
    char size[4];
    qToLittleEndian<quint32>(quint32(chunk.payload.size()), size);
    out.append(size, 4);
    out.append(chunk.payload);
    if (chunk.payload.size() & 1)
        out.append('\0');
    return out;
}

} // namespace

bool IsRiffWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(kHeaderSize);
    return header.size() == kHeaderSize && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

bool ReadWavChunk(const QString &path, const QByteArray &id, QByteArray *payload, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("'%1' cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    QList<ChunkPlace> chunks;
    if (!listChunks(file, &chunks, error))
        return false;
    for (const ChunkPlace &chunk : std::as_const(chunks)) {
        if (chunk.id != id)
            continue;
        if (!file.seek(chunk.offset + kChunkHeaderSize)) {
            setError(error, file.errorString());
            return false;
        }
        *payload = file.read(chunk.size);
        if (payload->size() != qsizetype(chunk.size)) {
            setError(error, QStringLiteral("'%1' could not be read").arg(path));
            return false;
        }
        return true;
    }
    setError(error, QStringLiteral("'%1' has no %2 chunk").arg(path, QString::fromLatin1(id)));
    return false;
}

int32_t WavSampleRate(const QString &path)
{
    QByteArray format;
    if (!ReadWavChunk(path, "fmt ", &format) || format.size() < 8)
        return 0;
    return int32_t(qFromLittleEndian<quint32>(format.constData() + 4));
}

bool RewriteWavChunks(const QString &path, const QList<WavChunk> &replacements, QString *error)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("'%1' cannot be read: %2").arg(path, source.errorString()));
        return false;
    }
    QList<ChunkPlace> chunks;
    if (!listChunks(source, &chunks, error))
        return false;
    bool hasFormat = false;
    bool hasData = false;
    for (const ChunkPlace &chunk : std::as_const(chunks)) {
        hasFormat = hasFormat || chunk.id == "fmt ";
        hasData = hasData || chunk.id == "data";
    }
    if (!hasFormat || !hasData) {
        setError(error, QStringLiteral("'%1' is an incomplete WAV file").arg(path));
        return false;
    }
    QList<QByteArray> replacedIds;
    QByteArray added;
    for (const WavChunk &chunk : replacements) {
        replacedIds << chunk.id;
        added += chunkBytes(chunk);
    }

    quint64 total = 4; // "WAVE"
    for (const ChunkPlace &chunk : std::as_const(chunks)) {
        if (!replacedIds.contains(chunk.id))
            total += kChunkHeaderSize + chunk.size + (chunk.size & 1);
    }
    total += quint64(added.size());
    if (total > kMaxRiffSize) {
        setError(error, QStringLiteral("'%1' would grow beyond the size of a WAV file").arg(path));
        return false;
    }

    ReplacementFile target(path, QStringLiteral("details"));
    if (!target.open()) {
        setError(error, QStringLiteral("'%1' cannot be rewritten: %2").arg(path, target.failure()));
        return false;
    }
    QByteArray header("RIFF");
    char size[4];
    qToLittleEndian<quint32>(quint32(total), size);
    header.append(size, 4);
    header.append("WAVE");
    bool ok = target.write(header) == header.size();
    bool inserted = false;
    for (const ChunkPlace &chunk : std::as_const(chunks)) {
        if (!ok)
            break;
        if (replacedIds.contains(chunk.id))
            continue;
        if (chunk.id == "data" && !inserted) {
            ok = target.write(added) == added.size();
            inserted = true;
        }
        ok = ok && copyRange(source, chunk.offset, kChunkHeaderSize + chunk.size, target);
        if (ok && (chunk.size & 1))
            ok = target.write("\0", 1) == 1;
    }
    if (ok && !inserted)
        ok = target.write(added) == added.size();
    if (!ok) {
        setError(error, QStringLiteral("'%1' could not be rewritten: %2").arg(path, target.errorString()));
        target.cancel();
        return false;
    }
    if (!target.commit()) {
        setError(error, QStringLiteral("'%1' could not be replaced: %2").arg(path, target.failure()));
        return false;
    }
    return true;
}

} // namespace audiostore
