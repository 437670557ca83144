// The contact window in a running main window: who may save and delete what,
// the closing question, "new" and the clipboard buttons, the directory
// history of the contact's login, and the window in the catalogue behind the
// dispatcher.
#include "ContactWindowFixture.h"

#include "reports/frmDirectoryHistory.h"

#include "frmMain/frmMain.h"
#include "services/Clock.h"
#include "services/ScriptedInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>
#include <functional>

using namespace contacttest;

namespace {

const QString kSaveContacts =
    QStringLiteral("You do not have the necessary Security Permissions to save Contacts into the Directory.");
const QString kSaveUsers =
    QStringLiteral("You do not have the necessary Security Permissions to save Users into the Directory.");
const QString kLoggedOut =
    QStringLiteral("You must be logged in to the Quenlow Directory before you can save any Contacts");
const QString kDeleteContacts = QStringLiteral("You do not have the correct permissions to delete Contacts");
const QString kDeleteUsers = QStringLiteral("You do not have the correct permissions to delete Users");

enum class Owner { Nobody, Me, Someone };

class frmContactTest : public ContactWindowTest {
protected:
    int32_t ownerReference(Owner owner)
    {
        switch (owner) {
        case Owner::Me:
            return me().Reference();
        case Owner::Someone:
            if (!m_someone)
                m_someone = contact(QStringLiteral("Bea Someone"), 0, QStringLiteral("bea"));
            return m_someone->Reference();
        default:
            return 0;
        }
    }

private:
    std::shared_ptr<directory::DirectoryUser> m_someone;
};

TEST_P(frmContactTest, ContactRightsSayWhoSavesWhat)
{
    struct Case {
        const char *what;
        bool contacts, users, loggedIn;
        Owner owner;
        const char *login;
        QString refusal; // empty: saved
    };
    const QList<Case> cases{
        {"my personal contact without the contacts right", false, false, true, Owner::Me, "", {}},
        {"a contact of nobody's without the contacts right", false, false, true, Owner::Nobody, "", kSaveContacts},
        {"another user's personal contact without the contacts right", false, false, true, Owner::Someone, "",
         kSaveContacts},
        {"a contact of nobody's with the contacts right", true, false, true, Owner::Nobody, "", {}},
        {"another user's personal contact with the contacts right", true, false, true, Owner::Someone, "", {}},
        {"a user without the users right", true, false, true, Owner::Nobody, "cal", kSaveUsers},
        {"my personal contact made a user without the users right", false, false, true, Owner::Me, "cal", kSaveUsers},
        {"a user with both rights", true, true, true, Owner::Nobody, "cal", {}},
        {"a user with the users right alone", false, true, true, Owner::Nobody, "cal", kSaveContacts},
        {"nobody logged on", true, true, false, Owner::Nobody, "", kLoggedOut},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t owner = ownerReference(c.owner);
        setMyRights(c.contacts, c.users);
        if (!c.loggedIn)
            dir().LogoutUser();
        run->answerer().clear();
        auto entry = dir().NewEntry(0);
        entry->setOwnerReference(owner);
        desk::frmContact *shown = window(entry);
        ASSERT_TRUE(shown);
        const QString name = QStringLiteral("Contact %1").arg(++n);
        type(shown->ctlContact->txtFullName, name);
        type(shown->ctlContact->txtLoginName,
             QString::fromLatin1(c.login) + (*c.login ? QString::number(n) : QString()));
        EXPECT_TRUE(shown->Button("save")->isEnabled());
        EXPECT_FALSE(shown->Button("delete")->isEnabled());

        const bool saved = shown->SaveDetails();
        EXPECT_EQ(saved, c.refusal.isEmpty());
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
            auto stored = dir().Entry(entry->Reference(), true, true);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->FullName(), name);
            EXPECT_EQ(stored->OwnerReference(), owner);
            EXPECT_FALSE(shown->ctlContact->Changed());
            EXPECT_FALSE(shown->Button("save")->isEnabled());
        } else {
            EXPECT_EQ(messages(), QStringList{c.refusal});
            EXPECT_EQ(entry->Reference(), 0) << "nothing stored";
            EXPECT_TRUE(shown->ctlContact->Changed()) << "the edits stay";
            shown->ctlContact->setChanged(false);
        }
        shown->Unload();
        if (!c.loggedIn)
            ASSERT_EQ(dir().LoginWithPassword(kelvanetest::kAdmin, kelvanetest::kPassword, 16, "News"),
                      directory::LoginResult::LoggedIn);
    }
}

