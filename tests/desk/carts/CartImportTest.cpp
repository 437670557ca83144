// The next free cart of the personal edit area, and files imported into
// carts of a real audio store: which formats are taken, a missing file, the
// chooser and its remembered folder, a WAV file with the new audio item's
// data, a transport file, and the question while audio plays.

#include "carts/AudioManipulation_FN.h"
#include "SystemDirectory.h"

#include "run/ProgramObjects.h"
#include "utility/UtilityObjects.h"

#include "AudioFixtures.h"
#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/StoreFlags.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "zip/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using AudioManipulation_FN::ImportFileIntoCart;

namespace {

const QString kAudioSettingsKey = QStringLiteral("SOFTWARE\\Quenlow\\AudioSettings");
const QString kUnsupported = QStringLiteral("' because it is not a supported audio format!");

} // namespace

class CartImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        m_directory = testsupport::openDirectoryAsSystem(database::DatabaseAddress{m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        m_user = m_directory->CreateUser("ann");
        ASSERT_TRUE(m_user);
        m_user->CartRights().setPersonalArea(9001, 9003);
        ASSERT_TRUE(m_directory->SaveUser(*m_user));
        ASSERT_TRUE(m_directory->SetPassword(*m_user, "pw"));
        ASSERT_EQ(m_directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane"),
                  directory::LoginResult::LoggedIn);
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_folder.filePath("store"))) << m_store->LastError().toStdString();
        desk::programObjects().Directory = m_directory;
        desk::programObjects().DuzoRazAudio = m_store;
    }
    void TearDown() override
    {
        desk::programObjects().Directory.reset();
        desk::programObjects().DuzoRazAudio.reset();
    }

    // A second of tone in the format, under `name` in the test's folder.
    QString tone(const QString &name, audiotest::Kind kind = audiotest::Kind::Wav)
    {
        const QString path = m_folder.filePath(name);
        const QString failure = audiotest::writeTone(path, kind, audiotest::Tone{22050, 1, 22050});
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return path;
    }

    bool holdsAudio(const QString &cart)
    {
        bool audio = false;
        m_store->GetHDItem(cart, audiostore::kLoadForReading, &audio);
        return audio;
    }

    QString rememberedFolder() const
    {
        return ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser, kAudioSettingsKey,
                                                "ImportAudioWizardPath");
    }

    testsupport::ScopedConfigFolders m_config;
    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
    std::shared_ptr<directory::DirectoryUser> m_user;
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
};

TEST_F(CartImportTest, NextFreePersonalCartStaysInsideThePersonalArea)
{
    auto &answerer = testsupport::freshAnswerer();
    const QString wav = tone("tone.wav");
    EXPECT_EQ(AudioManipulation_FN::GetNextFreePersonalCart(), m_store->NormaliseCart("9001"));
    ASSERT_TRUE(m_store->ImportAudioFile("9001", wav, audiostore::kImportNewAudio));
    ASSERT_TRUE(m_store->ImportAudioFile("9003", wav, audiostore::kImportNewAudio));
    EXPECT_EQ(AudioManipulation_FN::GetNextFreePersonalCart(), m_store->NormaliseCart("9002"));
    EXPECT_TRUE(answerer.shown().isEmpty());

    // Full: the next empty cart lies beyond the area.
    ASSERT_TRUE(m_store->ImportAudioFile("9002", wav, audiostore::kImportNewAudio));
    EXPECT_EQ(AudioManipulation_FN::GetNextFreePersonalCart(), "");
    const auto boxes = answerer.shown("msgbox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, "There are no free carts left inside your personal edit area. You should manually "
                               "select a cart from another area on the DarirArer");
    EXPECT_EQ(boxes[0].style & 0x70, services::vbInformation);

    // Nobody logged in: nothing, silently.
    m_directory->LogoutUser();
    auto &quiet = testsupport::freshAnswerer();
    EXPECT_EQ(AudioManipulation_FN::GetNextFreePersonalCart(), "");
    EXPECT_TRUE(quiet.shown().isEmpty());
}

