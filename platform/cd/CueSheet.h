#pragma once
// A ".cue" disc image read without a drive: the sheet's FILE, TRACK, INDEX,
// PREGAP and POSTGAP lines, each file's own length, and from them the
// disc's tracks laid end to end as a CD player lays them out (a file's INDEX
// times count from the start of that file). A track runs from its INDEX 01
// to the next track's: the gap before a track (its INDEX 00, whether in the
// same file or, "gaps appended", at the end of the previous file) is heard
// at the end of the track before it, and so is the silence a PREGAP or a
// POSTGAP lays in, which no file holds. A sheet whose tracks do not follow
// each other inside their files, or that names a file that is missing, too
// short or of a type a disc image cannot hold, is refused with the reason
// in the program's words.
//
// Blocks are read straight from the files: an image needs no retries.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace cd {

class CueSheet {
public:
    struct Track {
        int32_t number = 0;
        bool audio = true;
        // Where the track starts on the disc and its length, in blocks: its
        // blocks from its file, then `silence` blocks laid in after them
        // (its POSTGAP and the next track's PREGAP).
        int32_t discStart = 0;
        int32_t blocks = 0;
        int32_t silence = 0;
        // Its file, and where the track's first block is in it.
        int32_t file = 0;
        qint64 fileOffset = 0;
    };

    // Reads the sheet and the lengths of its files; False with Error() set
    // when it cannot be used.
    bool Open(const QString &sheetPath);
    QString Error() const { return m_error; }
    const QList<Track> &Tracks() const { return m_tracks; }
    // The blocks of all files together: where the disc's lead-out begins.
    int32_t DiscBlocks() const { return m_discBlocks; }

    // Reads `count` blocks of 2,352 bytes from block `first` of a track
    // (counted from the track's start) into `out`, 16-bit little-endian
    // stereo for audio; False with Error() set when the file ends first or
    // cannot be read.
    bool ReadBlocks(int32_t track, int32_t first, int32_t count, QByteArray &out);

private:
    struct File {
        QString path;
        bool wave = false;
        bool bigEndian = false;
        qint64 dataOffset = 0;
        qint64 dataBytes = 0;
        int32_t blockBytes = 0;
    };
    bool fail(const QString &reason);
    bool measure(File &file);

    QString m_sheet;
    QString m_error;
    QList<File> m_files;
    QList<Track> m_tracks;
    int32_t m_discBlocks = 0;
    std::unique_ptr<QFile> m_open;
    int32_t m_openFile = -1;
};

} // namespace cd
