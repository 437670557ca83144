// Disc images of the layouts ripping programs write, each laid out as a CD
// player lays out the disc: where every track starts, how long it is, and
// the blocks it reads (from its file, or silence laid in).
#include "DiscImage.h"

#include "cd/CueSheet.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using cdtest::kFrame;

// A BINARY file of that many blocks whose every block's first sample says
// which file and block it is.
QByteArray blocksOf(int fileNumber, int blocks)
{
    QByteArray bin(qsizetype(blocks) * kFrame, '\x01');
    for (int b = 0; b < blocks; ++b)
        qToLittleEndian<qint16>(qint16(fileNumber * 1000 + b), bin.data() + qsizetype(b) * kFrame);
    return bin;
}

qint16 firstSample(const QByteArray &blocks, int block)
{
    return qFromLittleEndian<qint16>(blocks.constData() + qsizetype(block) * kFrame);
}

struct Expected {
    int32_t discStart, blocks, silence;
    int firstFile, firstBlock; // what the track's first block holds
};

struct Layout {
    const char *name;
    QList<int> files; // blocks of a.bin, b.bin, ...
    const char *sheet;
    QList<Expected> tracks;
    int32_t discBlocks;
};

} // namespace

TEST(CueSheet, EveryCommonLayoutIsLaidOutAsACdPlayerLaysItOut)
{
    const Layout layouts[] = {
        {"one file, a gap inside it",
         {300},
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
         " TRACK 02 AUDIO\n  INDEX 00 00:01:00\n  INDEX 01 00:02:00\n",
         {{0, 150, 0, 0, 0}, {150, 150, 0, 0, 150}},
         300},
        {"a file a track",
         {150, 120},
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
         "FILE \"b.bin\" BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n",
         {{0, 150, 0, 0, 0}, {150, 120, 0, 1, 0}},
         270},
        {"gaps appended to the track before",
         {150, 120},
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
         " TRACK 02 AUDIO\n  INDEX 00 00:01:00\n"
         "FILE \"b.bin\" BINARY\n  INDEX 01 00:00:00\n",
         {{0, 150, 0, 0, 0}, {150, 120, 0, 1, 0}},
         270},
        {"gaps left out, laid in as silence",
         {150},
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n  POSTGAP 00:00:30\n"
         " TRACK 02 AUDIO\n  PREGAP 00:01:00\n  INDEX 01 00:01:00\n",
         {{0, 180, 105, 0, 0}, {180, 75, 0, 0, 75}},
         255},
        {"a pregap before the first track",
         {150},
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  PREGAP 00:02:00\n  INDEX 01 00:00:00\n",
         {{150, 150, 0, 0, 0}},
         300},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        QTemporaryDir dir;
        for (int f = 0; f < layout.files.size(); ++f)
            ASSERT_TRUE(cdtest::writeFile(dir.filePath(QString(QChar(u'a' + f)) + ".bin"),
                                          blocksOf(f, layout.files.at(f))));
        ASSERT_TRUE(cdtest::writeFile(dir.filePath("disc.cue"), layout.sheet));
        cd::CueSheet sheet;
        ASSERT_TRUE(sheet.Open(dir.filePath("disc.cue"))) << sheet.Error().toStdString();
        ASSERT_EQ(sheet.Tracks().size(), layout.tracks.size());
        EXPECT_EQ(sheet.DiscBlocks(), layout.discBlocks);
        for (int t = 0; t < layout.tracks.size(); ++t) {
            SCOPED_TRACE(t + 1);
            const Expected &want = layout.tracks.at(t);
            const cd::CueSheet::Track &track = sheet.Tracks().at(t);
            EXPECT_EQ(track.discStart, want.discStart);
            EXPECT_EQ(track.blocks, want.blocks);
            EXPECT_EQ(track.silence, want.silence);
            QByteArray all;
            ASSERT_TRUE(sheet.ReadBlocks(t, 0, track.blocks, all)) << sheet.Error().toStdString();
            ASSERT_EQ(all.size(), qsizetype(track.blocks) * kFrame);
            EXPECT_EQ(firstSample(all, 0), want.firstFile * 1000 + want.firstBlock);
            const int heard = track.blocks - track.silence;
            EXPECT_EQ(firstSample(all, heard - 1), want.firstFile * 1000 + want.firstBlock + heard - 1);
            // The silence laid in after the track's own blocks is silence.
            EXPECT_EQ(all.mid(qsizetype(heard) * kFrame), QByteArray(qsizetype(track.silence) * kFrame, '\0'));
        }
    }
}

TEST(CueSheet, GapsOutOfTheirPlaceAreRefused)
{
    const struct {
        const char *sheet;
        const char *reason;
    } cases[] = {
        {"FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n  PREGAP 00:01:00\n",
         "a PREGAP line is out of its place"},
        {"FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  POSTGAP 00:01:00\n  INDEX 01 00:00:00\n",
         "a POSTGAP line is out of its place"},
        {"FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  PREGAP 00:99:00\n  INDEX 01 00:00:00\n", "00:99:00 is no time"},
        {"FILE \"a.bin\" BINARY\n  PREGAP 00:01:00\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
         "a PREGAP line belongs to no track"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(cdtest::writeFile(dir.filePath("a.bin"), blocksOf(0, 150)));
        ASSERT_TRUE(cdtest::writeFile(dir.filePath("disc.cue"), c.sheet));
        cd::CueSheet sheet;
        EXPECT_FALSE(sheet.Open(dir.filePath("disc.cue")));
        EXPECT_TRUE(sheet.Error().contains(QString::fromLatin1(c.reason))) << sheet.Error().toStdString();
    }
}
