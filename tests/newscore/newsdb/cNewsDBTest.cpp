// The news database object without a database: what construction makes, the
// owned objects knowing their owner, the audio callback registered with each
// playout store it is handed and unregistered when it lets go, and the stock
// icons of the icon store.

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "audiostore/DuzoRazAudio.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using newscore::cNewsDB;

namespace {

// The news database object with its store notices counted.
class HearingNewsDB : public cNewsDB {
public:
    int32_t Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t OtherInformation1,
                     bool &Cancel) override
    {
        heard << HDReference1;
        return cNewsDB::Callback(EventReference, HDReference1, HDReference2, OtherInformation1, Cancel);
    }
    using cNewsDB::Callback;
    QStringList heard;
};

// A store on its own folder of `dir`.
std::shared_ptr<audiostore::DuzoRazAudio> openStore(const QTemporaryDir &dir, const QString &name)
{
    auto store = std::make_shared<audiostore::DuzoRazAudio>();
    EXPECT_TRUE(store->Open(dir.filePath(name))) << store->LastError().toStdString();
    return store;
}

// Saves an empty cart, raising the store's "saved" event.
void saveCart(audiostore::DuzoRazAudio &store, const QString &cart)
{
    auto item = store.GetHDItem(cart);
    ASSERT_TRUE(item);
    bool create = true;
    ASSERT_EQ(store.SaveHDItem(cart, *item, audiostore::kSaveStoryDetails, 0, true, &create), audiostore::srOK)
        << store.LastError().toStdString();
}

} // namespace

TEST(cNewsDBTest, ConstructionMakesEmptyTreesAndOwnedObjects)
{
    cNewsDB newsDB;
    const struct {
        directory::DirectoryTree::Ptr tree;
        const char *description;
    } roots[] = {{newsDB.StoryCategories(), "All Categories"},
                 {newsDB.StoryPriorities(), "All Priorities"},
                 {newsDB.AudioCategories(), "All Categories"},
                 {newsDB.BulletinCategories(), "All Categories"},
                 {newsDB.Destinations(), "All Destinations"}};
    for (const auto &r : roots) {
        EXPECT_EQ(r.tree->ItemNumber(), 0);
        EXPECT_EQ(r.tree->Description(), r.description);
        EXPECT_EQ(r.tree->ChildCount(), 0);
    }
    EXPECT_EQ(newsDB.Settings()->NewsDB(), &newsDB);
    EXPECT_EQ(newsDB.WKX()->NewsDB(), &newsDB);
    EXPECT_EQ(newsDB.DatabaseInfo(), nullptr);
    EXPECT_EQ(newsDB.ADOConnection(), nullptr);
    EXPECT_FALSE(newsDB.ISSqlServer());
    EXPECT_FALSE(newsDB.SilentMode());
    EXPECT_FALSE(newsDB.HouseKeeping());
    EXPECT_EQ(newsDB.ComputerName(), QSysInfo::machineHostName());
    EXPECT_FALSE(newsDB.WindowsUserName().isEmpty());

    // Without a connection the reloads change nothing.
    const auto before = newsDB.StoryCategories();
    newsDB.UpdateCategoryTree();
    newsDB.UpdatePriorityTree();
    EXPECT_EQ(newsDB.StoryCategories(), before);
    EXPECT_FALSE(newsDB.DisplaySettings());

    const int32_t level = newsDB.DebugMode();
    newsDB.setDebugMode(5);
    EXPECT_EQ(newsDB.DebugMode(), 5);
    newsDB.setDebugMode(level);
}

TEST(cNewsDBTest, StockIconsByPositionAndKey)
{
    cNewsDB newsDB;
    QStringList keys;
    for (int16_t i = 1; i <= newsDB.NumberCategoryIcons(); ++i)
        keys << newsDB.CategoryIcon(i).Key;
    EXPECT_EQ(keys, QStringList({"Page", "Waveform", "CD", "Twitter", "RSS", "Clipboard", "ClipboardClock", "PA",
                                 "IRN", "Download", "Filing"}));
    EXPECT_TRUE(newsDB.CategoryIcon(12).isNull());
    EXPECT_TRUE(newsDB.CategoryIcon(0).isNull());
    EXPECT_EQ(newsDB.CategoryIconByKey("rss").Key, "RSS");
    EXPECT_EQ(newsDB.CategoryIconByKey("rss").Picture.size(), QSize(16, 16));
    EXPECT_TRUE(newsDB.CategoryIconByKey("Nothing").isNull());
}

TEST(cNewsDBTest, AudioCallbackFollowsThePlayoutStore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto a = openStore(dir, "a");
    auto b = openStore(dir, "b");
    audiostore::IAudioCallback *gone = nullptr;
    {
        HearingNewsDB newsDB;
        gone = &newsDB;
        EXPECT_EQ(newsDB.setPlayoutSysAudio(a), 0);
        EXPECT_EQ(newsDB.setPlayoutSysAudio(a), 0);
        saveCart(*a, "1");
        EXPECT_EQ(newsDB.heard, QStringList({a->NormaliseCart("1")})); // registered once
        EXPECT_EQ(newsDB.setPlayoutSysAudio(b), 0);
        saveCart(*a, "2");
        saveCart(*b, "3");
        EXPECT_EQ(newsDB.heard, QStringList({a->NormaliseCart("1"), b->NormaliseCart("3")}));
        EXPECT_EQ(newsDB.setPlayoutSysAudio(nullptr), 0);
        EXPECT_EQ(newsDB.PlayoutSysAudio(), nullptr);
        saveCart(*b, "4");
        EXPECT_EQ(newsDB.heard.size(), 2);

        // A store that is not open refuses; it is held, unregistered, and
        // setting the next store does not try to remove the object from it.
        auto closed = std::make_shared<audiostore::DuzoRazAudio>();
        EXPECT_EQ(newsDB.setPlayoutSysAudio(closed), audiostore::srNotOpen);
        EXPECT_EQ(newsDB.PlayoutSysAudio(), closed);
        EXPECT_EQ(newsDB.setPlayoutSysAudio(a), 0);

        // A removal the store refuses leaves the old store held.
        ASSERT_TRUE(a->UnregisterCallback(&newsDB));
        EXPECT_EQ(newsDB.setPlayoutSysAudio(b), cNewsDB::kAudioCallbackRefused);
        EXPECT_EQ(newsDB.PlayoutSysAudio(), a);
        ASSERT_TRUE(a->RegisterCallback(&newsDB));
    }
    // Destroyed while still holding the store: unregistered.
    EXPECT_FALSE(a->UnregisterCallback(gone));
}