TEST_P(frmContactTest, DeletionFollowsTheRightsAndAsksFirst)
{
    struct Case {
        const char *what;
        bool contacts, users, loggedIn;
        Owner owner;
        bool user; // the contact has a login name
        int answer;
        QString refusal; // empty: asked, then deleted on Yes
    };
    const QList<Case> cases{
        {"my personal contact without the contacts right", false, false, true, Owner::Me, false, services::vbYes, {}},
        {"a contact of nobody's without the contacts right", false, false, true, Owner::Nobody, false, services::vbYes,
         kDeleteContacts},
        {"another's personal contact without the contacts right", false, false, true, Owner::Someone, false,
         services::vbYes, kDeleteContacts},
        {"a contact of nobody's with the contacts right", true, false, true, Owner::Nobody, false, services::vbYes, {}},
        {"a contact of nobody's, answered No", true, false, true, Owner::Nobody, false, services::vbNo, {}},
        {"a user without the users right", true, false, true, Owner::Nobody, true, services::vbYes, kDeleteUsers},
        {"a user with the users right", true, true, true, Owner::Nobody, true, services::vbYes, {}},
        {"nobody logged on", true, true, false, Owner::Nobody, false, services::vbYes, kDeleteContacts},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t owner = ownerReference(c.owner);
        auto entry =
            contact(QStringLiteral("Dee %1").arg(++n), owner, c.user ? QStringLiteral("dee%1").arg(n) : QString());
        setMyRights(c.contacts, c.users);
        if (!c.loggedIn)
            dir().LogoutUser();
        run->answerer().clear();
        run->answerer().answer(c.answer);
        QPointer<desk::frmContact> shown = window(entry);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(shown->Button("delete")->isEnabled());
        click(*shown, "delete");
        const bool deleted = c.refusal.isEmpty() && c.answer == services::vbYes;
        if (c.refusal.isEmpty()) {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_EQ(messages()[0], QStringLiteral("Are you sure you want to delete the Contact 'Dee %1'?").arg(n));
        } else {
            EXPECT_EQ(messages(), QStringList{c.refusal});
        }
        EXPECT_EQ(dir().Entry(entry->Reference(), false, false) == nullptr, deleted);
        EXPECT_EQ(!shown || !shown->Loaded(), deleted) << "the window closes after a deletion";
        if (shown && shown->Loaded())
            shown->Unload();
        if (!c.loggedIn)
            ASSERT_EQ(dir().LoginWithPassword(kelvanetest::kAdmin, kelvanetest::kPassword, 16, "News"),
                      directory::LoginResult::LoggedIn);
    }

    // The directory refuses to delete the user logged on: the window says why
    // and stays.
    setMyRights(true, true);
    run->answerer().clear();
    run->answerer().answer(int(services::vbYes));
    desk::frmContact *mine = window(dir().Entry(me().Reference(), true, true));
    click(*mine, "delete");
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("The Contact could not be deleted from the Directory.")));
    EXPECT_TRUE(mine->Loaded());
}

TEST_P(frmContactTest, TheClosingQuestionSavesDiscardsOrKeepsTheWindow)
{
    setMyRights(true, true);
    struct Case {
        const char *what;
        QString name;
        bool rights;
        int answer;
        bool closes, saved, unloadCancelled;
    };
    const QList<Case> cases{
        {"Yes saves and closes", QStringLiteral("Eve Yes"), true, services::vbYes, true, true, false},
        {"No discards and closes", QStringLiteral("Eve No"), true, services::vbNo, true, false, false},
        {"Cancel keeps it", QStringLiteral("Eve Cancel"), true, services::vbCancel, false, false, true},
        {"a failed save keeps it", QStringLiteral("Eve Fails"), false, services::vbYes, false, false, true},
        {"a name of spaces", QStringLiteral("   "), true, services::vbNo, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto entry = contact(QStringLiteral("Eve"));
        desk::frmContact *shown = window(entry);
        type(shown->ctlContact->txtFullName, c.name);
        setMyRights(c.rights, true);
        run->answerer().clear();
        run->answerer().answer(c.answer);
        run->window->bUnloadCancelled = false;
        EXPECT_EQ(shown->Unload(desk::vbFormMDIForm), c.closes);
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages()[0], c.name.trimmed().isEmpty()
                                     ? QStringLiteral("Do you want to save the changes you made to this Contact?")
                                     : QStringLiteral("Do you want to save the changes you made to the Contact '") +
                                           c.name + QStringLiteral("'?"));
        EXPECT_EQ(run->window->bUnloadCancelled, c.unloadCancelled);
        EXPECT_EQ(dir().Entry(entry->Reference(), true, false)->FullName(), c.saved ? c.name : QStringLiteral("Eve"));
        if (!c.closes) {
            shown->ctlContact->setChanged(false);
            shown->Unload();
        }
        setMyRights(true, true);
    }
    run->window->bUnloadCancelled = false;
}

