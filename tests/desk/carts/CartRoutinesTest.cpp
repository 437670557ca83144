// The cart routines that examine a file before an import and look carts up
// on the web: the kind of item an audio or transport file holds (every
// temporary folder gone afterwards, nothing written outside it), and the
// search addresses filled with the encoded text.

#include "carts/AudioManipulation_FN.h"

#include "run/ProgramObjects.h"

#include "AudioFixtures.h"
#include "TestEnvironment.h"
#include "ZipTestPackages.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CartRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid() && m_temp.isValid());
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_folder.filePath("store"))) << m_store->LastError().toStdString();
        ASSERT_TRUE(m_store->DarirarerSettings()->SetContentType(1, "Music"));
        ASSERT_TRUE(m_store->DarirarerSettings()->SetContentType(2, "Speech"));
        desk::programObjects().DuzoRazAudio = m_store;
        // Temporary folders are made here, so the test sees every one.
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_temp.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_oldTemp);
        desk::programObjects().DuzoRazAudio.reset();
        m_store->Close();
    }

    // A tone whose details name the content type and category.
    QString wavWithDetails(const QString &name, const QString &contentType, int32_t category)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(audiotest::writeWav(path, audiotest::Tone{8000, 1, 800}));
        audiostore::HDItem item;
        item.setTitle("Examined");
        item.setContentTypeName(contentType);
        item.setCategoryNumber(category);
        EXPECT_TRUE(item.WriteDetailsToFile(path));
        return path;
    }
    QString package(const QString &name, const QList<QPair<QString, QByteArray>> &entries)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(ziptest::writePackage(path, entries));
        return path;
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_temp;
    QByteArray m_oldTemp;
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
};

} // namespace

TEST_F(CartRoutinesTest, ItemTypeOfAudioAndTransportFiles)
{
    const QByteArray song = "<?xml version=\"1.0\"?><orvella><song><title>Hit</title><category>12</category></song></orvella>";
    const QByteArray link = "<orvella><link><category>4.6</category></link></orvella>";
    const QByteArray neither = "<orvella><advert/></orvella>";
    const QString plain = m_folder.filePath("plain.wav");
    ASSERT_TRUE(audiotest::writeWav(plain, audiotest::Tone{8000, 1, 800}));
    const QString empty = m_folder.filePath("empty.wav");
    ASSERT_TRUE(audiotest::writeBytes(empty, {}));

    struct Case {
        const char *what;
        QString file;
        int32_t type;
        bool transport;
        int32_t category;
    };
    const Case cases[] = {
        {"music", wavWithDetails("music.wav", "Music", 9), 7, false, 9},
        {"speech", wavWithDetails("speech.wav", "Speech", 9), 3, false, 0},
        {"a wav without details", plain, 0, false, 0},
        {"a song", package("song.zip", {{"audio.wav", "x"}, {"song.XML", song}}), 7, true, 12},
        {"a link", package("link.zip", {{"first.xml", neither}, {"second.xml", link}}), 3, true, 5},
        {"no description", package("bare.zip", {{"audio.wav", "x"}}), 0, false, 0},
        {"neither node", package("neither.zip", {{"cart.xml", neither}}), 0, false, 0},
        {"an unsafe entry", package("evil.zip", {{"song.xml", song}, {"../evil.xml", song}}), 0, false, 0},
        {"a missing file", m_folder.filePath("missing.wav"), 0, false, 0},
        {"an empty file", empty, 0, false, 0},
        {"another kind", package("other.flac", {{"x", "x"}}), 0, false, 0},
    };
    for (const Case &c : cases) {
        bool transport = !c.transport;
        int32_t category = -1;
        EXPECT_EQ(AudioManipulation_FN::GetItemTypeFromAudioFile(c.file, true, transport, category), c.type)
            << c.what;
        EXPECT_EQ(transport, c.transport) << c.what;
        EXPECT_EQ(category, c.category) << c.what;
        EXPECT_TRUE(QDir(m_temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << c.what << ": something was left in the temporary folder";
        EXPECT_FALSE(QFile::exists(QDir(m_folder.path()).filePath("evil.xml"))) << c.what;
    }
}

TEST_F(CartRoutinesTest, LookUpsFillTheSearchAddressWithTheEncodedText)
{
    struct Shown {
        QString caption, url;
        bool newWindow;
    };
    QList<Shown> shown;
    const auto previous = AudioManipulation_FN::setWebPageShower(
        [&](const QString &caption, const QString &url, bool newWindow) { shown << Shown{caption, url, newWindow}; });
    ASSERT_TRUE(m_store->DarirarerSettings()->setArtistSearchURL("https://music.example/?a=<ARTIST>&b=<artistname>"));
    ASSERT_TRUE(m_store->DarirarerSettings()->setTitleSearchURL("https://music.example/t/<Title>/<ITEMTITLE>"));

    EXPECT_FALSE(AudioManipulation_FN::LookUpArtistOnWeb("   ", true));
    EXPECT_FALSE(AudioManipulation_FN::LookUpTitleOnWeb("", false));
    EXPECT_TRUE(shown.isEmpty());

    EXPECT_TRUE(AudioManipulation_FN::LookUpArtistOnWeb(" Simon & Garfunkel ", true));
    EXPECT_TRUE(AudioManipulation_FN::LookUpTitleOnWeb("Café 50/50", false));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].url, "https://music.example/?a=Simon%20%26%20Garfunkel&b=Simon%20%26%20Garfunkel");
    EXPECT_EQ(shown[0].caption, "Simon%20%26%20Garfunkel");
    EXPECT_TRUE(shown[0].newWindow);
    EXPECT_EQ(shown[1].url, "https://music.example/t/Caf%C3%A9%2050%2F50/Caf%C3%A9%2050%2F50");
    EXPECT_FALSE(shown[1].newWindow);

    // Without a browser to show it in, the person hears so.
    AudioManipulation_FN::setWebPageShower(nullptr);
    auto &answerer = testsupport::freshAnswerer();
    EXPECT_FALSE(AudioManipulation_FN::LookUpArtistOnWeb("Blur", false));
    EXPECT_EQ(answerer.shown("msgbox").size(), 1);
    AudioManipulation_FN::setWebPageShower(previous);
}
