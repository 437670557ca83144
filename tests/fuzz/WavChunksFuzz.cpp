// WAV files: their format as the shared audio routines read it
// (MultimediaAPI::GetWaveFileFormat), their chunks (WavChunks) and the cart
// details written into them (CartFileDetails). Property: the format reader
// answers with one of its status numbers; a chunk read is the one the
// file holds; a rewrite (new "cart" and "bext" chunks, as the store writes a
// cart's details, or a chunk made from the input) keeps every other chunk
// byte for byte and in order, puts the new ones in, and reads back; a
// refused rewrite leaves the file byte for byte as it was.

#include "FuzzSupport.h"

#include "audio/MultimediaAPI.h"
#include "audiostore/CartFileDetails.h"
#include "audiostore/HDItem.h"
#include "audiostore/WavChunks.h"

#include <QtEndian>

namespace {

using audiostore::WavChunk;

// The chunks of a well-formed RIFF WAVE file, read independently of the
// code under test; nothing when the file is not one.
std::optional<QList<WavChunk>> chunksOf(const QByteArray &file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    QList<WavChunk> chunks;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (quint64(at) + 8 + size > quint64(file.size()))
            return std::nullopt;
        chunks.append({file.mid(at, 4), file.mid(at + 8, size)});
        at += 8 + qsizetype(size) + (size & 1);
    }
    return chunks;
}

QString describe(const QList<WavChunk> &chunks)
{
    QString out;
    for (const WavChunk &c : chunks)
        out += QStringLiteral("%1(%2) ").arg(QString::fromLatin1(c.id)).arg(c.payload.size());
    return out;
}

bool samePayloads(const QList<WavChunk> &a, const QList<WavChunk> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].payload != b[i].payload)
            return false;
    return true;
}

// Rewrites with the chunks of `replaced` ids new; checks the property.
void checkRewrite(const QString &path, const QByteArray &before, bool rewritten, const QList<QByteArray> &replaced,
                  const QString &error)
{
    const QByteArray after = fuzzing::readFile(path);
    if (!rewritten) {
        FUZZ_CHECK(after == before, QStringLiteral("a refused rewrite changed the file (") + error + ')');
        return;
    }
    if (!before.startsWith("RIFF") || before.mid(8, 4) != "WAVE")
        return; // another format, its details written as tags
    const std::optional<QList<WavChunk>> old = chunksOf(before);
    const std::optional<QList<WavChunk>> now = chunksOf(after);
    FUZZ_CHECK(old, QStringLiteral("a file that is no whole WAV file was rewritten"));
    FUZZ_CHECK(now, QStringLiteral("the rewritten file is no whole WAV file"));
    FUZZ_CHECK(qFromLittleEndian<quint32>(after.constData() + 4) == quint32(after.size() - 8),
               QStringLiteral("the RIFF size does not match the file"));
    QList<WavChunk> kept, keptNow;
    for (const WavChunk &c : *old)
        if (!replaced.contains(c.id))
            kept.append(c);
    for (const WavChunk &c : *now)
        if (!replaced.contains(c.id))
            keptNow.append(c);
    FUZZ_CHECK(samePayloads(kept, keptNow),
               QStringLiteral("other chunks changed: %1 became %2").arg(describe(*old), describe(*now)));
    for (const QByteArray &id : replaced)
        FUZZ_CHECK(std::count_if(now->begin(), now->end(), [&](const WavChunk &c) { return c.id == id; }) == 1,
                   QStringLiteral("the new chunk %1 is not there once: %2").arg(QString::fromLatin1(id), describe(*now)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzzing::writeScratchFile(QStringLiteral("cart.wav"), bytes);

    MultimediaAPI::WAVEFORMATEX format;
    int32_t dataSize = 0;
    const int32_t status = MultimediaAPI::GetWaveFileFormat(path, format, dataSize);
    FUZZ_CHECK(status == 0 || status == -1 || status == MultimediaAPI::mmioerrChunkNotFound,
               QStringLiteral("status %1").arg(status));

    const std::optional<QList<WavChunk>> chunks = chunksOf(bytes);
    QByteArray payload;
    if (audiostore::ReadWavChunk(path, "fmt ", &payload)) {
        FUZZ_CHECK(chunks, QStringLiteral("a chunk was read from a file that is no whole WAV file"));
        const auto first = std::find_if(chunks->begin(), chunks->end(), [](const WavChunk &c) { return c.id == "fmt "; });
        FUZZ_CHECK(first != chunks->end() && first->payload == payload, QStringLiteral("another fmt chunk was read"));
    }
    audiostore::WavSampleRate(path);

    // Details the file may carry already, then the cart details as the store
    // writes them into a cart's file.
    QString error;
    audiostore::HDItem carried;
    audiostore::ReadCartFileDetails(path, carried, &error);
    audiostore::HDItem item;
    item.setReference(QStringLiteral("12345"));
    item.setValue(audiostore::CartField::Title, QString::fromUtf8(bytes.left(40)));
    bool written = audiostore::WriteCartFileDetails(path, item, &error);
    checkRewrite(path, bytes, written, {"bext", "cart"}, error);
    if (written) {
        audiostore::HDItem back;
        FUZZ_CHECK(audiostore::ReadCartFileDetails(path, back, &error), QStringLiteral("details written do not read: ") + error);
    }

    // A chunk of the input's own id and bytes.
    const QByteArray now = fuzzing::readFile(path);
    const WavChunk own{bytes.left(4).leftJustified(4, 'x', true), bytes.mid(4, 64)};
    if (own.id != "data" && own.id != "fmt ") {
        written = audiostore::RewriteWavChunks(path, {own}, &error);
        checkRewrite(path, now, written, {own.id}, error);
    }
    return 0;
}
