#pragma once
// A BIN/CUE disc image for the CD tests: track 1 of 2 s and track 2 of 3 s
// of audio whose every sample says where it is, and track 3 of 2 s of data.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace cdtest {

inline constexpr int kFrame = 2352;

inline const char *const kCue = "FILE \"disc.bin\" BINARY\n"
                                "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"
                                "  TRACK 03 MODE1/2352\n    INDEX 01 00:05:00\n";

inline QByteArray discBin()
{
    QByteArray bin;
    for (int frame = 0; frame < 5 * 75; ++frame)
        for (int sample = 0; sample < kFrame / 2; ++sample) {
            const qint16 value = qint16((frame * 7 + sample) & 0x7FFF);
            bin.append(char(value & 0xFF)).append(char(value >> 8));
        }
    bin.append(QByteArray(2 * 75 * kFrame, '\0'));
    return bin;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes "disc.bin" and "disc.cue" into the folder; the ".cue" path, or ""
// when they could not be written.
inline QString writeDiscImage(const QString &folder)
{
    const QDir dir(folder);
    return writeFile(dir.filePath("disc.bin"), discBin()) && writeFile(dir.filePath("disc.cue"), kCue)
               ? dir.filePath("disc.cue")
               : QString();
}

} // namespace cdtest
