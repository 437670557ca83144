// The catalogue always describes the file: an entry whose audio file is not
// the one it recorded (a crash between the rename and the catalogue write)
// is read again from the file at the next look, a file without an entry
// gets one, and a save with the audio file's fields records the file's real
// length.
#include "StoreTestSupport.h"

#include "AudioFixtures.h"

#include "audiostore/CartFileDetails.h"
#include "audiostore/CartImporter.h"
#include "audiostore/StoreFlags.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace storetest;
using audiostore::HDItem;

class CartRepairTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store.setTraceWriter([this](const QString &line) { traced << line; });
    }
    void TearDown() override
    {
        store.setTraceWriter({});
        StoreTest::TearDown();
    }

    // A WAV of `count` seconds carrying `title` as its own details.
    QString titledTone(const QString &name, int count, const QString &title)
    {
        const QString path = folder() + QLatin1Char('/') + name;
        audiotest::Tone tone;
        tone.frames = 44100 * int64_t(count);
        EXPECT_TRUE(audiotest::writeWav(path, tone));
        if (!title.isEmpty()) {
            HDItem details;
            details.setTitle(title);
            EXPECT_TRUE(audiostore::WriteCartFileDetails(path, details));
        }
        return path;
    }

    QString filled(const QString &cart, const QString &title)
    {
        EXPECT_TRUE(store.ImportAudioFile(cart, titledTone(QStringLiteral("first.wav"), 1, title),
                                          audiostore::kImportNewAudio))
            << store.LastError().toStdString();
        return store.GetCartFileName(cart, 2);
    }

    QStringList traced;
};

TEST_P(CartRepairTest, AFileTheEntryDoesNotDescribeIsReadAgain)
{
    const QString file = filled(QStringLiteral("5"), QStringLiteral("One"));
    // What a crash after the rename and before the catalogue write leaves.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(titledTone(QStringLiteral("second.wav"), 3, QStringLiteral("Two")), file));

    const auto item = store.GetHDItem(QStringLiteral("5"), audiostore::kLoadEverything);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Title(), QStringLiteral("Two"));
    EXPECT_NEAR(item->AudioFileLength(), 3.0, 0.001);
    ASSERT_EQ(traced.size(), 1);
    EXPECT_TRUE(traced[0].contains(QStringLiteral("is not the one its catalogue entry described"))) << traced[0].toStdString();
    // Repaired once: the next look finds the entry describing the file.
    store.GetHDItem(QStringLiteral("5"), audiostore::kLoadEverything);
    EXPECT_EQ(traced.size(), 1);
}

TEST_P(CartRepairTest, AFileWithoutDetailsKeepsTheEntrysDetailsWithinItsLength)
{
    const QString file = filled(QStringLiteral("6"), QStringLiteral("Kept"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(titledTone(QStringLiteral("plain.wav"), 2, QString()), file));
    const auto item = store.GetHDItem(QStringLiteral("6"), audiostore::kLoadEverything);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Title(), QStringLiteral("Kept"));
    EXPECT_NEAR(item->Length(), 2.0, 0.001);
    EXPECT_NEAR(item->AudioFileLength(), 2.0, 0.001);
    EXPECT_LE(item->Extro(), item->Length());
}

TEST_P(CartRepairTest, AFileWithoutAnEntryGetsOne)
{
    // A new cart's import killed after its rename: the file is there, its
    // entry never committed.
    const QString file = store.GetCartFileName(QStringLiteral("7"), 2);
    ASSERT_TRUE(QFile::copy(titledTone(QStringLiteral("orphan.wav"), 2, QStringLiteral("Orphan")), file));
    bool holds = false;
    const auto item = store.GetHDItem(QStringLiteral("7"), audiostore::kLoadEverything, &holds);
    ASSERT_TRUE(item);
    EXPECT_TRUE(holds);
    EXPECT_EQ(item->Title(), QStringLiteral("Orphan"));
    EXPECT_NEAR(item->Length(), 2.0, 0.001);
}

TEST_P(CartRepairTest, AFileBeingWrittenIsLeftAlone)
{
    const QString file = filled(QStringLiteral("8"), QStringLiteral("Recording"));
    QStringList marked;
    store.setFileMarker({[&](const QString &p) { return marked << p, true; },
                         [&](const QString &p) { return marked.removeAll(p), true; },
                         [&](const QString &p) { return marked.contains(p); }});
    ASSERT_TRUE(store.MarkCartFileBeingEdited(QStringLiteral("8"), true));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(titledTone(QStringLiteral("growing.wav"), 2, QString()), file));
    EXPECT_EQ(store.GetHDItem(QStringLiteral("8"), audiostore::kLoadEverything)->Title(), QStringLiteral("Recording"));
    EXPECT_TRUE(traced.isEmpty());
}

TEST_P(CartRepairTest, ASaveWithTheAudioFilesFieldsRecordsItsRealLength)
{
    // An editor that cut the audio writes the file, then saves the item it
    // holds, whose file length is still the old one.
    const QString file = filled(QStringLiteral("9"), QStringLiteral("Cut"));
    auto item = store.GetHDItem(QStringLiteral("9"), audiostore::kLoadEverything);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(titledTone(QStringLiteral("shorter.wav"), 3, QString()), file));
    item->setLength(3.0f);
    ASSERT_EQ(store.SaveHDItem(QStringLiteral("9"), *item, audiostore::kSaveEverything), int(audiostore::srOK));
    const auto saved = store.GetHDItem(QStringLiteral("9"), audiostore::kLoadEverything);
    EXPECT_NEAR(saved->AudioFileLength(), 3.0, 0.001);
    EXPECT_NEAR(saved->Length(), 3.0, 0.001);
    EXPECT_EQ(saved->Title(), QStringLiteral("Cut"));
    EXPECT_TRUE(traced.isEmpty()) << traced.join(QLatin1Char('\n')).toStdString();
}

NEWSROOM_ON_BOTH_ENGINES(CartRepairTest);

} // namespace
