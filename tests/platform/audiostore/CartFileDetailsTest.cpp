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
    EXPECT_TRUE(ReadWavChunk(path, "data", &data));
    return data;
}

// Appends a chunk after the others and mends the RIFF size.
void appendChunk(const QString &path, const QByteArray &id, const QByteArray &payload)
{
    QByteArray bytes = audiotest::readBytes(path);
    char size[4];
    qToLittleEndian<quint32>(quint32(payload.size()), size);
    bytes += id + QByteArray(size, 4) + payload;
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
    appendChunk(path, "LIST", QByteArray("INFOISFT\x06\0\0\0Tester", 18));
    const QByteArray audio = dataChunk(path);

    HDItem written;
    written.setReference("00042");
    storetest::fillItem(written);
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
    EXPECT_EQ(audiotest::readBytes(path).count("cart"), 1);
}

TEST(CartFileDetails, AReaderOfTheOldFileIsNotDisturbed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cart.wav");
    ASSERT_TRUE(audiotest::writeWav(path, {}));
    const QByteArray original = audiotest::readBytes(path);

    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    QByteArray seen = reader.read(1000);
    HDItem item;
    storetest::fillItem(item);
    ASSERT_TRUE(item.WriteDetailsToFile(path));
    seen += reader.readAll();
    EXPECT_EQ(seen, original);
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
        EXPECT_EQ(storetest::differences(written, read), QStringList()) << path.toStdString();
    }
}

TEST(CartFileDetails, BrokenFilesAreRefusedAndLeftAsTheyWere)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.wav");
    ASSERT_TRUE(audiotest::writeBytes(text, "not audio at all"));
    const QString cut = dir.filePath("cut.wav");
    ASSERT_TRUE(audiotest::writeWav(cut, {}));
    ASSERT_TRUE(audiotest::truncateFile(cut, 30));
    const QString missing = dir.filePath("missing.wav");

    HDItem item;
    storetest::fillItem(item);
    for (const QString &path : {text, cut, missing}) {
        const QByteArray before = audiotest::readBytes(path);
        QString error;
        EXPECT_FALSE(item.WriteDetailsToFile(path, kDetailsDefault, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(audiotest::readBytes(path), before);
        HDItem read;
        EXPECT_FALSE(read.ReadDetailsFromFile(path));
    }
}

// A damaged MPEG stream that opens, but whose rewrite with tags would no
// longer read as MPEG audio (found by fuzzing), is refused and left as it
// was; a value holding a NUL character travels whole in the details tag.
TEST(CartFileDetails, TagsAreWrittenOnlyWhereTheyReadBack)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath("damaged.mp3");
    const QByteArray stream = QByteArray::fromHex(
        "4944000000fff348c4001c788e6c15583000255af54ea9d53aa754ea9d77b136beb088985c84e8682008020e89c1fe51"
        "d39d3e7397f39cbfbba7dd9404c1f3eb0f82018940183ef93040e65dfddcb83e0f83e1f04010040100183e0f83e1f040"
        "10041c91383e200920810068107f9832150101fff348c41120a1f66c2d9da0009d0c803e83a62313e6bb25460d1546c4"
        "1ea6118bc70c8c2062e081a01e06185818a620a0b2700c96201a0c5d0d4900000008523fe25110547285cc2e6ffc991c"
        "d1cd2688b116fff2648a9013222c458c7fff2e974c8bc5e44bd4a5bffff2ec7912e9741a0a82acffe582a1a2dffffff5"
        "5aaa20023fbfffde1801a0c47981be0177980efff348c4111c406e20c19ff00000ca983025e9ffffff3e994f9bc0a866"
        "1884cf82a6c00ab6e731454d8f322d20631bc012aaaaaaaaaaaaaaaaaaaaaaaa");
    ASSERT_TRUE(audiotest::writeBytes(damaged, stream));
    HDItem item;
    storetest::fillItem(item);
    QString error;
    EXPECT_FALSE(item.WriteDetailsToFile(damaged, kDetailsDefault, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(audiotest::readBytes(damaged), stream);

    const QString tone = dir.filePath("tone.mp3");
    ASSERT_EQ(audiotest::writeTone(tone, audiotest::Kind::Mp3), QString());
    item.setTitle(QStringLiteral("before") + QChar(0) + QStringLiteral("after"));
    ASSERT_TRUE(item.WriteDetailsToFile(tone, kDetailsDefault, &error)) << error.toStdString();
    HDItem read;
    ASSERT_TRUE(read.ReadDetailsFromFile(tone, kDetailsDefault, &error)) << error.toStdString();
    EXPECT_EQ(read.Title(), item.Title());
    EXPECT_EQ(storetest::differences(item, read), QStringList());
}
