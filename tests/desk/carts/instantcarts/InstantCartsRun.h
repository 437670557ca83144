/*
 * Gives each instant-cart test its own store, directory and settings, and hands them to the code
 * under test through the process-wide desk::programObjects(). SetUp fills the store and the
 * directory and publishes them, but starts no players and logs on neither user, so a test calls
 * startPlayers and logOn itself when it needs them. The file helpers take their paths from
 * InstantCartsFN, so a test reads and writes the same files as the code it checks. TearDown stops
 * the engine first and closes the store last.
 */
#pragma once
// What the instant-cart tests run over: a real audio store in a temporary
// folder with carts 101 to 105 made from tones, a directory with "ann" (who
// may not change the shared sets) and "bob" (who may), and the players
// engine on stepped null devices. Set files are written byte by byte.

#include "players/AudioPlayer_FN.h"
#include "SystemDirectory.h"
#include "run/ProgramObjects.h"

#include "TestEnvironment.h"
#include "audio/AudioFixtures.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "carts/InstantCartsFN.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "playout/AudioDevice.h"
#include "playout/PlayoutPlayers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace instantcartstest {

class InstantCartsRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshAnswerer();
        ASSERT_TRUE(m_folder.isValid());
        store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(store->Open(m_folder.filePath("store")));
        const QString wav = m_folder.filePath("tone.wav");
        audiotest::Tone tone;
        // 220500 frames, which is five seconds at 44100 frames a second.
        tone.frames = 44100 * 5;
        ASSERT_TRUE(audiotest::writeWav(wav, tone));
        for (int cart = 101; cart <= 105; ++cart) {
            const QString reference = QString::number(cart);
            ASSERT_TRUE(store->ImportAudioFile(reference, wav, audiostore::kImportNewAudio));
            auto item = store->GetHDItem(reference);
            item->setTitle(QStringLiteral("Tone %1").arg(cart));
            ASSERT_EQ(store->SaveHDItem(reference, *item, audiostore::kSaveEverything), audiostore::srOK);
        }
        QString error;
        directory = testsupport::openDirectoryAsSystem({m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(directory) << error.toStdString();
        for (const char *name : {"ann", "bob"}) {
            auto user = directory->CreateUser(QString::fromLatin1(name));
            ASSERT_TRUE(user);
            // The QByteArray makes this compare the text, not two pointers: true for "bob", false
            // for "ann".
            user->Rights().setSaveSharedInstantCarts(QByteArray(name) == "bob");
            ASSERT_TRUE(directory->SaveUser(*user) && directory->SetPassword(*user, "pw"));
        }
        desk::programObjects().Directory = directory;
        desk::programObjects().DuzoRazAudio = store;
        desk::programObjects().AudioSettings = settings;
        // The current set outlives a test, so it goes back to set 0 here; otherwise a set loaded
        // by an earlier test would still be current.
        InstantCartsFN::CurrentICSet() = InstantCartsFN::ICSetEntry{
            0, InstantCartsFN::ICTypePersonal, InstantCartsFN::ICSetRecord::fromBytes(QByteArray())};
    }
    void TearDown() override
    {
        // The engine goes before the devices, the program objects and the store it may still be
        // using.
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker({});
        playout::AudioDevice::setNullOnly(false);
        desk::programObjects() = desk::ProgramObjects();
        // googletest runs TearDown even after a fatal failure in SetUp, which can come before the
        // store is made.
        if (store)
            store->Close();
    }

    void startPlayers(int count)
    {
        settings->setNumberPlayers(int16_t(count));
        playout::AudioDevice::setNullOnly(true, true);
        // The maker is kept after this call returns, so it holds count by value. The settings
        // above must give the same number as the engine is built with.
        AudioPlayer_FN::setPlayersMaker([count] {
            playout::PlayoutPlayers::Options options;
            options.count = int16_t(count);
            return std::make_shared<playout::PlayoutPlayers>(options);
        });
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    }

    void logOn(const char *name)
    {
        ASSERT_EQ(directory->LoginWithPassword(QString::fromLatin1(name), "pw", directory::kNewsApplication, "Kelvane"),
                  directory::LoginResult::LoggedIn);
    }
    std::shared_ptr<directory::DirectoryUser> user() const { return directory->CurrentUser(); }

    static QString sharedFile() { return InstantCartsFN::GetICSetFileName(true); }
    static QString personalFile() { return InstantCartsFN::GetICSetFileName(false); }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened gives the same empty result as an empty file, so a test
        // that cares must check separately that the file exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Writes sets titled as given, with the carts given for each (cart i of
    // set n: carts[n - 1][i - 1]), into the shared or personal file.
    static void writeSets(bool shared, const QStringList &titles, const QList<QStringList> &carts = {})
    {
        QByteArray bytes;
        for (int n = 0; n < titles.size(); ++n) {
            InstantCartsFN::ICSetRecord record = InstantCartsFN::ICSetRecord::titled(titles[n]);
            // carts may be shorter than titles, and the sets left over keep the carts that titled
            // gave them. The length of an inner list is not checked, so it must fit the record's
            // Carts.
            if (n < carts.size())
                for (int i = 0; i < carts[n].size(); ++i)
                    record.Carts[size_t(i)] = carts[n][i];
            // Records follow one another with nothing between them, so titles[0] becomes set 1.
            bytes += record.toBytes();
        }
        const QString path = InstantCartsFN::GetICSetFileName(shared);
        ASSERT_FALSE(path.isEmpty());
        // QFile creates a missing file but not a missing folder.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        writeBytes(path, bytes);
    }

    // Declared first and so destroyed last, after the pointers to the store and directory that
    // live inside it.
    QTemporaryDir m_folder;
    std::shared_ptr<audiostore::DuzoRazAudio> store;
    std::shared_ptr<directory::Directory> directory;
    std::shared_ptr<audiostore::RunAudioSettings> settings = std::make_shared<audiostore::RunAudioSettings>();
};

} // namespace instantcartstest
