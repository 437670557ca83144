/*
 * Builds the surroundings the import wizard needs and takes them down again. The constructor opens
 * the store, logs a user on and puts both into the program objects shared by the whole process,
 * then registers the import windows. A test checks ok first, sets store settings or the user's
 * stored choices, and then calls display, which runs the test's function while the wizard counts
 * as shown and closes it as rejected. Because that state is shared, the destructor resets it, and
 * two runs should not be alive at once.
 */
#pragma once
// What the import wizard tests share: a real audio store in a temporary
// folder, a directory whose logged-on user may add carts, fresh
// configuration scopes, the wizard in the catalogue, the scripted answerer
// and a modal showing that hands the shown wizard to the test.

#include "import/ImportWindows.h"
#include "SystemDirectory.h"
#include "import/frmImportAudio.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "AudioFixtures.h"
#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QDialog>
#include <QTemporaryDir>
#include <functional>

namespace importwizardtest {

class ImportWizardRun {
public:
    // With openStore false the store object exists but stays closed, and ok can still become true,
    // which lets a test see how the wizard treats missing store settings. A failed step leaves ok
    // false, and a failure before the user is created returns before anything is shared.
    explicit ImportWizardRun(bool openStore = true)
    {
        testsupport::freshAnswerer();
        store = std::make_shared<audiostore::DuzoRazAudio>();
        ok = m_folder.isValid() && (!openStore || store->Open(m_folder.filePath("store")));
        QString error;
        directory = testsupport::openDirectoryAsSystem({m_folder.path(), {}, "Directory"}, &error);
        ok = ok && directory;
        if (!ok)
            return;
        auto person = directory->CreateUser("ann");
        person->Rights().setAudioRights(1);
        ok = directory->SaveUser(*person) && directory->SetPassword(*person, "pw") &&
             directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane") ==
                 directory::LoginResult::LoggedIn;
        desk::programObjects().Directory = directory;
        desk::programObjects().DuzoRazAudio = store;
        desk::RegisterImportWindows();
    }
    ~ImportWizardRun()
    {
        // The forms go first, while the directory and the store they may use are still in the
        // program objects.
        for (desk::Form *form : desk::Forms::All())
            form->Unload(desk::vbFormCode);
        desk::setModalShower({});
        desk::frmImportAudio::setFormatChooser({});
        desk::windowCatalogue().Clear();
        desk::programObjects() = desk::ProgramObjects();
        // A store that was not opened has no settings, so their presence decides whether there is
        // anything to close.
        if (store && store->DarirarerSettings())
            store->Close();
    }

    std::shared_ptr<directory::DirectoryUser> user() const { return desk::loggedOnUser(); }
    void choose(const char *key, const QVariant &value)
    {
        user()->AudioWallPreferences().SetValue(QString::fromLatin1(key), value);
    }
    QVariant stored(const char *key) const
    {
        return user()->AudioWallPreferences().GetValue(QString::fromLatin1(key), QVariant());
    }
    // Dereferences without a check, so it may be used only when the store was opened.
    audiostore::DarirarerSettings &settings() { return *store->DarirarerSettings(); }

    // Gives null when the catalogue creates nothing or a window of another kind. While the wizard
    // is loaded it gives that same window.
    desk::frmImportAudio *wizard()
    {
        return dynamic_cast<desk::frmImportAudio *>(
            desk::windowCatalogue().Create(QString::fromLatin1(desk::WindowKinds::frmImportAudio), nullptr));
    }
    bool loaded() const { return desk::Forms::Find(QString::fromLatin1(desk::WindowKinds::frmImportAudio)); }

    // Opens the wizard; `whileShown` runs with the shown wizard in place of
    // the person. Answers DisplayWizard's result.
    int32_t display(int32_t type, const QString &firstCart, const QStringList &files,
                    const std::function<void(desk::frmImportAudio &)> &whileShown, const QString &path = {})
    {
        desk::setModalShower([&](QDialog &dialog) {
            shownCount++;
            // The function may be empty, as in tests that expect a refusal; the showing is counted
            // either way.
            if (whileShown)
                whileShown(dynamic_cast<desk::frmImportAudio &>(dialog));
            return int(QDialog::Rejected);
        });
        desk::frmImportAudio *window = wizard();
        // -1 means that there was no window to ask, which keeps it apart from the 0 DisplayWizard
        // answers.
        return window ? window->DisplayWizard(nullptr, type, firstCart, files, path, 1) : -1;
    }

    // Writes a short WAV file into the run's folder and gives its full path, or an empty string
    // when writing fails.
    QString tone(const QString &name)
    {
        const QString path = m_folder.filePath(name);
        return audiotest::writeWav(path, audiotest::Tone{8000, 1, 800}) ? path : QString();
    }
    QString folder() const { return m_folder.path(); }

    services::ScriptedInteraction &answerer() { return testsupport::TestEnvironment::instance().answerer(); }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox")))
            texts << shown.prompt;
        return texts;
    }

    // Declared first, so it is set up before the other members and the constructor's body, and is
    // destroyed after them.
    testsupport::ScopedConfigFolders config;
    std::shared_ptr<audiostore::DuzoRazAudio> store;
    std::shared_ptr<directory::Directory> directory;
    int shownCount = 0;
    bool ok = false;

private:
    QTemporaryDir m_folder;
};

} // namespace importwizardtest
