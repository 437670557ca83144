// The audio store on both engines, with real files on a temporary folder.

#include "AudioFixtures.h"
#include "StoreTestSupport.h"

#include "audiostore/StoreFlags.h"

#include "audiofile/AudioFileType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace audiostore;
using storetest::HeardEvent;
using storetest::RecordingCallback;

namespace {

// Both kinds are kept as plain ints because toneFile takes them that way; writeTone further down
// takes the enum itself.
constexpr int kWav = int(audiotest::Kind::Wav);
constexpr int kMp3 = int(audiotest::Kind::Mp3);

// The inherited fixture supplies `store`, its folders and the tone files. Tests that must prove
// something was really stored open a second DuzoRazAudio on the same folder with open() and read
// through that.
class DuzoRazAudioTest : public storetest::StoreTest {
protected:
    // A cart with a WAV tone and the details of fillItem.
    void makeCart(const QString &cart, int seed = 1)
    {
        // The seed is part of the file name, so carts made with different seeds come from
        // different files: seed 2 imports tone2.wav.
        const QString tone = toneFile(QStringLiteral("tone%1.wav").arg(seed), kWav);
        // The audio goes in before the details, so the save at the end has a file to write them
        // into. An ASSERT that fails here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(store.ImportAudioFile(cart, tone, kImportWizard)) << store.LastError().toStdString();
        auto item = store.GetHDItem(cart);
        ASSERT_TRUE(item);
        // Filling changes only the item in memory. The catalogue and the file get the values from
        // the save that follows.
        storetest::fillItem(*item, seed);
        ASSERT_EQ(store.SaveHDItem(cart, *item, kSaveEverything), srOK) << store.LastError().toStdString();
    }
};

// The item is read back twice, once through another store object and once from the WAV alone, and
// both must equal what the first object gives after its save.
TEST_P(DuzoRazAudioTest, DetailsRoundTripThroughCatalogueAndFile)
{
    makeCart("123");
    auto saved = store.GetHDItem("123");
    ASSERT_TRUE(saved);

    DuzoRazAudio second;
    open(second);
    // Starts as false, so the expectation below holds only if GetHDItem sets it.
    bool holdsAudio = false;
    auto read = second.GetHDItem("00123", kLoadForReading, &holdsAudio);
    ASSERT_TRUE(read);
    EXPECT_TRUE(holdsAudio);
    // Whatever spelling a cart was made with, its reference comes back as five digits: "123"
    // becomes "00123".
    EXPECT_EQ(read->Reference(), "00123");
    EXPECT_EQ(storetest::differences(*saved, *read), QStringList());
    EXPECT_EQ(read->FileName(), storeFolder() + "/00123.wav");
    EXPECT_EQ(read->FileType(), audiofile::aftWAV);
    // The test tone lasts one second; the small tolerance leaves room for rounding.
    EXPECT_NEAR(read->AudioFileLength(), 1.0, 0.01);
    EXPECT_TRUE(read->LastModified().isValid());
    EXPECT_GT(read->LastModifiedDay(), 40000);

    // No store takes part here: the details must be readable from the file by itself.
    HDItem fromFile;
    ASSERT_TRUE(fromFile.ReadDetailsFromFile(read->FileName()));
    EXPECT_EQ(storetest::differences(*saved, fromFile), QStringList());
}

TEST_P(DuzoRazAudioTest, AFieldMaskWritesOnlyItsGroups)
{
    makeCart("7");
    auto item = store.GetHDItem("7");
    ASSERT_TRUE(item);
    // A clone is needed because the setters below change `item` in place; without it there would
    // be no old notes to compare with.
    const auto before = item->Clone();
    item->setTitle("New title");
    item->setNotes("Changed notes that a mask of 3 must not store");
    item->setExtro(0.5f);
    // The save succeeds although the notes differ. Title and extro belong to groups in the mask
    // and are stored, while the notes are passed over without an error.
    ASSERT_EQ(store.SaveHDItem("7", *item, kSaveAudioItem, kSaveAudioItemMask), srOK);
    auto read = store.GetHDItem("7");
    EXPECT_EQ(read->Title(), "New title");
    EXPECT_FLOAT_EQ(read->Extro(), 0.5f);
    EXPECT_EQ(read->Notes(), before->Notes());

    // A cart without an entry takes a save only when allowed to make one.
    auto empty = store.GetHDItem("8");
    ASSERT_TRUE(empty);
    // An unused cart still gives an item rather than null, and its length of -1 marks it as empty.
    // Other tests rely on this and take a negative Length() to mean that the cart is gone.
    EXPECT_FLOAT_EQ(empty->Length(), -1.0f);
    // The flag gives permission on the way in. With false the save ends in srCartEmpty, with true
    // the same call makes the entry, and the flag is still true afterwards.
    bool create = false;
    EXPECT_EQ(store.SaveHDItem("8", *empty, kSaveEverything, 0, true, &create), srCartEmpty);
    create = true;
    EXPECT_EQ(store.SaveHDItem("8", *empty, kSaveEverything, 0, true, &create), srOK);
    EXPECT_TRUE(create);
}

TEST_P(DuzoRazAudioTest, OneCartWhateverItsSpelling)
{
    makeCart("123");
    // Spaces around the number and leading zeros do not count, even when there are more than five
    // digits: "000000123" is still cart 00123.
    for (const char *spelling : {"123", "00123", " 0123 ", "000000123"}) {
        auto item = store.GetHDItem(spelling);
        ASSERT_TRUE(item) << spelling;
        EXPECT_EQ(item->Reference(), "00123");
        // An item alone proves nothing, since an empty cart gives one too. The length shows that
        // the spelling led to the cart made above.
        EXPECT_GE(item->Length(), 0.0f) << spelling;
    }
    // The name is put together from cart and type, not looked up: the cart holds a WAV, yet asking
    // for MP3 gives an .mp3 path.
    EXPECT_EQ(store.GetCartFileName(" 123", audiofile::aftMP3), storeFolder() + "/00123.mp3");

    // An item copied from one cart and saved into another takes that cart's
    // own file; the first cart's file keeps its details.
    auto copied = store.GetHDItem("123");
    const QString firstTitle = copied->Title();
    copied->setTitle("The copy");
    ASSERT_EQ(store.SaveHDItem("124", *copied, kSaveEverything), srOK);
    EXPECT_EQ(store.GetHDItem("124")->FileName(), storeFolder() + "/00124.wav");
    HDItem firstFile;
    ASSERT_TRUE(firstFile.ReadDetailsFromFile(storeFolder() + "/00123.wav"));
    EXPECT_EQ(firstFile.Title(), firstTitle);

    bool deleted = false;
    EXPECT_TRUE(store.DeleteHDItem("0123", kDeleteQuietly, &deleted));
    EXPECT_TRUE(deleted);
    // After the delete the cart reads like one never used, with a negative length, and its audio
    // file is gone from the folder.
    EXPECT_LT(store.GetHDItem("00123")->Length(), 0.0f);
    EXPECT_FALSE(QFileInfo::exists(storeFolder() + "/00123.wav"));
}

TEST_P(DuzoRazAudioTest, FindsEmptyNextAndPreviousCarts)
{
    // Entries without audio are enough to occupy a cart. Taking 1, 2 and 4 leaves 3 as a gap and 5
    // as the first free cart after them.
    for (const char *cart : {"1", "2", "4"}) {
        HDItem item;
        item.setTitle(cart);
        ASSERT_EQ(store.SaveHDItem(cart, item, kSaveEverything), srOK);
    }
    // A look takes nothing; a take keeps the cart, so the next take from
    // there gives the next empty one.
    EXPECT_EQ(store.FindNextEmptyCart(""), "00003");
    EXPECT_EQ(store.FindNextEmptyCart("4"), "00005");
    // The second argument ends the search. Carts 1 and 2 are both in use, so a search from 1 to 2
    // finds nothing and gives an empty text.
    EXPECT_EQ(store.GetNextEmptyCart("1", "2"), "");
    // The first take gets 3 and keeps it. The second passes over 3, now taken, and 4, which has an
    // entry, and gets 5.
    EXPECT_EQ(store.GetNextEmptyCart("2", "10"), "00003");
    EXPECT_EQ(store.GetNextEmptyCart("2", "10"), "00005");
    // The starting cart is itself a candidate: 99999 is free, so it is returned although no higher
    // number exists.
    EXPECT_EQ(store.GetNextEmptyCart("99999"), "99999");
    // These two only step through the numbers, without asking whether a cart is in use. Past
    // either end, above 99999 or below 1, they give an empty text.
    EXPECT_EQ(store.GetNextCart("00041"), "00042");
    EXPECT_EQ(store.GetNextCart("99999"), "");
    EXPECT_EQ(store.PreviousCart("1"), "");
    EXPECT_EQ(store.PreviousCart("10"), "00009");
    EXPECT_EQ(store.GetMaxCartNumber(""), "99999");
    // The range is compared by number. As text "1000" would sort between "100" and "999", but as a
    // number it lies outside.
    EXPECT_TRUE(store.IsHDReferenceInRange("00150", "100", "200"));
    EXPECT_FALSE(store.IsHDReferenceInRange("1000", "100", "999"));

    // Numbers are valid from 1 to 99999 and a name such as promo-1 is accepted too. Since a
    // reference becomes part of a file name in the store folder, those with path separators are
    // refused.
    const struct {
        const char *cart;
        bool valid;
    } cases[] = {{"1", true}, {"99999", true}, {"0", false}, {"100000", false}, {"", false},
                 {"promo-1", true}, {"a/b", false}, {"../x", false}, {"-1", false}};
    for (const auto &c : cases)
        EXPECT_EQ(store.IsValidCartNumber(c.cart), c.valid) << c.cart;
    // With this option a named cart is no longer valid, and GetHDItem then gives null, not the
    // empty item it gives for a valid unused cart.
    ASSERT_TRUE(store.setOptions(soWholeNumbersOnly));
    EXPECT_FALSE(store.IsValidCartNumber("promo-1"));
    EXPECT_FALSE(store.GetHDItem("promo-1"));
}

TEST_P(DuzoRazAudioTest, EventsReachEveryObjectOfTheStore)
{
    DuzoRazAudio second;
    open(second);
    RecordingCallback own, other, elsewhere;
    ASSERT_TRUE(store.RegisterCallback(&own));
    ASSERT_TRUE(second.RegisterCallback(&other));
    // This store lies in another folder, and its callback must stay silent throughout: events
    // belong to a store, not to the whole program.
    DuzoRazAudio unrelated;
    ASSERT_TRUE(unrelated.Open(folder() + "/elsewhere"));
    ASSERT_TRUE(unrelated.RegisterCallback(&elsewhere));

    makeCart("1");
    // makeCart saves as well, so its events are dropped here to leave only those of the three
    // calls below.
    own.heard.clear();
    other.heard.clear();
    auto item = store.GetHDItem("1");
    ASSERT_EQ(store.SaveHDItem("1", *item, kSaveEverything), srOK);
    // The audio item save's mask holds 0x4000, which only a delete reads as "no callback".
    ASSERT_EQ(store.SaveHDItem("1", *item, kSaveAudioItem, kSaveAudioItemMask), srOK);
    ASSERT_TRUE(store.MoveHDItem("1", "7"));
    // The last value of a saved event tells the kinds of save apart: -1 for the full save and
    // kSaveAudioItem for the masked one. A move names both carts, the old one first.
    EXPECT_EQ(own.heard, (QList<HeardEvent>{{kEventCartSaved, "00001", "", -1},
                                            {kEventCartSaved, "00001", "", kSaveAudioItem},
                                            {kEventCartMoved, "00001", "00007", 0}}));
    // This callback was registered through the second object, yet it must hear the same events in
    // the same order.
    EXPECT_EQ(other.heard, own.heard);
    EXPECT_TRUE(elsewhere.heard.isEmpty());
    // The move renames the audio file as well, so the file name still matches the cart number and
    // the old cart is left empty.
    EXPECT_TRUE(QFileInfo::exists(storeFolder() + "/00007.wav"));
    EXPECT_FALSE(QFileInfo::exists(storeFolder() + "/00001.wav"));
    EXPECT_EQ(store.GetHDItem("7")->FileName(), storeFolder() + "/00007.wav");
    EXPECT_LT(store.GetHDItem("1")->Length(), 0.0f);

    // A move onto a cart in use is refused and changes nothing.
    makeCart("9", 2);
    own.heard.clear();
    EXPECT_FALSE(store.MoveHDItem("7", "9"));
    EXPECT_EQ(store.LastErrorNumber(), srCartInUse);
    EXPECT_TRUE(own.heard.isEmpty());

    // Cancel on "about to delete" keeps the cart; a quiet delete raises nothing.
    other.heard.clear();
    own.cancelDeletes = true;
    // Starts as true, so the cancelled delete has to set it to false itself.
    bool deleted = true;
    EXPECT_FALSE(store.DeleteHDItem("7", kDeleteNotifying, &deleted));
    EXPECT_FALSE(deleted);
    // A cancelled delete stops after the question: no kEventCartDeleted may follow.
    EXPECT_EQ(own.heard, (QList<HeardEvent>{{kEventCartAboutToDelete, "00007", "", 0}}));
    EXPECT_GE(store.GetHDItem("7")->Length(), 0.0f);
    EXPECT_TRUE(QFileInfo::exists(storeFolder() + "/00007.wav"));
    own.heard.clear();
    EXPECT_TRUE(store.DeleteHDItem("7", kDeleteQuietly, &deleted));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(own.heard.isEmpty());
    // This list was not cleared after the cancelled delete. That it still holds just that one
    // event shows that the quiet delete told the second object nothing either.
    EXPECT_EQ(other.heard, (QList<HeardEvent>{{kEventCartAboutToDelete, "00007", "", 0}}));

    own.cancelDeletes = false;
    EXPECT_TRUE(store.DeleteHDItem("9", kDeleteNotifying));
    // When nobody cancels, a notifying delete raises two events, the question first and the
    // deletion after it.
    EXPECT_EQ(own.heard, (QList<HeardEvent>{{kEventCartAboutToDelete, "00009", "", 0},
                                            {kEventCartDeleted, "00009", "", 0}}));
    // The callbacks are locals, while `store` belongs to the fixture and outlives them, so they
    // are unregistered before the test returns.
    EXPECT_TRUE(store.UnregisterCallback(&own));
    EXPECT_TRUE(second.UnregisterCallback(&other));
    EXPECT_TRUE(unrelated.UnregisterCallback(&elsewhere));
}

TEST_P(DuzoRazAudioTest, RegistrationsFollowTheStoreObjectToItsNewFolder)
{
    DuzoRazAudio second;
    open(second);
    RecordingCallback moved, staying;
    ASSERT_TRUE(store.RegisterCallback(&moved));
    ASSERT_TRUE(second.RegisterCallback(&staying));
    // The same object is opened on another folder while its callback is registered; `second` stays
    // with the old store.
    ASSERT_TRUE(store.Open(folder() + "/elsewhere"));

    // The old store's events no longer reach the object registered through
    // the reopened store; the new store's do.
    HDItem item;
    item.setTitle("Old store");
    ASSERT_EQ(second.SaveHDItem("2", item, kSaveEverything), srOK);
    EXPECT_TRUE(moved.heard.isEmpty());
    EXPECT_FALSE(staying.heard.isEmpty());
    item.setTitle("New store");
    ASSERT_EQ(store.SaveHDItem("3", item, kSaveEverything), srOK);
    // A count of exactly one shows that the save in the old store was not delivered late. It also
    // guards the access to the first element below.
    ASSERT_EQ(moved.heard.size(), 1);
    EXPECT_EQ(moved.heard[0].cart1, "00003");

    // It can be unregistered through the object it registered with.
    EXPECT_TRUE(store.UnregisterCallback(&moved));
    EXPECT_TRUE(second.UnregisterCallback(&staying));
}

TEST_P(DuzoRazAudioTest, ACallbackMayUseTheStoreDuringADelete)
{
    makeCart("5");
    DuzoRazAudio second;
    open(second);
    RecordingCallback callback;
    float lengthWhenAsked = 0.0f;
    // Starts at 0, so the negative length expected below can only have been read inside the
    // callback.
    float lengthAfter = 0.0f;
    int32_t savedElsewhere = -1;
    // The callback works through `second`, on the same store whose delete is still under way.
    // Neither its reads nor its save may be blocked by that delete.
    callback.onEvent = [&](int32_t event, const QString &cart) {
        // At the question the cart is still complete and can be read; by the time of the deleted
        // event it must already read as empty.
        if (event == kEventCartAboutToDelete)
            lengthWhenAsked = second.GetHDItem(cart)->Length();
        if (event == kEventCartDeleted) {
            lengthAfter = second.GetHDItem(cart)->Length();
            HDItem note;
            note.setTitle("Written from inside a callback");
            savedElsewhere = second.SaveHDItem("6", note, kSaveEverything);
        }
    };
    ASSERT_TRUE(store.RegisterCallback(&callback));
    EXPECT_TRUE(store.DeleteHDItem("5", kDeleteNotifying));
    EXPECT_GE(lengthWhenAsked, 0.0f);
    EXPECT_LT(lengthAfter, 0.0f);
    EXPECT_EQ(savedElsewhere, srOK);
    EXPECT_EQ(store.GetHDItem("6")->Title(), "Written from inside a callback");
    // The save made inside the callback was heard too, after the deletion.
    ASSERT_EQ(callback.heard.size(), 3);
    EXPECT_EQ(callback.heard[2].event, kEventCartSaved);
    store.UnregisterCallback(&callback);
}

TEST_P(DuzoRazAudioTest, RewritingDetailsLeavesAnOpenReaderItsData)
{
    makeCart("11");
    const QString path = store.GetHDItem("11")->FileName();
    const QByteArray original = audiotest::readBytes(path);
    QFile player(path);
    ASSERT_TRUE(player.open(QIODevice::ReadOnly));
    // Part of the file is read before the save and the rest after it, so the details are rewritten
    // in the middle of a read.
    QByteArray heard = player.read(4096);

    auto item = store.GetHDItem("11");
    item->setTitle("Renamed while playing");
    ASSERT_EQ(store.SaveHDItem("11", *item, kSaveEverything), srOK);
    heard += player.readAll();
    // Both parts together must equal the old file byte for byte. A save that wrote into the file
    // behind the open handle would mix new bytes into what a player is reading.
    EXPECT_EQ(heard, original);
    // Opening the path afresh gives the new title, so new readers see the change while the old
    // handle keeps its data.
    HDItem fromFile;
    ASSERT_TRUE(fromFile.ReadDetailsFromFile(path));
    EXPECT_EQ(fromFile.Title(), "Renamed while playing");
}

TEST_P(DuzoRazAudioTest, ImportsWavAndMp3AndExportsThemBack)
{
    const QString wav = toneFile("in.wav", kWav);
    const QString mp3 = toneFile("in.mp3", kMp3);
    // The title comes from the file name without its ending, "in". The last argument carries
    // content type 18 and category 5, which cifApplyMetadata puts on the item.
    ASSERT_TRUE(store.ImportAudioFile("20", wav, kImportNewAudio | cifApplyMetadata | cifTitleFromName, QString(),
                                      "ContentTypeNumber=18 CategoryNumber=5"))
        << store.LastError().toStdString();
    ASSERT_TRUE(store.ImportAudioFile("21", mp3, kImportNewAudio)) << store.LastError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(wav)) << "an import copies unless told to move";

