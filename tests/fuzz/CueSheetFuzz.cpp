// ".cue" disc images: a sheet and the two files it may name ("a.bin" and
// "b.wav"), made from the input, opened as the CD grabber opens them. A disc
// that opens has a table of contents whose tracks are in order, do not
// overlap and lie within the image; every audio track reads whole, within a
// time bound. One that does not open says why.

#include "FuzzSupport.h"

#include "cd/CdGrabber.h"

#include <QElapsedTimer>
#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string sheet = input.ConsumeRandomLengthString(2048);
    const std::string first = input.ConsumeRandomLengthString(1 << 20);
    const std::string second = input.ConsumeRemainingBytesAsString();
    const qint64 imageBytes = qint64(first.size() + second.size());
    const QString cue = fuzzing::writeScratchFile(QStringLiteral("disc.cue"), QByteArray::fromStdString(sheet));
    fuzzing::writeScratchFile(QStringLiteral("a.bin"), QByteArray::fromStdString(first));
    fuzzing::writeScratchFile(QStringLiteral("b.wav"), QByteArray::fromStdString(second));

    cd::CdGrabber grabber;
    grabber.setDevice(cue);
    FUZZ_CHECK(grabber.OpenDrive(), QStringLiteral("an existing sheet does not open: ") + grabber.LastError());
    if (!grabber.MediaPresent()) {
        FUZZ_CHECK(!grabber.LastError().isEmpty(), QStringLiteral("a refused sheet says nothing"));
        return 0;
    }
    const cd::TableOfContents toc = grabber.Toc();
    FUZZ_CHECK(toc.TrackCount() == grabber.TrackCount(), QStringLiteral("the table and the tracks differ"));
    FUZZ_CHECK(qint64(toc.leadOut - cd::kLeadInFrames) * 2048 <= imageBytes,
               QStringLiteral("the disc is longer than its files: %1 blocks").arg(toc.leadOut));
    QElapsedTimer clock;
    clock.start();
    for (int t = 0; t < grabber.TrackCount(); ++t) {
        FUZZ_CHECK(grabber.SelectTrack(t), QStringLiteral("a track cannot be chosen"));
        const int32_t start = toc.trackStarts.at(t), blocks = grabber.TrackBlocks();
        const int32_t next = t + 1 < toc.TrackCount() ? toc.trackStarts.at(t + 1) : toc.leadOut;
        FUZZ_CHECK(start >= cd::kLeadInFrames && blocks > 0 && start + blocks <= next,
                   QStringLiteral("track %1 at %2 of %3 blocks, the next at %4").arg(t).arg(start).arg(blocks).arg(next));
        if (grabber.IsDataTrack()) {
            FUZZ_CHECK(!grabber.StartRead(), QStringLiteral("a data track reads as audio"));
            continue;
        }
        FUZZ_CHECK(grabber.StartRead(), QStringLiteral("an audio track does not start"));
        QByteArray buffer;
        int32_t read = 0;
        for (int32_t n; (n = grabber.ReadBlocks(64, buffer)) > 0;) {
            FUZZ_CHECK(buffer.size() == n * cd::CdGrabber::kBlockSize, QStringLiteral("a short buffer"));
            read += n;
        }
        grabber.EndRead();
        FUZZ_CHECK(read == blocks, QStringLiteral("track %1 read %2 of %3 blocks: %4")
                                       .arg(t).arg(read).arg(blocks).arg(grabber.LastError()));
    }
    FUZZ_CHECK(clock.elapsed() < 5000, QStringLiteral("the image took %1 ms").arg(clock.elapsed()));
    return 0;
}
