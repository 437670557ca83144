// Peak files: the input as the peak file of an audio file, with the audio
// file's size and time filled in so that it is taken as that file's. A peak
// file that loads has exactly one lowest and highest sample per block and
// channel, and asking for any block and channel (or one outside them) is
// safe; one that does not load says why.

#include "FuzzSupport.h"

#include "audiostore/PeakFile.h"

#include <QFileInfo>
#include <QtEndian>

namespace {

QString g_audio;

} // namespace

void fuzzing::prepareTarget()
{
    g_audio = writeScratchFile(QStringLiteral("a.wav"), QByteArray(100, 'a'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The audio file's size and modification time at their places (28 and
    // 36) of the header.
    if (bytes.size() >= 44) {
        const QFileInfo audio(g_audio);
        qToLittleEndian<quint64>(quint64(audio.size()), bytes.data() + 28);
        qToLittleEndian<qint64>(audio.lastModified().toMSecsSinceEpoch(), bytes.data() + 36);
    }
    const QString peakFile = audiostore::PeakFile::PeakFileName(g_audio);
    fuzzing::writeScratchFile(QFileInfo(peakFile).absoluteFilePath().mid(fuzzing::scratchFolder().size() + 1), bytes);
    audiostore::PeakFile peaks;
    if (!peaks.Load(g_audio)) {
        FUZZ_CHECK(!peaks.LastError().isEmpty(), QStringLiteral("a refused peak file says nothing"));
        return 0;
    }
    const int64_t blocks = peaks.Blocks();
    FUZZ_CHECK(peaks.Channels() >= 1 && peaks.SampleRate() > 0 && blocks >= 0 &&
                   int64_t(peaks.Peaks().size()) == blocks * peaks.Channels() * 2,
               QStringLiteral("%1 peaks for %2 blocks of %3 channels")
                   .arg(peaks.Peaks().size()).arg(blocks).arg(peaks.Channels()));
    for (int64_t b = -1; b <= blocks; ++b)
        for (int c = -1; c <= peaks.Channels(); ++c) {
            peaks.Lowest(b, c);
            peaks.Highest(b, c);
        }
    peaks.TotalLength();
    return 0;
}