TEST_P(frmContactTest, NewAsksAboutUnsavedEditsFirst)
{
    setMyRights(true, false);
    auto entry = contact(QStringLiteral("Fay"));
    desk::frmContact *shown = window(entry);
    type(shown->ctlContact->txtJobTitle, QStringLiteral("Reporter"));

    run->answerer().answer(int(services::vbCancel));
    click(*shown, "new");
    EXPECT_EQ(shown->Contact(), entry) << "Cancel keeps the contact and its edits";
    EXPECT_EQ(shown->ctlContact->txtJobTitle->text(), QStringLiteral("Reporter"));
    EXPECT_FALSE(run->window->bUnloadCancelled) << "no shut-down to stop";

    run->answerer().answer(int(services::vbYes));
    click(*shown, "new");
    EXPECT_EQ(dir().Entry(entry->Reference(), true, false)->Details().JobTitle, QStringLiteral("Reporter"));
    ASSERT_TRUE(shown->Contact());
    EXPECT_EQ(shown->Contact()->Reference(), 0);
    EXPECT_TRUE(shown->ctlContact->txtFullName->text().isEmpty());

    // The handlers check the contacts right too, so an enabled button (or a
    // key reaching the handler) changes nothing without it.
    QApplication::setActiveWindow(run->window.get());
    QLineEdit *name = shown->ctlContact->txtFullName;
    struct Case {
        const char *key;
        bool right;
        const char *text;      // the name box afterwards
        const char *clipboard; // the clipboard afterwards
    };
    for (const Case &c : {Case{"new", false, "Gil", "Pasted"}, Case{"cutclip", true, "", "Gil"},
                          Case{"cutclip", false, "Gil", "Pasted"}, Case{"pasteclip", true, "Pasted", "Pasted"},
                          Case{"pasteclip", false, "Gil", "Pasted"}}) {
        SCOPED_TRACE(testing::Message() << c.key << (c.right ? " with the right" : " without the right"));
        setMyRights(c.right, false);
        auto before = shown->Contact();
        type(name, QStringLiteral("Gil"));
        name->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), name);
        name->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("Pasted"));
        run->answerer().clear();
        shown->Button(c.key)->setEnabled(true);
        click(*shown, c.key);
        EXPECT_EQ(shown->Contact(), before);
        EXPECT_EQ(name->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(c.clipboard));
        EXPECT_TRUE(messages().isEmpty());
    }
}

TEST_P(frmContactTest, SavingTellsOfTheOwnRecordAndOfTheDirectorysRefusal)
{
    setMyRights(true, true);
    desk::frmContact *mine = window(dir().Entry(me().Reference(), true, true));
    type(mine->ctlContact->txtJobTitle, QStringLiteral("News Editor"));
    EXPECT_TRUE(mine->SaveDetails());
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "Any changes made to your details will not take effect until you next start this program.")});

    // Another workstation deleted the contact meanwhile.
    auto gone = contact(QStringLiteral("Hal"));
    desk::frmContact *shown = window(gone);
    type(shown->ctlContact->txtJobTitle, QStringLiteral("Producer"));
    ASSERT_TRUE(run->openDirectory()->DeleteContact(gone->Reference()));
    run->answerer().clear();
    EXPECT_FALSE(shown->SaveDetails());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("The Contact could not be saved into the Directory.")));
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("no longer"))) << messages()[0].toStdString();
    EXPECT_TRUE(shown->ctlContact->Changed());
}

TEST_P(frmContactTest, HistoryOpensTheLoginsLastThirtyDays)
{
    auto ann = contact(QStringLiteral("Ann-Marie Okafor"), 0, QStringLiteral("ann-marie"));
    setMyRights(true, false);
    desk::frmContact *without = window(ann);
    EXPECT_FALSE(without->Button("history")->isEnabled()) << "no history right, whatever the login";
    without->Unload();

    setMyRights(true, true);
    desk::frmContact *shown = window(ann);
    ASSERT_TRUE(shown->Button("history")->isEnabled());
    click(*shown, "history");
    desk::frmDirectoryHistory *history = nullptr;
    for (desk::Form *form : desk::Forms::All())
        if (auto *found = dynamic_cast<desk::frmDirectoryHistory *>(form))
            history = found;
    ASSERT_TRUE(history);
    EXPECT_EQ(history->comboLoginName->currentData().toString(), QStringLiteral("ann-marie"));
    EXPECT_EQ(history->dtStart->date(), services::nowLocal().date().addDays(-30));

    // A login name nobody has gives a warning and no window.
    type(shown->ctlContact->txtLoginName, QStringLiteral("nobody-here"));
    run->answerer().clear();
    click(*shown, "history");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The Login Name 'nobody-here' cannot be found in the Directory")});
}

TEST_P(frmContactTest, TheDispatcherOpensContactsInTheirOwnWindows)
{
    setMyRights(true, true);
    auto ivy = contact(QStringLiteral("Ivy"));
    desk::Form *first = desk::Desk4_FN::OpenContact(dir().Entry(ivy->Reference(), false, false));
    auto *shown = dynamic_cast<desk::frmContact *>(first);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->Contact()->Complete()) << "read again whole, so it can be saved";
    EXPECT_EQ(desk::Desk4_FN::OpenContact(ivy), first) << "brought forward, not opened twice";
    auto *made = dynamic_cast<desk::frmContact *>(desk::Desk4_FN::NewContact(0));
    ASSERT_TRUE(made);
    EXPECT_NE(static_cast<desk::Form *>(made), first);
    EXPECT_EQ(made->Contact()->Reference(), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

NEWSROOM_ON_BOTH_ENGINES(frmContactTest);

} // namespace
