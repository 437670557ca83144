// Copying a cart to another number, on both engines, with real files: the
// copy carries the audio, the peak file and the details but not the log,
// raises "saved" for the destination, and a refused copy changes nothing.

#include "AudioFixtures.h"
#include "StoreTestSupport.h"

#include "audiostore/PeakFile.h"
#include "audiostore/StoreFlags.h"

#include <QFileInfo>

using namespace audiostore;
using storetest::HeardEvent;
using storetest::RecordingCallback;

namespace {

class CopyHDItemTest : public storetest::StoreTest {
protected:
    void makeCart(const QString &cart, int seed)
    {
        const QString tone = toneFile(QStringLiteral("tone%1.wav").arg(seed), int(audiotest::Kind::Wav));
        ASSERT_TRUE(store.ImportAudioFile(cart, tone, kImportWizard)) << store.LastError().toStdString();
        auto item = store.GetHDItem(cart);
        ASSERT_TRUE(item);
        storetest::fillItem(*item, seed);
        ASSERT_EQ(store.SaveHDItem(cart, *item, kSaveEverything), srOK) << store.LastError().toStdString();
    }
};

TEST_P(CopyHDItemTest, TheCopyIsAWholeCartOfItsOwnAndOnlyTheDestinationIsSaved)
{
    makeCart("12", 1);
    PeakFile peaks;
    ASSERT_TRUE(peaks.BuildPeakFile(store.AudioFileOf("12")));
    RecordingCallback heard;
    ASSERT_TRUE(store.RegisterCallback(&heard));

    ASSERT_TRUE(store.CopyHDItem("12", "0034")) << store.LastError().toStdString();
    ASSERT_EQ(heard.heard.size(), 1);
    EXPECT_EQ(heard.heard[0].event, kEventCartSaved);
    EXPECT_EQ(heard.heard[0].cart1, "00034");

    const auto source = store.GetHDItem("12", kLoadEverything);
    const auto copy = store.GetHDItem("34", kLoadEverything);
    ASSERT_TRUE(source && copy);
    EXPECT_EQ(copy->FileName(), storeFolder() + "/00034.wav");
    EXPECT_TRUE(QFileInfo(copy->FileName()).isFile());
    EXPECT_TRUE(QFileInfo(source->FileName()).isFile());
    EXPECT_TRUE(QFileInfo::exists(PeakFile::PeakFileName(copy->FileName())));
    EXPECT_EQ(copy->Title(), source->Title());
    EXPECT_EQ(copy->Description(2), source->Description(2));
    EXPECT_FLOAT_EQ(copy->HookStart(), source->HookStart());
    EXPECT_FLOAT_EQ(copy->AudioFileLength(), source->AudioFileLength());
    EXPECT_GT(source->LogEntryCount(), 0);
    EXPECT_EQ(copy->LogEntryCount(), 0);
    // The copy's file carries the copy's own details.
    HDItem fromFile;
    ASSERT_TRUE(fromFile.ReadDetailsFromFile(copy->FileName()));
    EXPECT_EQ(fromFile.Title(), source->Title());

    // The copy is independent of the source.
    copy->setTitle("Changed copy");
    ASSERT_EQ(store.SaveHDItem("34", *copy, kSaveEverything), srOK);
    EXPECT_EQ(store.GetHDItem("12")->Title(), source->Title());
    ASSERT_TRUE(store.UnregisterCallback(&heard));
}

TEST_P(CopyHDItemTest, AnOccupiedDestinationIsReplacedOnlyWhenAsked)
{
    makeCart("1", 1);
    makeCart("2", 2);
    const QString before = store.GetHDItem("2")->Title();
    RecordingCallback heard;
    ASSERT_TRUE(store.RegisterCallback(&heard));

    EXPECT_FALSE(store.CopyHDItem("1", "2"));
    EXPECT_EQ(store.LastErrorNumber(), srCartInUse);
    EXPECT_EQ(store.GetHDItem("2")->Title(), before);
    EXPECT_TRUE(heard.heard.isEmpty());

    ASSERT_TRUE(store.CopyHDItem("1", "2", cmfReplace)) << store.LastError().toStdString();
    EXPECT_EQ(store.GetHDItem("2")->Title(), store.GetHDItem("1")->Title());
    // The replaced cart goes quietly: only the destination's save is heard.
    EXPECT_EQ(heard.heard, (QList<HeardEvent>{{kEventCartSaved, "00002", "", cfgAllGroups & ~cfgLog}}));
    ASSERT_TRUE(store.UnregisterCallback(&heard));
}

TEST_P(CopyHDItemTest, RefusalsAndTheRange)
{
    makeCart("5", 1);
    EXPECT_EQ(store.GetMinCartNumber(), "00001");
    EXPECT_EQ(store.GetMaxCartNumber(), "99999");
    struct Case {
        const char *from;
        const char *to;
        int32_t error;
    };
    for (const Case &c : {Case{"6", "7", srCartEmpty}, Case{"5", "0", srInvalidCart}, Case{"5", "100000", srInvalidCart},
                          Case{"", "7", srInvalidCart}}) {
        EXPECT_FALSE(store.CopyHDItem(c.from, c.to)) << c.from << " " << c.to;
        EXPECT_EQ(store.LastErrorNumber(), c.error) << c.from << " " << c.to;
    }
    EXPECT_FALSE(QFileInfo::exists(storeFolder() + "/00007.wav"));
    // The same cart in two spellings is no copy at all.
    EXPECT_TRUE(store.CopyHDItem("5", "0005"));
}

NEWSROOM_ON_BOTH_ENGINES(CopyHDItemTest);

} // namespace
