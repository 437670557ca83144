#pragma once
// The chunks of a RIFF WAVE file: reading one chunk's bytes, and rewriting a
// file with some chunks replaced. The rewrite copies every other chunk byte
// for byte into a new file beside the old one, puts the new chunks before the
// "data" chunk and renames the new file over the old one, so a program that
// has the old file open keeps reading it undisturbed, and a failure leaves
// the old file as it was.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace audiostore {

struct WavChunk {
    QByteArray id;       // four characters
    QByteArray payload;
};

// True when the file begins "RIFF....WAVE".
bool IsRiffWave(const QString &path);

// The payload of the first chunk of that id; false when the file is no RIFF
// WAVE file or has no such chunk (`error` says which when asked).
bool ReadWavChunk(const QString &path, const QByteArray &id, QByteArray *payload, QString *error = nullptr);

// The sample rate of the file's "fmt " chunk; 0 when it cannot be read.
int32_t WavSampleRate(const QString &path);

// Rewrites the file with every chunk whose id is among `replacements`
// removed and the replacements put before the "data" chunk, in their order.
bool RewriteWavChunks(const QString &path, const QList<WavChunk> &replacements, QString *error = nullptr);

} // namespace audiostore