TEST_F(CartImportTest, WhichFilesAreTakenByTheirExtension)
{
    struct Case {
        const char *name;
        audiotest::Kind kind;
        bool taken;
    };
    for (const Case &c : {Case{"song.mp3", audiotest::Kind::Mp3, true}, Case{"song.m4a", audiotest::Kind::M4a, true},
                          Case{"SONG.WAV", audiotest::Kind::Wav, true}, Case{"song.flac", audiotest::Kind::Wav, false},
                          Case{"song.aiff", audiotest::Kind::Wav, false}}) {
        const QString path = tone(c.name, c.kind);
        auto &answerer = testsupport::freshAnswerer();
        QString cart = "9001";
        const int16_t result = ImportFileIntoCart(cart, path, {}, nullptr, false, {});
        const auto boxes = answerer.shown("msgbox");
        const bool refused = !boxes.isEmpty() && boxes[0].prompt.contains(kUnsupported);
        EXPECT_EQ(refused, !c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(result, 0) << c.name;
            EXPECT_EQ(boxes[0].prompt, QStringLiteral("You cannot import '") + c.name + kUnsupported +
                                           "\n\nPlease open it in your Audio Editor and change the Export format to "
                                           "WAV, OGG, MP3, MP2 or WMA");
            EXPECT_EQ(boxes[0].style & 0x70, services::vbExclamation);
        }
        m_store->DeleteHDItem("9001", 0);
    }
}

TEST_F(CartImportTest, AMissingOrEmptyFileImportsNothingAndSaysNothing)
{
    QFile empty(m_folder.filePath("empty.wav"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString &path : {m_folder.filePath("missing.wav"), empty.fileName()}) {
        auto &answerer = testsupport::freshAnswerer();
        QString cart = "9001";
        EXPECT_EQ(ImportFileIntoCart(cart, path, {}, nullptr, false, {}), 0) << path.toStdString();
        EXPECT_TRUE(answerer.shown().isEmpty()) << path.toStdString();
        EXPECT_FALSE(holdsAudio("9001"));
    }
}

TEST_F(CartImportTest, TheChooserRemembersTheFolderOfAChosenFileOnly)
{
    ql::registryUtility().WriteString(config::RegistryRoot::CurrentUser, kAudioSettingsKey, "ImportAudioWizardPath",
                                      "/earlier");
    auto &answerer = testsupport::freshAnswerer();
    answerer.answer(QVariant()); // cancel
    QString cart = "9001";
    EXPECT_EQ(ImportFileIntoCart(cart, QString(), {}, nullptr, false, {}), 0);
    const auto choosers = answerer.shown("open");
    ASSERT_EQ(choosers.size(), 1);
    EXPECT_EQ(choosers[0].prompt,
              QStringLiteral("Select the file to import into cart ") + m_store->NormaliseCart("9001") + ":");
    EXPECT_EQ(cart, m_store->NormaliseCart("9001")) << "the cart comes back in the store's form";
    EXPECT_EQ(rememberedFolder(), "/earlier");
    EXPECT_EQ(m_directory->CurrentUser()->AudioWallPreferences().GetValue("ImportAudioWizardPath", "none").toString(),
              "none");

    // A chosen file's folder is remembered even when its import then fails
    // (the cart already holds audio and may not be replaced).
    QDir(m_folder.path()).mkdir("chosen");
    const QString wav = tone("chosen/news.wav");
    ASSERT_TRUE(m_store->ImportAudioFile("9001", wav, audiostore::kImportNewAudio));
    auto &second = testsupport::freshAnswerer();
    second.answer(wav);
    EXPECT_EQ(ImportFileIntoCart(cart, QString(), {}, nullptr, false, {}), 0);
    const QString folder = m_folder.filePath("chosen");
    EXPECT_EQ(rememberedFolder(), folder);
    EXPECT_EQ(m_directory->CurrentUser()->AudioWallPreferences().GetValue("ImportAudioWizardPath", "none").toString(),
              folder);
    const auto boxes = second.shown("msgbox");
    ASSERT_EQ(boxes.size(), 1) << "a failed import is reported";
    EXPECT_TRUE(boxes[0].prompt.startsWith("'news.wav' could not be imported into cart "))
        << boxes[0].prompt.toStdString();
}

TEST_F(CartImportTest, AWavFileBecomesANewAudioItemWithItsData)
{
    const QString wav = tone("report.wav");
    auto &answerer = testsupport::freshAnswerer();
    QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
    const QString data = AudioManipulation_FN::NewAudioItemData(5);
    EXPECT_EQ(data, "ContentTypeNumber=18 CategoryNumber=5");
    EXPECT_EQ(ImportFileIntoCart(cart, wav, {}, nullptr, true, data), 1);
    EXPECT_TRUE(answerer.shown().isEmpty());
    ASSERT_TRUE(holdsAudio(cart));
    auto item = m_store->GetHDItem(cart);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ContentTypeNumber(), 18);
    EXPECT_EQ(item->CategoryNumber(), 5);
}