    auto first = store.GetHDItem("20");
    EXPECT_EQ(first->Title(), "in");
    EXPECT_EQ(first->ContentTypeNumber(), 18);
    // Only the number was given with the import; the name was found from it.
    EXPECT_EQ(first->ContentTypeName(), "News");
    EXPECT_EQ(first->CategoryNumber(), 5);
    EXPECT_NEAR(first->Length(), 1.0, 0.01);
    EXPECT_NEAR(first->AudioEnd(), 1.0, 0.01);
    EXPECT_EQ(first->SourceFile(), wav);
    auto second = store.GetHDItem("21");
    EXPECT_EQ(second->FileType(), audiofile::aftMP3);
    EXPECT_EQ(second->FileName(), storeFolder() + "/00021.mp3");
    // The tolerance is wider than for WAV because MP3 holds whole frames and encoders add padding,
    // so the length does not come out exactly.
    EXPECT_NEAR(second->Length(), 1.0, 0.1);

    // A cart holding audio refuses an import that may not replace it.
    EXPECT_FALSE(store.ImportAudioFile("20", mp3, kImportNewAudio));
    EXPECT_EQ(store.LastErrorNumber(), srCartInUse);
    EXPECT_EQ(store.GetHDItem("20")->FileType(), audiofile::aftWAV);

