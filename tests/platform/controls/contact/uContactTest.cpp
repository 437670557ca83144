// The contact control over a directory on both engines: an administrator
// makes a user with a password, rights and a personal edit area that the
// directory then logs in and reports; the edits it refuses; and the events
// it raises.
#include "DirectoryFixture.h"

#include "directory/uContact.h"

#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "services/ScriptedInteraction.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using directory::DirectoryUser;
using directory::LoginResult;

constexpr int32_t kNews = 16;
const QString kAdminPassword = QStringLiteral("Admin-Pass-1");

// `dir()` prepares the data and `shared()` is a second opening of the same directory, the one the
// control works on. What a test saves through the first has to reach the control through the
// store.
class uContactTest : public DirectoryFixture {
protected:
    void SetUp() override
    {
        DirectoryFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only. Without this
        // check the lines below would go on without a usable directory.
        if (IsSkipped() || HasFatalFailure())
            return;
        testsupport::freshAnswerer();
        admin = newUser(QStringLiteral("anna"));
        ASSERT_TRUE(admin);
        // Anna is the only administrator made here. The cases about the last administrator depend
        // on that.
        admin->Rights().setDirectoryAdministration(true);
        admin->Rights().setCreateContacts(true);
        ASSERT_TRUE(dir().SaveUser(*admin));
        ASSERT_TRUE(dir().SetPassword(*admin, kAdminPassword));
        auto root = directory::DirectoryTree::create();
        auto press = directory::DirectoryTree::create(4, QStringLiteral("Press Officers"));
        // The category is number 4, the value the tests look up in the combo box and expect back
        // from the stored user.
        root->AddChild(press);
        press->setParentItemNumber(0);
        ASSERT_TRUE(dir().SaveContactCategories(*root)) << dir().LastError().toStdString();
        // Opened after the saves above, so the control's directory finds the administrator and the
        // category already stored.
        control.setDirectory(m_shared = reopenShared());
    }

public:
    // The fixture's directory as a shared object the control may hold.
    std::shared_ptr<directory::Directory> reopenShared() { return reopen(); }
    // Valid only once SetUp has run to its end; before that the pointer is null.
    directory::Directory &shared() { return *m_shared; }

    // Sends key events, so the line edit reacts as it does to a user at the keyboard, with a
    // change for each character. Old text is cleared first because the keys would otherwise add to
    // it.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    services::ScriptedInteraction &answerer() { return testsupport::TestEnvironment::instance().answerer(); }

    // Public, like `control`, because the edits in the tests' case tables reach them through a
    // `uContactTest &`. C++ does not let the derived test classes use protected members through a
    // reference to their base.
    std::shared_ptr<DirectoryUser> admin;
    controls::uContact control;

private:
    std::shared_ptr<directory::Directory> m_shared;
};

