#pragma once
// What the cart window tests share: a real audio store in a temporary folder
// with titled carts, a directory whose logged-on user edits carts 9001 to
// 9099, fresh configuration scopes, the cart windows in the catalogue and
// the scripted answerer; everything the run held is let go at the end.

#include "carts/CartWindows.h"
#include "SystemDirectory.h"
#include "carts/frmAudioBrowser.h"
#include "carts/frmPad.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QTemporaryDir>

namespace cartwindowstest {

class CartWindowsRun {
public:
    // Carts 1 to 3 and 9001 to 9003 hold titled items; the rest are free.
    CartWindowsRun()
    {
        testsupport::freshAnswerer();
        store = std::make_shared<audiostore::DuzoRazAudio>();
        ok = m_folder.isValid() && store->Open(m_folder.filePath("store"));
        const std::pair<const char *, const char *> carts[] = {
            {"1", "Station ident"},
            {"2", "News jingle: top of the hour"},
            {"3", "Sport bed, 30 seconds"},
            {"9001", "Flood warning: river authority clip"},
            {"9002", "Council leader on the bridge closure"},
            {"9003", "Traffic and travel update"}};
        for (const auto &[cart, title] : carts)
            ok = ok && saveCart(cart, QString::fromUtf8(title));
        QString error;
        directory = testsupport::openDirectoryAsSystem({m_folder.path(), {}, "Directory"}, &error);
        ok = ok && directory;
        if (!ok)
            return;
        auto user = directory->CreateUser("ann");
        user->CartRights().setPersonalArea(9001, 9099);
        ok = directory->SaveUser(*user) && directory->SetPassword(*user, "pw") &&
             directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane") ==
                 directory::LoginResult::LoggedIn;
        desk::programObjects().Directory = directory;
        desk::programObjects().DuzoRazAudio = store;
        desk::RegisterCartWindows();
    }
    ~CartWindowsRun()
    {
        for (desk::Form *form : desk::Forms::All())
            form->Unload(desk::vbFormCode);
        desk::setModalShower({});
        desk::frmAudioBrowser::setSpeech({});
        desk::windowCatalogue().Clear();
        desk::programObjects() = desk::ProgramObjects();
        if (store)
            store->Close();
    }

    bool saveCart(const QString &cart, const QString &title)
    {
        auto item = store->GetHDItem(cart);
        if (!item)
            return false;
        item->setTitle(title);
        item->setLength(12.5f);
        return store->SaveHDItem(cart, *item, audiostore::kSaveEverything) == audiostore::srOK;
    }

    // The start-up's cart browser window, loaded hidden.
    desk::frmAudioBrowser &browser()
    {
        if (!m_browser)
            m_browser = dynamic_cast<desk::frmAudioBrowser *>(desk::windowCatalogue().Create(
                QString::fromLatin1(desk::WindowKinds::frmAudioBrowser), nullptr));
        return *m_browser;
    }
    desk::frmPad *pad() { return dynamic_cast<desk::frmPad *>(desk::Forms::Find(QString::fromLatin1(desk::WindowKinds::frmPad))); }

    services::ScriptedInteraction &answerer() { return testsupport::TestEnvironment::instance().answerer(); }

    testsupport::ScopedConfigFolders config;
    std::shared_ptr<audiostore::DuzoRazAudio> store;
    std::shared_ptr<directory::Directory> directory;
    bool ok = false;

private:
    QTemporaryDir m_folder;
    desk::frmAudioBrowser *m_browser = nullptr;
};

} // namespace cartwindowstest