    // Export: the MP3 cart as WAV, the WAV cart as MP3, details inside.
    audiofile::AudioFormat asWav;
    audiofile::AudioFormat asMp3;
    asMp3.setType(audiofile::aftMP3);
    asMp3.setBitRate(128);
    const QString outWav = folder() + "/out.wav";
    const QString outMp3 = folder() + "/out.mp3";
    ASSERT_TRUE(store.ExportAudioFile("21", outWav, &asWav)) << store.LastError().toStdString();
    ASSERT_TRUE(store.ExportAudioFile("20", outMp3, &asMp3)) << store.LastError().toStdString();
    for (const QString &path : {outWav, outMp3}) {
        audiofile::AudioFormat format;
        bool found = false;
        format.ReadFromFile(path, found);
        EXPECT_TRUE(found) << path.toStdString();
        EXPECT_EQ(format.Type(), path == outWav ? audiofile::aftWAV : audiofile::aftMP3);
    }
    // The title is read from the exported MP3 itself, which shows that the details survive the
    // change of format.
    HDItem exported;
    ASSERT_TRUE(exported.ReadDetailsFromFile(outMp3));
    EXPECT_EQ(exported.Title(), "in");

    // A track ripped straight into the cart's own file is imported in place.
    const QString ripped = store.GetCartFileName("22", audiofile::aftWAV);
    ASSERT_EQ(audiotest::writeTone(ripped, audiotest::Kind::Wav), QString());
    ASSERT_TRUE(store.ImportAudioFile("22", ripped, kImportTrack)) << store.LastError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(ripped));
    EXPECT_NEAR(store.GetHDItem("22")->Length(), 1.0, 0.01);

    // A rendered bulletin moves into a cart holding audio, which keeps its
    // details and gets its extro from the audio's end.
    const QString bulletin = toneFile("bulletin.wav", kWav);
    ASSERT_TRUE(store.ImportAudioFile("20", bulletin, kImportBulletin)) << store.LastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(bulletin));
    auto replaced = store.GetHDItem("20");
    EXPECT_EQ(replaced->Title(), "in");
    EXPECT_NEAR(replaced->Extro(), 1.0, 0.01);
    // Written whole by the program, it is not decoded again: its header
    // gives the length.
    EXPECT_NEAR(replaced->Length(), 1.0, 0.01);

    // A store that keeps one format converts what it imports.
    ASSERT_TRUE(store.CurrentAudioSettings()->setAllowMixedFormats(false));
    ASSERT_TRUE(store.ImportAudioFile("21", mp3, kImportNewAudio | cifReplaceAudio)) << store.LastError().toStdString();
    EXPECT_EQ(store.GetHDItem("21")->FileName(), storeFolder() + "/00021.wav");
    // The cart held an .mp3 until now. The replaced file has to go, or the cart would be left with
    // two audio files.
    EXPECT_FALSE(QFileInfo::exists(storeFolder() + "/00021.mp3"));
}