TEST_F(CartImportTest, ATransportFileBringsItsAudioAndDescription)
{
    // Cart 42 "Morning News", category 7, sent as a transport file.
    const QString wav = tone("morning.wav");
    ASSERT_TRUE(m_store->ImportAudioFile("42", wav, audiostore::kImportNewAudio | audiostore::cifApplyMetadata, {},
                                         "CategoryNumber=7"));
    auto sent = m_store->GetHDItem("42");
    sent->setTitle("Morning News");
    ASSERT_EQ(m_store->SaveHDItem("42", *sent, audiostore::kSaveEverything), audiostore::srOK);
    const QString package = m_folder.filePath("morning.zip");
    zipfile::ZipWriter zip;
    ASSERT_TRUE(m_store->ExportTransportFile("42", package, zip)) << m_store->LastError().toStdString();

    auto &answerer = testsupport::freshAnswerer();
    QString cart = "9002";
    EXPECT_EQ(ImportFileIntoCart(cart, package, {}, nullptr, false, {}), 1);
    EXPECT_TRUE(answerer.shown("msgbox").isEmpty());
    ASSERT_TRUE(holdsAudio(cart));
    auto item = m_store->GetHDItem(cart);
    EXPECT_EQ(item->Title(), "Morning News");
    EXPECT_EQ(item->CategoryNumber(), 7);

    // A package that is no transport file is reported, and imports nothing.
    const QString other = m_folder.filePath("other.zip");
    zipfile::ZipWriter notTransport;
    QFile text(m_folder.filePath("readme.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    notTransport.AddFile("readme.txt", text.fileName());
    ASSERT_TRUE(notTransport.Write(other));
    auto &reported = testsupport::freshAnswerer();
    cart = "9003";
    EXPECT_EQ(ImportFileIntoCart(cart, other, {}, nullptr, false, {}), 0);
    ASSERT_EQ(reported.shown("msgbox").size(), 1);
    EXPECT_TRUE(reported.shown("msgbox")[0].prompt.contains("holds no description"));
    EXPECT_FALSE(holdsAudio(cart));
}

TEST_F(CartImportTest, ACompressedFileWhileAudioPlaysIsImportedOnlyWhenConfirmed)
{
    const QString mp3 = tone("song.mp3", audiotest::Kind::Mp3);
    const QString wav = tone("song.wav");
    const auto playing = [] { return true; };

    auto &answerer = testsupport::freshAnswerer();
    answerer.answer(services::vbNo);
    QString cart = "9001";
    EXPECT_EQ(ImportFileIntoCart(cart, mp3, playing, nullptr, false, {}), 0);
    auto boxes = answerer.shown("msgbox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, "You should avoid importing compressed files while you are playing audio as it can "
                               "cause pausing and stuttering on some computers\n\nAre you sure you want to continue?");
    EXPECT_EQ(boxes[0].style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    EXPECT_FALSE(holdsAudio(cart));

    // A WAV file is not compressed: no question.
    auto &quiet = testsupport::freshAnswerer();
    EXPECT_EQ(ImportFileIntoCart(cart, wav, playing, nullptr, false, {}), 1);
    EXPECT_TRUE(quiet.shown().isEmpty());
}
