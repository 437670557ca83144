// A cart's details inside its audio file: written by a new file renamed over
// the old one, read back whole, and nothing else of the file disturbed.

#include "AudioFixtures.h"
#include "StoreTestSupport.h"

#include "audiostore/HDItem.h"
#include "audiostore/WavChunks.h"

#include "audiofile/AudioFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace audiostore;

namespace {

// The bytes of the file's data chunk.
QByteArray dataChunk(const QString &path)
{
    QByteArray data;
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns one.
    EXPECT_TRUE(ReadWavChunk(path, "data", &data));
    return data;
}

// Appends a chunk after the others and mends the RIFF size.
void appendChunk(const QString &path, const QByteArray &id, const QByteArray &payload)
{
    QByteArray bytes = audiotest::readBytes(path);
    char size[4];
    qToLittleEndian<quint32>(quint32(payload.size()), size);
    // Adds the id, the little-endian size and the payload without a pad byte, so the payload's
    // length has to be even, as the 18 bytes used below are.
    bytes += id + QByteArray(size, 4) + payload;
    // The size at offset 4 counts what follows the first 8 bytes: a file of 100 bytes gets 92.
    qToLittleEndian<quint32>(quint32(bytes.size() - 8), size);
    bytes.replace(4, 4, QByteArray(size, 4));
    ASSERT_TRUE(audiotest::writeBytes(path, bytes));
}

} // namespace

TEST(CartFileDetails, WavCarriesEveryDetailAndKeepsItsAudioAndOtherChunks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cart.wav");
    ASSERT_TRUE(audiotest::writeWav(path, {}));
    // INFO, ISFT, a 4-byte size of 6 and "Tester" make 4 + 4 + 4 + 6 = 18 bytes. The length is
    // given because the text would otherwise end at its first zero byte.
    appendChunk(path, "LIST", QByteArray("INFOISFT\x06\0\0\0Tester", 18));
    // Taken before the details are written, as the measure for the audio afterwards.
    const QByteArray audio = dataChunk(path);

    HDItem written;
    written.setReference("00042");
    storetest::fillItem(written);
    // Set after fillItem(), so this value stands whatever fillItem() chose; the SEGs check below
    // depends on an extro.
    written.setExtro(0.75f);
    QString error;
    ASSERT_TRUE(written.WriteDetailsToFile(path, kDetailsDefault, &error)) << error.toStdString();

    HDItem read;
    ASSERT_TRUE(read.ReadDetailsFromFile(path, kDetailsDefault, &error)) << error.toStdString();
    EXPECT_EQ(storetest::differences(written, read), QStringList());
    EXPECT_EQ(dataChunk(path), audio);
    QByteArray list;
    EXPECT_TRUE(ReadWavChunk(path, "LIST", &list));
    EXPECT_EQ(list, QByteArray("INFOISFT\x06\0\0\0Tester", 18));

    // Other programs see the title and the extro in the standard chunks,
    // and the file still decodes to the same audio.
    QByteArray cart;
    ASSERT_TRUE(ReadWavChunk(path, "cart", &cart));
    // The title field starts 4 bytes into the chunk and has 64 bytes, so only the first 64 UTF-8
    // bytes of a longer title are compared.
    EXPECT_TRUE(cart.mid(4, 64).startsWith(written.Title().toUtf8().left(64)));
    EXPECT_NE(cart.indexOf("SEGs"), -1);
    audiofile::AudioFile decoded;
    ASSERT_EQ(decoded.Open(path), 0);
    EXPECT_EQ(decoded.LengthInSamples(), 44100);

    // Writing again replaces the chunks rather than adding more.
    written.setTitle("Second take");
    ASSERT_TRUE(written.WriteDetailsToFile(path));
    HDItem again;
    ASSERT_TRUE(again.ReadDetailsFromFile(path));
    EXPECT_EQ(again.Title(), "Second take");
    // Counts the letters in the whole file, so the test's own details must not contain "cart" in
    // lower case.
    EXPECT_EQ(audiotest::readBytes(path).count("cart"), 1);
}

// Rests on the rename: a handle opened earlier keeps reading the old file's bytes, while the path
// already leads to the new one. Writing in place would mix old and new bytes in `seen`.
TEST(CartFileDetails, AReaderOfTheOldFileIsNotDisturbed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cart.wav");
    ASSERT_TRUE(audiotest::writeWav(path, {}));
    const QByteArray original = audiotest::readBytes(path);

    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // The handle stands in the middle of the file when the details are written; the rest is read
    // afterwards.
    QByteArray seen = reader.read(1000);
    HDItem item;
    storetest::fillItem(item);
    ASSERT_TRUE(item.WriteDetailsToFile(path));
    seen += reader.readAll();
    EXPECT_EQ(seen, original);
    // Without a real change on disk the comparison above would prove nothing.
    EXPECT_NE(audiotest::readBytes(path), original);
}

TEST(CartFileDetails, TaggedFormatsCarryTheDetails)
{
    QTemporaryDir dir;
    for (const auto kind : {audiotest::Kind::Mp3, audiotest::Kind::Ogg, audiotest::Kind::Wma}) {
        const QString path = dir.filePath(QStringLiteral("cart.") + audiotest::extensionOf(kind));
        ASSERT_EQ(audiotest::writeTone(path, kind), QString());
        HDItem written;
        storetest::fillItem(written, int(kind));
        QString error;
        ASSERT_TRUE(written.WriteDetailsToFile(path, kDetailsDefault, &error)) << error.toStdString();
        HDItem read;
        ASSERT_TRUE(read.ReadDetailsFromFile(path, kDetailsDefault, &error)) << error.toStdString();
        // Three formats share this test, so the path in the message tells which one lost a detail.
        EXPECT_EQ(storetest::differences(written, read), QStringList()) << path.toStdString();
    }
}

// Covers a file that is no RIFF file, one that breaks off in its header and one that does not
// exist. Each has to fail with an error text and without a change on disk.
TEST(CartFileDetails, BrokenFilesAreRefusedAndLeftAsTheyWere)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.wav");
    ASSERT_TRUE(audiotest::writeBytes(text, "not audio at all"));
    const QString cut = dir.filePath("cut.wav");
    ASSERT_TRUE(audiotest::writeWav(cut, {}));
    // The format block's content runs from byte 20 to byte 36, so 30 bytes end inside it, before a
    // data chunk begins.
    ASSERT_TRUE(audiotest::truncateFile(cut, 30));
    const QString missing = dir.filePath("missing.wav");

    HDItem item;
    storetest::fillItem(item);
    for (const QString &path : {text, cut, missing}) {
        // For the missing path too the readings before and after must agree, so a file written
        // there with content would show.
        const QByteArray before = audiotest::readBytes(path);
        QString error;
        EXPECT_FALSE(item.WriteDetailsToFile(path, kDetailsDefault, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(audiotest::readBytes(path), before);
        HDItem read;
        EXPECT_FALSE(read.ReadDetailsFromFile(path));
    }
}