TEST_P(DuzoRazAudioTest, BadInputGetsAClearErrorAndLosesNothing)
{
    makeCart("30");
    // The bytes are kept for comparison: after each refused import or delete the cart's file must
    // be exactly the same.
    const QByteArray audio = audiotest::readBytes(storeFolder() + "/00030.wav");
    // The ending says WAV but the content is text. The two errors are distinct: srNotAudio for a
    // file that is no audio, srFile for one that is not there.
    const QString text = folder() + "/notes.wav";
    ASSERT_TRUE(audiotest::writeBytes(text, "plain words, no audio"));
    EXPECT_FALSE(store.ImportAudioFile("30", text, kImportWizard));
    EXPECT_EQ(store.LastErrorNumber(), srNotAudio);
    EXPECT_FALSE(store.ImportAudioFile("30", folder() + "/missing.wav", kImportWizard));
    EXPECT_EQ(store.LastErrorNumber(), srFile);
    EXPECT_EQ(audiotest::readBytes(storeFolder() + "/00030.wav"), audio);

    // A folder where a file of the cart should be: the delete refuses and keeps the cart.
    ASSERT_TRUE(QDir().mkpath(storeFolder() + "/00030.LST/inside"));
    EXPECT_FALSE(store.DeleteHDItem("30", kDeleteQuietly));
    EXPECT_EQ(store.LastErrorNumber(), srFile);
    // The refusal must come without a half-done delete: the audio and the catalogue entry are both
    // still there.
    EXPECT_EQ(audiotest::readBytes(storeFolder() + "/00030.wav"), audio);
    EXPECT_GE(store.GetHDItem("30")->Length(), 0.0f);

    DuzoRazAudio onAFile;
    EXPECT_FALSE(onAFile.Open(text));
    EXPECT_FALSE(onAFile.LastError().isEmpty());
    // An object whose Open failed gives null for a cart, not an empty item.
    EXPECT_FALSE(onAFile.GetHDItem("1"));
}

