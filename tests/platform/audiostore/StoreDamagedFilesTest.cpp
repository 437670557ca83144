// Damaged files become no cart: each is refused with its reason, into an
// empty cart and with replace into a cart that holds good audio, which keeps
// its audio and its details.
#include "StoreTestSupport.h"

#include "AudioFixtures.h"

#include "audiostore/CartFileIdentity.h"
#include "audiostore/StoreFlags.h"

#include <QFileInfo>
#include <functional>

namespace {

using namespace storetest;
using audiostore::HDItem;

struct Damaged {
    const char *name;
    std::function<bool(const QString &path)> make;
    const char *reason; // the refusal, after the file's name
};

audiotest::Tone seconds(int count)
{
    audiotest::Tone tone;
    tone.frames = int64_t(44100) * count;
    return tone;
}

const Damaged kDamaged[] = {
    {"noise.mp3", [](const QString &p) { return audiotest::writeRandomBytes(p, 200 * 1024); },
     "' is no audio file the store takes"},
    {"header-only.wav", [](const QString &p) { return audiotest::writeWavDeclaring(p, 0, 0); },
     "' holds no audio that can be played: it is damaged"},
    {"claims-4gb.wav", [](const QString &p) { return audiotest::writeWavDeclaring(p, 4000000000u, 1024); },
     "' ends after 0.0 s of the 6:17:56 its header promises: it is damaged"},
    {"half.mp3",
     [](const QString &p) {
         if (!audiotest::writeTone(p, audiotest::Kind::Mp3, seconds(20)).isEmpty())
             return false;
         return audiotest::truncateFile(p, QFileInfo(p).size() / 2);
     },
     "' ends after 9.9 s of the 0:20 its header promises: it is damaged"},
    {"cut.mp3", [](const QString &p) { return audiotest::writeCutMp3(p, seconds(180), 60000).isEmpty(); },
     "' ends after 3.7 s of the 3:00 its header promises: it is damaged"},
};

class StoreDamagedFiles : public StoreTest {};

TEST_P(StoreDamagedFiles, AreRefusedWithTheirReasonAndLeaveGoodAudioAlone)
{
    const QString good = toneFile(QStringLiteral("good.wav"), 0);
    const QString held = QStringLiteral("500");
    ASSERT_TRUE(store.ImportAudioFile(held, good, audiostore::kImportNewAudio | audiostore::cifApplyMetadata, QString(),
                                      QStringLiteral("Title=Good")));
    const auto before = store.GetHDItem(held, audiostore::kLoadEverything);
    ASSERT_TRUE(before);
    const QString identity = audiostore::CartFileIdentity(before->FileName());

    for (const Damaged &damaged : kDamaged) {
        SCOPED_TRACE(damaged.name);
        const QString path = folder() + QLatin1Char('/') + QLatin1String(damaged.name);
        ASSERT_TRUE(damaged.make(path));
        const QString reason = QLatin1Char('\'') + QLatin1String(damaged.name) + QLatin1String(damaged.reason);

        // Into an empty cart: no cart comes of it.
        EXPECT_FALSE(store.ImportAudioFile(QStringLiteral("600"), path, audiostore::kImportWizard));
        EXPECT_EQ(store.LastError(), reason);
        bool holds = true;
        const auto empty = store.GetHDItem(QStringLiteral("600"), audiostore::kLoadEverything, &holds);
        ASSERT_TRUE(empty);
        EXPECT_FALSE(holds);
        EXPECT_LT(empty->Length(), 0);

        // With replace, into the cart of good audio: it keeps it all.
        EXPECT_FALSE(store.ImportAudioFile(held, path, audiostore::kImportWizard));
        EXPECT_EQ(store.LastError(), reason);
        const auto after = store.GetHDItem(held, audiostore::kLoadEverything, &holds);
        ASSERT_TRUE(after);
        EXPECT_TRUE(holds);
        EXPECT_EQ(after->Title(), QStringLiteral("Good"));
        EXPECT_FLOAT_EQ(after->Length(), before->Length());
        EXPECT_EQ(audiostore::CartFileIdentity(after->FileName()), identity);
    }
}

NEWSROOM_ON_BOTH_ENGINES(StoreDamagedFiles);

} // namespace
