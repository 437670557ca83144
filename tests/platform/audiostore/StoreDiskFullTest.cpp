// A store whose disk has no room for the audio: the import fails, the cart
// keeps what it held, and the person reads that the disk is full and how
// much room is left. The store lives on a small tmpfs mounted in a mount
// namespace of the test's own thread (root only; skipped otherwise).

#include "AudioFixtures.h"
#include "StoreTestSupport.h"

#include <QDir>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using namespace audiostore;

class StoreDiskFullTest : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        testdb::DatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";
        // This thread's own mounts: nobody else sees the small disk.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace of the test's own";
        ASSERT_TRUE(QDir().mkpath(storeFolder()));
        ASSERT_EQ(mount("tmpfs", QFile::encodeName(storeFolder()).constData(), "tmpfs", 0, "size=1536k"), 0);
        m_mounted = true;
        open(store);
    }
    void TearDown() override
    {
        store.Close();
        if (m_mounted)
            umount2(QFile::encodeName(storeFolder()).constData(), MNT_DETACH);
        storetest::StoreTest::TearDown();
    }
    bool m_mounted = false;
};

TEST_P(StoreDiskFullTest, ACopyThatFindsNoRoomSaysTheDiskIsFullAndLosesNothing)
{
    const QString small = toneFile("small.wav", int(audiotest::Kind::Wav));
    ASSERT_TRUE(store.ImportAudioFile("7", small, kImportNewAudio)) << store.LastError().toStdString();
    const auto before = store.GetHDItem("7");

    // Twenty seconds of stereo tone: 3.5 MB on a disk of 1.5 MB.
    const QString large = folder() + QStringLiteral("/large.wav");
    audiotest::Tone tone;
    tone.frames = 20 * tone.sampleRate;
    ASSERT_TRUE(audiotest::writeWav(large, tone));
    for (const QString cart : {QStringLiteral("7"), QStringLiteral("8")}) {
        SCOPED_TRACE(cart.toStdString());
        EXPECT_FALSE(store.ImportAudioFile(cart, large, kImportNewAudio | cifReplaceAudio));
        EXPECT_TRUE(store.LastError().startsWith(
            QStringLiteral("There is not enough space on the disk holding the audio store (")))
            << store.LastError().toStdString();
        EXPECT_TRUE(store.LastError().endsWith(QStringLiteral(" MB free)"))) << store.LastError().toStdString();
    }
    const auto after = store.GetHDItem("7");
    EXPECT_FLOAT_EQ(after->Length(), before->Length()) << "the cart keeps its audio";
    EXPECT_FALSE(store.AudioFileOf("7").isEmpty());
    EXPECT_TRUE(store.AudioFileOf("8").isEmpty());
    // Nothing the failed copies began is left behind.
    EXPECT_EQ(QDir(storeFolder()).entryList({QStringLiteral("*import*")}, QDir::Files | QDir::Hidden).size(), 0);
}

NEWSROOM_ON_BOTH_ENGINES(StoreDiskFullTest);

} // namespace