TEST_P(DuzoRazAudioTest, SettingsAreSharedThroughTheStoreDatabase)
{
    auto settings = store.DarirarerSettings();
    ASSERT_TRUE(settings);
    // Names are matched without regard to case or surrounding spaces. The second argument is the
    // answer for an unknown name, as the -1 below shows.
    EXPECT_EQ(settings->GetContentTypeNumber("news", 0), 18);
    EXPECT_EQ(settings->GetContentTypeNumber("  MUSIC ", 0), 1);
    EXPECT_EQ(settings->GetContentTypeNumber("no such type", -1), -1);
    EXPECT_EQ(settings->GetContentTypeName(1), "Music");
    int32_t result = 0;
    // A category is looked up within a content type, here 7. The number found is returned and also
    // written to the last argument.
    EXPECT_EQ(settings->GetCategoryNumber(7, "gold", -1, &result), 3);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(settings->GetCategoryName(7, 0), "");
    ASSERT_TRUE(settings->setNormaliseLevel(80));
    ASSERT_TRUE(settings->setNormaliseMode(nmRMS));
    // One range for carts 100 to 199. Through the second object, 150 falls inside it in either
    // spelling and 200 just outside.
    ASSERT_TRUE(settings->SetAudioRange({"100", "199", "News", nmPeak, 63}));

    DuzoRazAudio second;
    open(second);
    auto seen = second.DarirarerSettings();
    EXPECT_EQ(seen->NormaliseLevel(), 80);
    EXPECT_EQ(seen->NormaliseMode(), nmRMS);
    ASSERT_TRUE(seen->AudioRangeOf("00150"));
    EXPECT_EQ(seen->AudioRangeOf("150")->normaliseLevel, 63);
    EXPECT_FALSE(seen->AudioRangeOf("200"));

    // The music category named on an item finds its number when saved.
    HDItem song;
    song.setContentType("Music");
    song.setCategory("Recurrent");
    ASSERT_EQ(store.SaveHDItem("40", song, kSaveEverything), srOK);
    auto read = second.GetHDItem("40");
    EXPECT_EQ(read->ContentTypeNumber(), 1);
    EXPECT_EQ(read->CategoryNumber(), 2);
    EXPECT_EQ(read->CategoryName(), "Recurrent");

    // A new number takes the name that goes with it.
    read->setContentType(18);
    ASSERT_EQ(second.SaveHDItem("40", *read, kSaveAudioItem), srOK);
    EXPECT_EQ(store.GetHDItem("40")->ContentTypeName(), "News");
}