TEST_P(uContactTest, AnAdministratorMakesAUserWhoThenLogsInWithHerRightsAndArea)
{
    auto contact = shared().NewEntry(0);
    ASSERT_TRUE(contact);
    control.setContact(contact);
    QStringList tabs;
    for (int i = 0; i < control.Tabs()->count(); ++i)
        tabs << control.Tabs()->tabText(i);
    // The lists are compared whole, so a tab too many or a changed order fails as well.
    EXPECT_EQ(tabs, QStringList({"General", "Login", "Settings", "Notes"}));

    type(control.txtFullName, QStringLiteral("Ann-Marie Okafor"));
    // Found by the category's number, which does not depend on its position or on how its name is
    // displayed.
    control.comboCategory->setCurrentIndex(control.comboCategory->findData(4));
    type(control.txtLoginName, QStringLiteral("ann-marie"));
    type(control.txtPassword, QStringLiteral("Morning-Show-7"));
    type(control.txtPasswordAgain, QStringLiteral("Morning-Show-7"));
    EXPECT_EQ(control.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(control.txtPasswordAgain->echoMode(), QLineEdit::Password);
    control.chkCreateStories->setChecked(true);
    control.chkEditStories->setChecked(true);
    // The end is set before the start, so the area does not run backwards while it is being
    // entered.
    control.spinAreaLast->setValue(9099);
    control.spinAreaFirst->setValue(9001);
    control.txtNotes->setPlainText(QStringLiteral("Presents the breakfast show."));
    EXPECT_TRUE(control.Changed());

    // The order of a save: the edits are checked, copied into the contact object, and that object
    // is written. The password is not part of this and goes in by a call of its own, after which
    // nothing may count as edited any more.
    ASSERT_TRUE(control.Validate(true)) << control.ValidationError().toStdString();
    control.StoreEdits();
    ASSERT_TRUE(shared().SaveContact(*contact)) << shared().LastError().toStdString();
    QString error;
    ASSERT_TRUE(control.StorePassword(&error)) << error.toStdString();
    EXPECT_FALSE(control.Changed());
    EXPECT_TRUE(control.txtPassword->text().isEmpty()) << "the typed password is not kept";
    EXPECT_TRUE(answerer().shown().isEmpty());

    // Another opening of the directory, so the login and the values below come from what was
    // stored and not from the objects edited above.
    auto workstation = reopen();
    ASSERT_TRUE(workstation);
    // The wrong password is tried first, which also shows that one refusal does not block the
    // correct login after it.
    EXPECT_EQ(workstation->LoginWithPassword(QStringLiteral("ann-marie"), QStringLiteral("wrong"), kNews, "News"),
              LoginResult::Refused);
    ASSERT_EQ(workstation->LoginWithPassword(QStringLiteral("ann-marie"), QStringLiteral("Morning-Show-7"), kNews, "News"),
              LoginResult::LoggedIn);
    const auto user = workstation->CurrentUser();
    // Begins with the default rights and adds the two that were ticked. Comparing the whole object
    // also finds a right that was given without being asked for.
    directory::UserRights expected;
    expected.setCreateStories(true);
    expected.setEditStories(true);
    EXPECT_EQ(user->Rights(), expected);
    EXPECT_EQ(user->CartRights().PersonalAreaFirst(), 9001);
    EXPECT_EQ(user->CartRights().PersonalAreaLast(), 9099);
    EXPECT_EQ(user->FullName(), QStringLiteral("Ann-Marie Okafor"));
    EXPECT_EQ(user->Category(), 4);

    // Shown again, the stored values come back and nothing is edited.
    controls::uContact again;
    again.setDirectory(workstation);
    again.setContact(workstation->Entry(user->Reference(), true, true));
    // Trimmed so that spaces around the name in the list do not matter.
    EXPECT_EQ(again.comboCategory->currentText().trimmed(), QStringLiteral("Press Officers"));
    EXPECT_EQ(again.txtNotes->toPlainText(), QStringLiteral("Presents the breakfast show."));
    EXPECT_TRUE(again.chkEditStories->isChecked());
    EXPECT_TRUE(again.txtPassword->text().isEmpty());
    // Filling the fields from a contact must not count as an edit.
    EXPECT_FALSE(again.Changed());
}

TEST_P(uContactTest, BadEditsAreRefusedWithAWarningOrQuietly)
{
    // Bob owns the login name that one case tries to take. He has no administration right until
    // the end of the test, so Anna remains the last administrator throughout the cases.
    auto other = newUser(QStringLiteral("bob"));
    ASSERT_TRUE(other);
    // `reason` is also the expected outcome: a text means the edit is refused with a warning
    // containing it, and nullptr means it is accepted without a message.
    struct Case {
        const char *what;
        std::function<void(uContactTest &)> edit;
        const char *reason; // part of the warning; nullptr: accepted
    };
    const QList<Case> cases{
        {"a second password typed differently",
         [](uContactTest &t) {
             t.type(t.control.txtPassword, "Morning-Show-7");
             t.type(t.control.txtPasswordAgain, "Morning-Show-8");
         },
         "not the same"},
        {"a password typed once",
         [](uContactTest &t) { t.type(t.control.txtPassword, "Morning-Show-7"); }, "not the same"},
        {"another user's login name in other letters",
         [](uContactTest &t) { t.type(t.control.txtLoginName, "BOB"); }, "already used"},
        {"an edit area starting above its end",
         [](uContactTest &t) {
             // 9100 to 9001 runs backwards, although either number would do by itself.
             t.control.spinAreaFirst->setValue(9100);
             t.control.spinAreaLast->setValue(9001);
         },
         "Personal Edit Area"},
        {"the last administrator's right taken away",
         [](uContactTest &t) { t.control.chkDirectoryAdministration->setChecked(false); }, "administer"},
        {"the last administrator disabled",
         [](uContactTest &t) { t.control.chkDisabled->setChecked(true); }, "administer"},
        {"the last administrator's login name removed",
         [](uContactTest &t) { t.control.txtLoginName->clear(); }, "administer"},
        {"the same password twice", [](uContactTest &t) {
             // Counterpart of the first case: two equal entries are accepted, so it is the
             // difference that was refused there.
             t.type(t.control.txtPassword, "Morning-Show-7");
             t.type(t.control.txtPasswordAgain, "Morning-Show-7");
         },
         nullptr},
        {"her own login name in other letters",
         [](uContactTest &t) { t.type(t.control.txtLoginName, "ANNA"); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answerer().clear();
        // Loads the contact anew for each case, which drops the edits of the case before. None of
        // the cases saves anything, so the stored user stays the same throughout.
        control.setContact(shared().Entry(admin->Reference(), true, true));
        c.edit(*this);
        EXPECT_EQ(control.Validate(true), c.reason == nullptr);
        const auto shown = answerer().shown(QStringLiteral("msgbox"));
        if (c.reason) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].prompt.contains(QLatin1String(c.reason))) << shown[0].prompt.toStdString();
            // Validate(false) must refuse as well but show nothing, so the count stays at the one
            // message from the call above.
            EXPECT_TRUE(control.Validate(false) == false && answerer().shown().size() == 1) << "quietly";
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
    }

    // With a second administrator the first may give the right up.
    other->Rights().setDirectoryAdministration(true);
    // Saved before the control validates again, since the control sees the change only through the
    // store.
    ASSERT_TRUE(dir().SaveUser(*other));
    control.setContact(shared().Entry(admin->Reference(), true, true));
    control.chkDirectoryAdministration->setChecked(false);
    // The same edit was refused above while Anna was the only administrator.
    EXPECT_TRUE(control.Validate(false)) << control.ValidationError().toStdString();
}

TEST_P(uContactTest, TheControlAnnouncesNamesTheEditStateAndLinks)
{
    // The spies come before setContact(), which already announces both names and the edit state.
    QSignalSpy display(&control, &controls::uContact::DisplayNameChanged);
    QSignalSpy login(&control, &controls::uContact::LoginNameChanged);
    QSignalSpy state(&control, &controls::uContact::EditStateChanged);
    control.setContact(shared().Entry(admin->Reference(), true, true));
    ASSERT_FALSE(display.isEmpty());
    EXPECT_EQ(display.last().at(0).toString(), QStringLiteral("anna Smith"));
    EXPECT_EQ(login.last().at(0).toString(), QStringLiteral("anna"));
    // The state is counted exactly, one signal for loading the contact, while for the names only
    // the latest value matters.
    ASSERT_EQ(state.size(), 1);
    EXPECT_FALSE(state.last().at(0).toBool());

    type(control.txtFullName, QStringLiteral("Anna Smith"));
    type(control.txtJobTitle, QStringLiteral("Editor"));
    // Two fields and many keystrokes add just one signal, because the state changes only with the
    // first of them.
    ASSERT_EQ(state.size(), 2) << "raised once when the first edit is made";
    EXPECT_TRUE(state.last().at(0).toBool());
    EXPECT_EQ(display.last().at(0).toString(), QStringLiteral("Anna Smith"));
    // The login name is announced without the spaces typed around it.
    type(control.txtLoginName, QStringLiteral(" anna2 "));
    EXPECT_EQ(login.last().at(0).toString(), QStringLiteral("anna2"));

    QStringList followed;
    // The handler answers through the reference to `cancel`. This works because the connection is
    // direct, so the sender is still waiting when the value is set.
    QObject::connect(&control, &controls::uContact::LinkClicked, &control, [&followed](const QString &url, bool &cancel) {
        followed << url;
        cancel = true;
    });
    type(control.txtWebsite2, QStringLiteral("news.example.org"));
    control.cmdWebsite1->click(); // empty: nothing to follow
    control.cmdWebsite2->click();
    EXPECT_EQ(followed, QStringList{QStringLiteral("news.example.org")});

    // Resetting the state from code is announced too.
    control.setChanged(false);
    EXPECT_FALSE(state.last().at(0).toBool());
    // Without a contact the control is disabled, and validation fails instead of passing an empty
    // form.
    control.setContact(nullptr);
    EXPECT_FALSE(control.isEnabled());
    EXPECT_FALSE(control.Validate(false));
}

// Supplies the parameter for the TEST_P tests above, which GoogleTest runs only once they are
// instantiated.
NEWSROOM_ON_BOTH_ENGINES(uContactTest);

} // namespace
