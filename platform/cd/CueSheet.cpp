/*
 * Turns a cue sheet into a list of disc tracks and then serves their audio. Open splits the sheet
 * into words line by line, collects provisional tracks and files, measures each file, and only
 * then lays the tracks end to end, because a track's end depends on the next track or on its
 * file's length. ReadBlocks relies on the positions Open worked out, so Open has to succeed first.
 * It keeps one file open between calls. Failures in the sheet or its files pass through fail,
 * which stores the message and returns false.
 */
#include "cd/CueSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <limits>

namespace cd {

namespace {

// One block is 1/75 second of 16-bit stereo at 44.1 kHz: 44100 / 75 = 588 sample pairs of 4 bytes,
// which makes 2352.
constexpr int32_t kAudioBlock = 2352;
// No sheet of a real disc comes near this; anything longer is no sheet.
constexpr qint64 kLargestSheet = 1 << 20;
constexpr int32_t kFramesPerSecond = 75;

// The bytes a block of a track of this mode takes in its file; 0 for a
// mode a disc image here cannot hold.
int32_t blockBytesOf(const QString &mode, bool &audio)
{
    // The comparison ignores letter case. For an unknown mode `audio` is false and the result is
    // 0, which Open takes as the sign to refuse the track.
    const QString m = mode.toUpper();
    audio = m == QLatin1String("AUDIO");
    if (audio || m == QLatin1String("MODE1/2352") || m == QLatin1String("MODE2/2352"))
        return kAudioBlock;
    if (m == QLatin1String("MODE1/2048"))
        return 2048;
    if (m == QLatin1String("MODE2/2336"))
        return 2336;
    return 0;
}

// "mm:ss:ff" in frames; -1 when it is not such a time.
int32_t framesOf(const QString &text)
{
    // Up to four minute digits are allowed, so the largest time, 9999:59:74, is 44,999,999 frames
    // and still fits 32 bits.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,4}):(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch())
        return -1;
    const int seconds = m.captured(2).toInt(), frames = m.captured(3).toInt();
    // The pattern admits 60 to 99 in both fields, so the ranges are checked here. For example
    // 02:10:30 gives (2 * 60 + 10) * 75 + 30 = 9780 frames, while 00:00:75 is refused.
    if (seconds >= 60 || frames >= kFramesPerSecond)
        return -1;
    return (m.captured(1).toInt() * 60 + seconds) * kFramesPerSecond + frames;
}

// The words of a sheet line; a double-quoted word keeps its spaces.
QStringList wordsOf(const QString &line)
{
    QStringList words;
    qsizetype i = 0;
    while (i < line.size()) {
        // A carriage return counts as space here, so sheets with Windows line ends need no
        // treatment of their own.
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        if (i >= line.size())
            break;
        if (line.at(i) == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            // Without a closing quote the word runs to the end of the line. `i` then lands one
            // past the size, which both loop conditions tolerate.
            const qsizetype end = close < 0 ? line.size() : close;
            words << line.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            qsizetype end = i;
            while (end < line.size() && !line.at(end).isSpace())
                ++end;
            words << line.mid(i, end - i);
            i = end;
        }
    }
    return words;
}

// Neither reader checks bounds: the caller must have made sure that 4 or 2 bytes exist at `at`.
quint32 le32(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
quint16 le16(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

} // namespace

bool CueSheet::fail(const QString &reason)
{
    // Both texts go into one arg call, so a percent sign in the sheet's name is not taken for a
    // place to fill in. Returning false lets callers write `return fail(...)`.
    m_error = QStringLiteral("The disc image %1 cannot be read: %2").arg(QFileInfo(m_sheet).fileName(), reason);
    return false;
}

// The file's length and, for a WAVE file, where its samples are: it must
// hold CD audio (PCM, 44.1 kHz, 16 bits, stereo).
bool CueSheet::measure(File &file)
{
    // Only plain files: a device or a pipe named by a sheet could never end.
    QFile f(file.path);
    if (!QFileInfo(file.path).isFile() || !f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("its file %1 cannot be opened").arg(QFileInfo(file.path).fileName()));
    const qint64 size = f.size();
    // A raw file has no header: all of its bytes are blocks, beginning at offset 0.
    if (!file.wave) {
        file.dataOffset = 0;
        file.dataBytes = size;
        return true;
    }
    const QString name = QFileInfo(file.path).fileName();
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return fail(QStringLiteral("%1 is no WAVE file").arg(name));
    bool format = false;
    qint64 at = 12;
    // Walks the RIFF chunks, each an 8-byte header (name, length) and its content. `at` grows by
    // at least 8 on every turn, so the walk ends even when lengths are zero.
    while (at + 8 <= size) {
        f.seek(at);
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            break;
        // Read as unsigned and widened to 64 bits, so a length above 2 GiB does not turn negative
        // and send the walk backwards.
        const qint64 length = le32(chunk, 4);
        if (chunk.startsWith("fmt ")) {
            // The fields checked are the format tag (1 is PCM) at 0, the channels at 2, the sample
            // rate at 4 and the bits per sample at 14.
            const QByteArray fmt = f.read(16);
            if (fmt.size() < 16 || le16(fmt, 0) != 1 || le16(fmt, 2) != 2 || le32(fmt, 4) != 44100 ||
                le16(fmt, 14) != 16)
                return fail(QStringLiteral("%1 holds no CD audio (16-bit stereo at 44.1 kHz)").arg(name));
            format = true;
        } else if (chunk.startsWith("data")) {
            // Samples that come before their format cannot be checked, so the walk stops and the
            // file is refused.
            if (!format)
                break;
            file.dataOffset = at + 8;
            // The header may claim more than the file holds; the smaller number counts, so track
            // lengths rest on bytes that exist.
            file.dataBytes = std::min(length, size - file.dataOffset);
            return true;
        }
        // Chunks are padded to an even length, and the pad byte is not in the length field. A
        // chunk at 12 with 5 bytes of content is followed by one at 12 + 8 + 5 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    return fail(QStringLiteral("%1 holds no CD audio (16-bit stereo at 44.1 kHz)").arg(name));
}

bool CueSheet::Open(const QString &sheetPath)
{
    // Set before anything can fail, since fail names the sheet in its message. The rest is cleared
    // so that nothing of an earlier image, its open file included, outlives this call.
    m_sheet = sheetPath;
    m_error.clear();
    m_files.clear();
    m_tracks.clear();
    m_discBlocks = 0;
    m_open.reset();
    m_openFile = -1;

    QFile sheet(sheetPath);
    if (!sheet.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the sheet cannot be opened"));
    if (sheet.size() > kLargestSheet)
        return fail(QStringLiteral("the sheet is too long"));
    QString text = QString::fromUtf8(sheet.readAll());
    // A byte order mark would otherwise stick to the first keyword and keep it from being
    // recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // File names in the sheet are resolved against the sheet's own folder, not the current one.
    const QDir folder = QFileInfo(sheetPath).absoluteDir();

    struct Pending {
        int32_t number = 0;
        bool audio = true;
        int32_t blockBytes = 0;
        int32_t file = 0;
        int32_t start = -1; // INDEX 01 in the file's blocks
        int32_t pregap = 0;  // blocks of silence before INDEX 01
        int32_t postgap = 0; // and after the track
    };
    QList<Pending> pending;
    int32_t lineNumber = 0;
    for (const QString &raw : text.split(u'\n')) {
        ++lineNumber;
        const QStringList words = wordsOf(raw);
        if (words.isEmpty())
            continue;
        // Lines with other keywords, such as TITLE or REM, match no branch below and are passed
        // over.
        const QString keyword = words.first().toUpper();
        const QString where = QStringLiteral(" (line %1)").arg(lineNumber);
        if (keyword == QLatin1String("FILE")) {
            if (words.size() < 3)
                return fail(QStringLiteral("a FILE line names no file and type") + where);
            const QString type = words.last().toUpper();
            File file;
            file.path = folder.filePath(words.at(1));
            file.wave = type == QLatin1String("WAVE");
            file.bigEndian = type == QLatin1String("MOTOROLA");
            if (!file.wave && !file.bigEndian && type != QLatin1String("BINARY"))
                return fail(QStringLiteral("files of type %1 cannot be read").arg(words.last()) + where);
            m_files << file;
        } else if (keyword == QLatin1String("TRACK")) {
            if (m_files.isEmpty())
                return fail(QStringLiteral("a track comes before any file") + where);
            if (words.size() < 3)
                return fail(QStringLiteral("a TRACK line has no number and mode") + where);
            bool ok = false;
            const int number = words.at(1).toInt(&ok);
            // Numbers must rise but need not be consecutive or begin at 1: 3, 4, 7 is accepted, 3,
            // 3 is not.
            if (!ok || number < 1 || number > 99 || (!pending.isEmpty() && number <= pending.last().number))
                return fail(QStringLiteral("the track numbers are not in order") + where);
            Pending track;
            track.number = number;
            // Provisional: a FILE line may still come between this line and the track's INDEX 01,
            // which then moves the track to the newer file.
            track.file = int32_t(m_files.size() - 1);
            track.blockBytes = blockBytesOf(words.at(2), track.audio);
            if (track.blockBytes == 0)
                return fail(QStringLiteral("tracks of mode %1 cannot be read").arg(words.at(2)) + where);
            pending << track;
        } else if (keyword == QLatin1String("INDEX")) {
            if (pending.isEmpty() || words.size() < 3)
                return fail(QStringLiteral("an INDEX line belongs to no track") + where);
            // Only INDEX 01 places a track. The other indexes matter just for the block size of a
            // file that has none yet, without which that file would be refused later as holding no
            // track.
            if (words.at(1).toInt() != 1) {
                // A file that holds only a gap is read in its track's mode.
                if (m_files.last().blockBytes == 0)
                    m_files.last().blockBytes = pending.last().blockBytes;
                continue;
            }
            const int32_t frames = framesOf(words.at(2));
            if (frames < 0)
                return fail(QStringLiteral("%1 is no time").arg(words.at(2)) + where);
            // "Gaps appended": the track's gap ends the file before, and
            // the track itself is in the file its INDEX 01 follows.
            Pending &track = pending.last();
            track.file = int32_t(m_files.size() - 1);
            File &file = m_files.last();
            // Positions in a file are block counts times one block size, so all tracks starting in
            // it must share that size.
            if (file.blockBytes != 0 && file.blockBytes != track.blockBytes)
                return fail(QStringLiteral("one file holds tracks of different modes") + where);
            file.blockBytes = track.blockBytes;
            track.start = frames;
        } else if (keyword == QLatin1String("PREGAP") || keyword == QLatin1String("POSTGAP")) {
            if (pending.isEmpty() || words.size() < 2)
                return fail(QStringLiteral("a %1 line belongs to no track").arg(keyword) + where);
            const int32_t frames = framesOf(words.at(1));
            if (frames < 0)
                return fail(QStringLiteral("%1 is no time").arg(words.at(1)) + where);
            const bool pre = keyword == QLatin1String("PREGAP");
            // A pregap comes before the track's INDEX 01, a postgap after it.
            if (pre == (pending.last().start >= 0))
                return fail(QStringLiteral("a %1 line is out of its place").arg(keyword) + where);
            (pre ? pending.last().pregap : pending.last().postgap) = frames;
        }
    }
    if (pending.isEmpty())
        return fail(QStringLiteral("the sheet has no tracks"));
    // A negative start means that no INDEX 01 set it. The layout below depends on every start
    // being valid.
    for (const Pending &p : pending)
        if (p.start < 0)
            return fail(QStringLiteral("track %1 has no INDEX 01").arg(p.number));

    // Each file's length, then the tracks laid end to end, file after file.
    QList<int32_t> fileBase, fileBlocks;
    int32_t base = 0;
    for (File &file : m_files) {
        // Checked before the division below, which would otherwise divide by zero for a FILE line
        // that no INDEX follows.
        if (file.blockBytes == 0)
            return fail(QStringLiteral("the file %1 holds no track").arg(QFileInfo(file.path).fileName()));
        if (!measure(file))
            return false;
        // An incomplete block at the end is dropped: 23,620 bytes at 2352 a block count as 10
        // blocks.
        const qint64 blocks = file.dataBytes / file.blockBytes;
        // Keeping the running total within half the 32-bit range, here and again with the silence
        // added, lets the sums below stay in int32_t.
        if (blocks > std::numeric_limits<int32_t>::max() / 2 - base)
            return fail(QStringLiteral("the image is longer than a disc can be"));
        fileBase << base;
        fileBlocks << int32_t(blocks);
        base += int32_t(blocks);
    }
    // The silence laid in so far: every earlier gap, and this track's pregap.
    int64_t laidIn = 0;
    for (const Pending &p : pending)
        laidIn += int64_t(p.pregap) + p.postgap;
    if (laidIn > std::numeric_limits<int32_t>::max() / 2 - base)
        return fail(QStringLiteral("the image is longer than a disc can be"));
    m_discBlocks = base + int32_t(laidIn);
    // Starts again from zero: the first pass needed the total, the next one needs the silence
    // before each track.
    laidIn = 0;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const Pending &p = pending.at(i);
        const QString name = QFileInfo(m_files.at(p.file).path).fileName();
        if (p.start >= fileBlocks.at(p.file))
            return fail(QStringLiteral("track %1 starts after the end of %2").arg(p.number).arg(name));
        const bool nextInFile = i + 1 < pending.size() && pending.at(i + 1).file == p.file;
        // A track ends where the next one in the same file starts, or else with the file.
        const int32_t end = nextInFile ? pending.at(i + 1).start : fileBlocks.at(p.file);
        // The start is already known to lie inside the file, so this can only be true when a next
        // track set `end`; reading entry i + 1 for the message is therefore within the list.
        if (end <= p.start)
            return fail(QStringLiteral("track %1 starts before track %2 ends")
                            .arg(pending.at(i + 1).number)
                            .arg(p.number));
        // The track's own pregap lies before its start and its postgap after its end, hence one is
        // added before discStart is computed and the other after.
        laidIn += p.pregap;
        Track track;
        track.number = p.number;
        track.audio = p.audio;
        track.file = p.file;
        // Take one file of 3000 blocks, track 1 at 0, and track 2 at 1000 with a PREGAP of 150.
        // Track 1 gets silence 150 and 1150 blocks; track 2 gets discStart 0 + 1000 + 150 = 1150
        // and 2000 blocks. The two meet without a hole and end at 3150, which is m_discBlocks.
        track.discStart = fileBase.at(p.file) + p.start + int32_t(laidIn);
        track.silence = p.postgap + (i + 1 < pending.size() ? pending.at(i + 1).pregap : 0);
        track.blocks = end - p.start + track.silence;
        laidIn += p.postgap;
        // Silence is left out here because no file holds it. Start 1000 in a WAVE file whose
        // samples begin at 44 gives 44 + 1000 * 2352 = 2,352,044.
        track.fileOffset = m_files.at(p.file).dataOffset + qint64(p.start) * m_files.at(p.file).blockBytes;
        m_tracks << track;
    }
    return true;
}

bool CueSheet::ReadBlocks(int32_t track, int32_t first, int32_t count, QByteArray &out)
{
    out.clear();
    if (track < 0 || track >= m_tracks.size() || first < 0 || count <= 0)
        return false;
    const Track &t = m_tracks.at(track);
    const File &file = m_files.at(t.file);
    // Data tracks are refused, so every block read below is 2352 bytes. The sum is made in 64 bits
    // because first + count could overflow 32.
    if (!t.audio || first + qint64(count) > t.blocks)
        return false;
    // Reads within one file reuse the open handle; moving to a track in another file replaces it.
    if (m_openFile != t.file) {
        m_open = std::make_unique<QFile>(file.path);
        m_openFile = t.file;
        if (!m_open->open(QIODevice::ReadOnly)) {
            // Both members are reset together, so the next call tries to open the file again
            // instead of seeking on a missing one.
            m_open.reset();
            m_openFile = -1;
            return fail(QStringLiteral("its file %1 cannot be opened").arg(QFileInfo(file.path).fileName()));
        }
    }
    // Blocks past the file's part are the silence laid in after it.
    const int32_t fromFile = std::clamp(t.blocks - t.silence - first, 0, count);
    // For a track of 1150 blocks with 150 of silence, reading 200 from block 900 takes 100 from
    // the file and leaves 100 as silence. From block 1100 on, nothing is read from the file.
    const qint64 bytes = qint64(fromFile) * kAudioBlock;
    if (fromFile > 0 &&
        (!m_open->seek(t.fileOffset + qint64(first) * kAudioBlock) || (out = m_open->read(bytes)).size() != bytes)) {
        // A short read is discarded whole, so the caller gets no partial blocks along with the
        // failure.
        out.clear();
        return fail(QStringLiteral("its file %1 ends before track %2 does")
                        .arg(QFileInfo(file.path).fileName())
                        .arg(t.number));
    }
    // Swaps the two bytes of each sample to give little-endian output; 12 34 becomes 34 12.
    // Silence is all zeros and needs no swap, so it is added afterwards.
    if (file.bigEndian)
        for (qsizetype i = 0; i + 1 < out.size(); i += 2)
            std::swap(out[i], out[i + 1]);
    out.append(QByteArray(qsizetype(count - fromFile) * kAudioBlock, '\0'));
    return true;
}

} // namespace cd