TEST_P(DuzoRazAudioTest, MarkingACartFileGoesThroughTheProgramsMarker)
{
    makeCart("50");
    QStringList marked;
    // The store keeps no marks itself but calls these three functions; here a simple list of paths
    // stands behind them.
    CartFileMarker marker;
    marker.mark = [&](const QString &path) { marked << path; return true; };
    marker.clear = [&](const QString &path) { marked.removeAll(path); return true; };
    marker.isMarked = [&](const QString &path) { return marked.contains(path); };
    // Until a marker is set, marking fails with srNoMarker.
    EXPECT_FALSE(store.MarkCartFileBeingEdited("50", true));
    EXPECT_EQ(store.LastErrorNumber(), srNoMarker);
    store.setFileMarker(marker);

    ASSERT_TRUE(store.MarkCartFileBeingEdited("50", true));
    EXPECT_TRUE(store.IsCartFileBeingEdited("00050"));
    // While marked, a save keeps its details out of the file...
    auto item = store.GetHDItem("50");
    item->setTitle("Saved while being recorded");
    // The save reports success although the file is passed over: the catalogue takes the new title
    // at once and the file gets it later.
    ASSERT_EQ(store.SaveHDItem("50", *item, kSaveEverything), srOK);
    HDItem fromFile;
    ASSERT_TRUE(fromFile.ReadDetailsFromFile(item->FileName()));
    EXPECT_NE(fromFile.Title(), "Saved while being recorded");
    // ... and unmarking brings the file up to date.
    ASSERT_TRUE(store.MarkCartFileBeingEdited("50", false));
    ASSERT_TRUE(fromFile.ReadDetailsFromFile(item->FileName()));
    EXPECT_EQ(fromFile.Title(), "Saved while being recorded");
}

// TEST_P tests run only once their suite is instantiated; without this line none of the tests
// above would run.
NEWSROOM_ON_BOTH_ENGINES(DuzoRazAudioTest);

} // namespace
