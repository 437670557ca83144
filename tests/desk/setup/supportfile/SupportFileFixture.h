/*
 * Builds everything a support file is gathered from, and takes it down again after each case.
 * SetUp records the profile's folders, opens the directory and the audio store from them,
 * publishes these with the news database as the program's shared objects, and writes the machine's
 * settings. Tests then call open() for a window, steer the details dialog through confirmDetails
 * and onDetails, and read the outcome from messages(), saveQuestions() and detailsShown. TearDown
 * releases the window first and the folders' scopes last, since what is in between was opened
 * inside them.
 */
#pragma once
// The support file window's tests: the news database fixture of each engine
// as the run's news database, a profile whose data folder, directory and
// audio store (carts 7 and 12 holding a second of a tone) lie in a folder of
// the test's own, the machine's configuration with a site key and a
// password in it, and the personal details dialog answered by the test.

#include "NewsDBFixture.h"
#include "SystemDirectory.h"

#include "AudioFixtures.h"
#include "ScopedConfigFolders.h"
#include "ScopedTempFolder.h"
#include "TestEnvironment.h"

#include "run/ProgramObjects.h"
#include "supportfile/SupportFileGenerator.h"
#include "setup/frmSupportFile.h"
#include "startup/NewsProgram.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "database/Connection.h"
#include "directory/Directory.h"
#include "utility/UtilityObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class SupportFileFixture : public NewsDBFixture {
protected:
    void SetUp() override
    {
        NewsDBFixture::SetUp();
        // A skip or fatal failure in the base only ends the base's own SetUp, so it is tested here
        // before its database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The checks on run folders left behind look only at the test's own.
        m_temp = std::make_unique<testsupport::ScopedTempFolder>();
        m_scopes = std::make_unique<testsupport::ScopedConfigFolders>();
        ASSERT_TRUE(m_folder.isValid());
        dataFolder = m_folder.filePath("Data");
        directoryFolder = m_folder.filePath("Directory");
        ASSERT_TRUE(QDir().mkpath(dataFolder) && QDir().mkpath(directoryFolder));
        ASSERT_TRUE(audiotest::writeBytes(dataFolder + "/Station.ini", "[Station]\nName=Test\n"));
        // The locations have to be recorded before OpenProfile() below, which is given only the
        // profile's name and finds the store through it.
        for (const auto &[kind, value] :
             {std::pair{config::plAudioStoreFolder, m_folder.filePath("Store")},
              std::pair{config::plDataFolder, dataFolder}, std::pair{config::plDirectoryFolder, directoryFolder}})
            ASSERT_TRUE(config::SetProfileLocation("Profile1", kind, value));

        QString error;
        // Opened here rather than by the directory helper, so that the fixture keeps the
        // connection and tests can reach it through directoryConnection().
        m_directoryConnection = database::Connection::open({directoryFolder, QString(), "Directory"},
                                                           database::OpenMode::CreateIfMissing, &error);
        ASSERT_TRUE(m_directoryConnection) << error.toStdString();
        directory = testsupport::openDirectoryAsSystem(m_directoryConnection, &error);
        ASSERT_TRUE(directory) << error.toStdString();

        general = std::make_shared<audiostore::DuzoRazGeneral>();
        ASSERT_TRUE(general->OpenProfile("Profile1")) << general->LastError().toStdString();
        // The store comes from the opened profile, so both names lead to the same store and
        // closing is left to general.
        store = general->DuzoRazAudio();
        const QString wav = m_folder.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000}));
        for (const QString cart : {"7", "12"}) {
            ASSERT_TRUE(store->ImportAudioFile(cart, wav, audiostore::kImportNewAudio))
                << store->LastError().toStdString();
            // Loaded after the import and saved back whole, so that setting the title keeps the
            // rest of the item.
            auto item = store->GetHDItem(cart, audiostore::kLoadEverything);
            ASSERT_TRUE(item);
            item->setTitle("Tone " + cart);
            ASSERT_EQ(store->SaveHDItem(cart, *item, -1), 0);
        }

        desk::programObjects().Directory = directory;
        desk::programObjects().DuzoRazGeneral = general;
        desk::programObjects().DuzoRazAudio = store;
        // The base fixture owns the news database; the empty deleter lets the program share it
        // without deleting it.
        desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});

        auto &registry = ql::registryUtility();
        const auto machine = config::RegistryRoot::LocalMachine;
        ASSERT_TRUE(registry.WriteString(machine, config::kMakerKey + "\\Newsroom", "SiteKey", "s1t3-k3y-v4lu3"));
        ASSERT_TRUE(registry.WriteString(machine, config::kMakerKey + "\\Mail", "SmtpPassword", "hunter2"));
        ASSERT_TRUE(registry.WriteString(machine, config::kMakerKey + "\\Mail", "SmtpServer", "mail.example"));
        ASSERT_TRUE(registry.WriteString(machine, supportfile::SupportFileSettings::Key(), "CustomerName", "Radio Test"));
        // The editor is set for the whole program and captures this fixture, so TearDown has to
        // clear it. It reads confirmDetails and onDetails when the dialog would be shown, which
        // lets a test set them after SetUp.
        supportfile::SupportPersonalDetails::SetDetailsEditor([this](supportfile::SupportPersonalDetails &details) {
            ++detailsShown;
            details.Name = "Jo Smith";
            details.Email = "jo@example.org";
            // Runs once the details are filled in but before the dialog's answer is returned, so a
            // test can act while the dialog would still be open.
            if (onDetails)
                onDetails();
            return confirmDetails;
        });
        testsupport::freshAnswerer();
    }

    void TearDown() override
    {
        window.reset();
        // Carries out pending deleteLater() calls while the shared objects those windows may use
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        supportfile::SupportPersonalDetails::SetDetailsEditor({});
        desk::newsProgram().NewsDB.reset();
        // A new, empty set drops the directory, the profile and the store in one step.
        desk::programObjects() = desk::ProgramObjects{};
        store.reset();
        // TearDown also runs when SetUp stopped early, and then general may still be null.
        if (general)
            general->Close();
        general.reset();
        directory.reset();
        m_directoryConnection.reset();
        m_scopes.reset();
        m_temp.reset();
        NewsDBFixture::TearDown();
    }

    setup::frmSupportFile &open()
    {
        // Destroys the old window before the new one is built, so two never exist side by side.
        // References from an earlier open() are invalid from here on.
        window.reset();
        window = std::make_unique<setup::frmSupportFile>();
        return *window;
    }

    // Writes under the same key as the customer name in SetUp, so a test can replace that value
    // too. A failed write is recorded as fatal but only leaves this helper; the calling test runs
    // on.
    void setMachineSupportValue(const QString &name, const QString &value)
    {
        ASSERT_TRUE(ql::registryUtility().WriteString(config::RegistryRoot::LocalMachine,
                                                      supportfile::SupportFileSettings::Key(), name, value));
    }

    std::shared_ptr<database::Connection> directoryConnection() { return m_directoryConnection; }
    services::ScriptedInteraction &answerer() { return testsupport::TestEnvironment::instance().answerer(); }
    QStringList messages()
    {
        QStringList prompts;
        for (const auto &box : answerer().shown(QStringLiteral("msgbox")))
            prompts << box.prompt;
        return prompts;
    }
    // Counts how often a file name to save under was asked for, as the answerer records those
    // questions apart from message boxes.
    int saveQuestions() { return int(answerer().shown(QStringLiteral("save")).size()); }

    QString dataFolder;
    QString directoryFolder;
    std::shared_ptr<directory::Directory> directory;
    std::shared_ptr<audiostore::DuzoRazGeneral> general;
    std::shared_ptr<audiostore::DuzoRazAudio> store;
    std::unique_ptr<setup::frmSupportFile> window;
    int detailsShown = 0;
    bool confirmDetails = true;
    std::function<void()> onDetails;
    QTemporaryDir scratch;

private:
    // Holds the data, directory and store folders. It is deleted with the fixture object, thus
    // after TearDown has closed what was open in it.
    QTemporaryDir m_folder;
    std::unique_ptr<testsupport::ScopedConfigFolders> m_scopes;
    std::unique_ptr<testsupport::ScopedTempFolder> m_temp;
    std::shared_ptr<database::Connection> m_directoryConnection;
};
