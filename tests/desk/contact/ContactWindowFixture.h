#pragma once
// A running main window (first start, its administrator "anna" logged on)
// over a news database on either engine, with the contact and history
// windows in its catalogue, and helpers to make contacts and open them in
// contact windows.
#include "database/KelvaneDatabaseFixture.h"

#include "reports/ContactWindows.h"
#include "reports/ReportWindows.h"
#include "reports/frmContact.h"

#include "dispatch/Desk4_FN.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/uContact.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace contacttest {

class ContactWindowTest : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        kelvanetest::clearApplicationExit();
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        desk::RegisterReportWindows();
        desk::RegisterContactWindows();
    }
    void TearDown() override
    {
        // Windows left with edits close without asking.
        for (desk::Form *form : desk::Forms::All())
            if (auto *window = dynamic_cast<desk::frmContact *>(form))
                window->ctlContact->setChanged(false);
        for (desk::Form *form : desk::Forms::All())
            if (form != run->window.get())
                form->Unload(desk::vbFormCode);
        run.reset();
        desk::windowCatalogue().Clear();
        KelvaneDatabaseFixture::TearDown();
    }

    directory::Directory &dir() { return *desk::programObjects().Directory; }
    // The logged-on user, shared with every holder of it.
    directory::DirectoryUser &me() { return *dir().CurrentUser(); }
    void setMyRights(bool contacts, bool users)
    {
        me().Rights().setCreateContacts(contacts);
        me().Rights().setDirectoryAdministration(users);
    }

    // A stored contact; `owner` makes it that user's personal contact.
    std::shared_ptr<directory::DirectoryUser> contact(const QString &name, int32_t owner = 0,
                                                      const QString &login = QString())
    {
        auto entry = dir().NewEntry(0);
        entry->setFullName(name);
        entry->setOwnerReference(owner);
        entry->setLoginName(login);
        EXPECT_TRUE(dir().SaveContact(*entry)) << dir().LastError().toStdString();
        return entry;
    }

    // A new contact window showing the contact.
    desk::frmContact *window(const std::shared_ptr<directory::DirectoryUser> &entry)
    {
        desk::Form *form =
            desk::windowCatalogue().Create(QString::fromLatin1(desk::WindowKinds::frmContact), run->window.get());
        auto *shown = dynamic_cast<desk::frmContact *>(form);
        EXPECT_TRUE(shown);
        if (shown) {
            shown->setContact(entry);
            shown->show();
        }
        return shown;
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static void click(desk::frmContact &window, const char *key)
    {
        window.toolbarMain_ButtonClick(window.Button(QString::fromLatin1(key)));
    }

    QStringList messages()
    {
        QStringList texts;
        for (const services::ShownInteraction &shown : run->answerer().shown(QStringLiteral("msgbox")))
            texts << shown.prompt;
        return texts;
    }
};

} // namespace contacttest
