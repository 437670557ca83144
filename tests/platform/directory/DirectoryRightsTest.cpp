// The directory holds its own rights, on both engines: passwords, logins and
// rights change only for an administrator (a user's own password given the
// old one, and own edit area), by the rights as stored; the last
// administrator keeps the right; every change and refusal is in the event
// log with who asked.

#include "DirectoryFixture.h"

#include "directory/Applications.h"
#include "directory/EventLog.h"

#include "services/Clock.h"

#include <functional>

using directory::Caller;
using directory::LoginResult;

class DirectoryRights : public DirectoryFixture {
protected:
    void SetUp() override
    {
        DirectoryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Made by the system, as the fixture acts.
        ann = person("ann", "ann-pw", true);
        bob = person("bob", "bob-pw", false);
        cat = person("cat", "cat-pw", false);
        m_start = services::nowUtc().addSecs(-1);
    }

    std::shared_ptr<directory::DirectoryUser> person(const QString &name, const QString &password, bool administrator)
    {
        auto user = newUser(name);
        user->Rights().setDirectoryAdministration(administrator);
        EXPECT_TRUE(dir().SaveUser(*user)) << dir().LastError().toStdString();
        EXPECT_TRUE(dir().SetPassword(*user, password)) << dir().LastError().toStdString();
        return dir().User(user->UserNumber());
    }

    // Logs the person in at the directory; from then on the person asks.
    void as(const QString &name, const QString &password)
    {
        dir().setCaller(Caller::Person(nullptr));
        ASSERT_EQ(dir().LoginWithPassword(name, password, directory::kNewsApplication, "Kelvane"),
                  LoginResult::LoggedIn);
    }

    std::shared_ptr<directory::DirectoryUser> stored(const std::shared_ptr<directory::DirectoryUser> &user)
    {
        return dir().User(user->UserNumber());
    }

    // The directory's own entries since the test began: "who: action: notes".
    QStringList log()
    {
        QList<directory::DirectoryEvent> events;
        EXPECT_TRUE(dir().EventLog().ReadEvents(m_start, services::nowUtc().addSecs(1),
                                                directory::kDirectoryApplication, &events));
        QStringList lines;
        for (const auto &e : events)
            lines << QStringLiteral("%1: %2: %3").arg(e.LoginName, e.ActionText, e.Notes);
        return lines;
    }

    std::shared_ptr<directory::DirectoryUser> ann, bob, cat;
    QDateTime m_start;
};

TEST_P(DirectoryRights, PasswordsChangeForAnAdministratorOrTheUserWithTheOldOne)
{
    const struct {
        const char *name;
        const char *who;        // "" for nobody logged in
        const char *password;   // the asker's own
        const char *target;
        const char *oldPassword;
        bool allowed;
        const char *why;        // LastError of a refusal
        const char *logged;     // the log's last entry
    } cases[] = {
        {"the administrator, anyone's", "ann", "ann-pw", "bob", "", true, "",
         "ann: Password Changed: Password of 'bob' changed"},
        {"the user, own, with the old one", "bob", "bob-pw", "bob", "bob-pw", true, "",
         "bob: Password Changed: Password of 'bob' changed"},
        {"the user, own, with a wrong old one", "bob", "bob-pw", "bob", "guess", false,
         "The password is not correct; it has not been changed.",
         "bob: Change Refused: Changing the password of 'bob': The password is not correct; it has not been "
         "changed."},
        {"another user, the administrator's", "bob", "bob-pw", "ann", "ann-pw", false,
         "Only a Directory administrator may change the password of another user.",
         "bob: Change Refused: Changing the password of 'ann': Only a Directory administrator may change the "
         "password of another user."},
        {"nobody logged in", "", "", "ann", "ann-pw", false,
         "Only a Directory administrator may change the password of another user.",
         ": Change Refused: Changing the password of 'ann': Only a Directory administrator may change the password "
         "of another user."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = dir().FindUser(c.target);
        const QString before = QString::fromLatin1(c.target) + "-pw";
        if (*c.who)
            as(c.who, c.password);
        else
            dir().LogoutUser(), dir().setCaller(Caller::Person(nullptr));
        EXPECT_EQ(dir().SetPassword(*target, "new secret", c.oldPassword), c.allowed);
        if (!c.allowed)
            EXPECT_EQ(dir().LastError(), QString::fromLatin1(c.why));
        ASSERT_FALSE(log().isEmpty());
        EXPECT_EQ(log().last(), QString::fromLatin1(c.logged));
        // The password that works now; then back to the one the next row knows.
        dir().LogoutUser();
        EXPECT_EQ(dir().CheckPassword(c.target, c.allowed ? QStringLiteral("new secret") : before),
                  LoginResult::LoggedIn);
        dir().setCaller(Caller::System());
        ASSERT_TRUE(dir().SetPassword(*target, before));
    }
}

TEST_P(DirectoryRights, LoginsAndRightsChangeOnlyForAnAdministrator)
{
    using Change = std::function<bool(directory::Directory &, directory::DirectoryUser &)>;
    const auto grantAll = [](directory::DirectoryUser &u) {
        u.Rights().setDirectoryAdministration(true);
        u.Rights().setNewsAdministration(true);
    };
    const struct {
        const char *name;
        const char *who;
        const char *whose;
        Change change;
        bool allowed;
        const char *logged;
    } cases[] = {
        {"the user grants itself every right through the contact", "bob", "bob",
         [&](directory::Directory &d, directory::DirectoryUser &u) {
             grantAll(u);
             return d.SaveContact(u);
         },
         false,
         "bob: Change Refused: Changing the login or rights of 'bob': You do not have the necessary Security "
         "Permissions to save Users into the Directory."},
        {"the user grants itself every right as a user", "bob", "bob",
         [&](directory::Directory &d, directory::DirectoryUser &u) {
             grantAll(u);
             return d.SaveUser(u);
         },
         false,
         "bob: Change Refused: Changing the login or rights of 'bob': You do not have the necessary Security "
         "Permissions to save Users into the Directory."},
        {"the user maps the administrator's entry to its own account", "bob", "ann",
         [](directory::Directory &d, directory::DirectoryUser &u) {
             u.setSystemAccount("bob-account");
             return d.SaveUser(u);
         },
         false,
         "bob: Change Refused: Changing the login or rights of 'ann': You do not have the necessary Security "
         "Permissions to save Users into the Directory."},
        {"the user renames another's login", "bob", "cat",
         [](directory::Directory &d, directory::DirectoryUser &u) {
             u.setLoginName("kat");
             return d.SaveContact(u);
         },
         false,
         "bob: Change Refused: Changing the login or rights of 'cat': You do not have the necessary Security "
         "Permissions to save Users into the Directory."},
        {"the user sets another's edit area", "bob", "cat",
         [](directory::Directory &d, directory::DirectoryUser &u) {
             u.CartRights().setPersonalArea(1, 99999);
             return d.SaveUser(u);
         },
         false,
         "bob: Change Refused: Changing the login or rights of 'cat': You do not have the necessary Security "
         "Permissions to save Users into the Directory."},
        {"the user sets its own edit area", "bob", "bob",
         [](directory::Directory &d, directory::DirectoryUser &u) {
             u.CartRights().setPersonalArea(5000, 5099);
             return d.SaveUser(u);
         },
         true, "bob: Rights Changed: Rights of 'bob': personal edit area 5000-5099"},
        {"the user renames itself in full", "bob", "bob",
         [](directory::Directory &d, directory::DirectoryUser &u) {
             u.setFullName("Robert Brown");
             return d.SaveContact(u);
         },
         true, ""},
        {"the administrator grants a right", "ann", "bob",
         [](directory::Directory &d, directory::DirectoryUser &u) {
             u.Rights().setNewsAdministration(true);
             return d.SaveContact(u);
         },
         true, "ann: Rights Changed: Rights of 'bob': News administration granted"},
        {"the administrator renames a login", "ann", "cat",
         [](directory::Directory &d, directory::DirectoryUser &u) {
             u.setLoginName("kat");
             return d.SaveContact(u);
         },
         true, "ann: Login Changed: Login 'cat' became 'kat'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto whose = dir().FindUser(c.whose);
        const QString loginBefore = whose->LoginName();
        const directory::UserRights rightsBefore = whose->Rights();
        const int entriesBefore = int(log().size());
        as(c.who, QString::fromLatin1(c.who) + "-pw");
        EXPECT_EQ(c.change(dir(), *whose), c.allowed) << dir().LastError().toStdString();
        const QString why = dir().LastError();
        const auto after = dir().User(whose->UserNumber());
        if (!c.allowed) {
            EXPECT_EQ(why, "You do not have the necessary Security Permissions to save Users into the Directory.");
            EXPECT_EQ(after->LoginName(), loginBefore);
            EXPECT_EQ(after->Rights(), rightsBefore);
            EXPECT_TRUE(after->SystemAccount().isEmpty());
            EXPECT_FALSE(after->CartRights().HasPersonalArea());
        }
        if (*c.logged) {
            ASSERT_FALSE(log().isEmpty());
            EXPECT_EQ(log().last(), QString::fromLatin1(c.logged));
        } else {
            EXPECT_EQ(int(log().size()), entriesBefore) << "a change of no right is not logged";
        }
        dir().LogoutUser();
        if (c.allowed) {
            // Back as it was for the next row.
            dir().setCaller(Caller::System());
            auto back = dir().User(whose->UserNumber());
            back->setLoginName(loginBefore);
            back->Rights() = rightsBefore;
            back->CartRights().clearPersonalArea();
            ASSERT_TRUE(dir().SaveContact(*back));
        }
    }

    // Rights changed in memory grant nothing: the stored ones are asked.
    as("bob", "bob-pw");
    dir().CurrentUser()->Rights().setDirectoryAdministration(true);
    EXPECT_FALSE(dir().CreateUser("eve"));
    EXPECT_FALSE(dir().DeleteContact(cat->Reference()));
    EXPECT_EQ(dir().LastError(), "You do not have the correct permissions to delete Users");
    EXPECT_TRUE(dir().FindUser("cat"));
    EXPECT_FALSE(dir().FindUser("eve"));
    // An administrator may do both.
    as("ann", "ann-pw");
    ASSERT_TRUE(dir().CreateUser("eve"));
    EXPECT_TRUE(dir().DeleteContact(cat->Reference()));
    const QStringList last = log().mid(log().size() - 4);
    EXPECT_EQ(last, QStringList({"bob: Change Refused: Making the user 'eve': You do not have the necessary Security "
                                 "Permissions to save Users into the Directory.",
                                 "bob: Change Refused: Deleting the user 'cat': You do not have the correct "
                                 "permissions to delete Users",
                                 "ann: User Created: User 'eve'", "ann: User Deleted: User 'cat'"}));
}

TEST_P(DirectoryRights, TheLastAdministratorKeepsTheRight)
{
    const QString refused = "At least one user must be able to administer the Directory. Give another user that "
                            "right first.";
    as("ann", "ann-pw");
    const auto takeAway = [this](const std::function<void(directory::DirectoryUser &)> &edit) {
        auto me = dir().User(ann->UserNumber());
        edit(*me);
        return dir().SaveContact(*me);
    };
    EXPECT_FALSE(takeAway([](auto &u) { u.Rights().setDirectoryAdministration(false); }));
    EXPECT_EQ(dir().LastError(), refused);
    EXPECT_FALSE(takeAway([](auto &u) { u.setDisabled(true); }));
    EXPECT_FALSE(takeAway([](auto &u) { u.setLoginName(QString()); }));
    // Not even the system deletes the last one.
    dir().LogoutUser();
    dir().setCaller(Caller::System());
    EXPECT_FALSE(dir().DeleteContact(ann->Reference()));
    EXPECT_EQ(dir().LastError(), refused);
    const auto kept = stored(ann);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->Rights().DirectoryAdministration());
    EXPECT_FALSE(kept->Disabled());
    EXPECT_EQ(kept->LoginName(), "ann");
    EXPECT_EQ(log().filter("Change Refused").size(), 4);

    // With a second administrator, the first may give the right up.
    auto second = dir().User(bob->UserNumber());
    second->Rights().setDirectoryAdministration(true);
    ASSERT_TRUE(dir().SaveUser(*second));
    as("ann", "ann-pw");
    EXPECT_TRUE(takeAway([](auto &u) { u.Rights().setDirectoryAdministration(false); }));
    EXPECT_FALSE(stored(ann)->Rights().DirectoryAdministration());
    EXPECT_EQ(log().last(), "ann: Rights Changed: Rights of 'ann': Directory administration taken away");
}

TEST_P(DirectoryRights, TheFirstAdministratorIsMadeOnlyInAnEmptyDirectory)
{
    dir().setCaller(Caller::Person(nullptr));
    EXPECT_FALSE(dir().CreateFirstAdministrator("mallory", "mallory-pw"));
    EXPECT_FALSE(dir().FindUser("mallory"));

    // A fresh directory takes one, with every right and the password.
    QString error;
    auto empty = directory::Directory::Open(extraDatabase(uniqueName("first")), &error);
    ASSERT_TRUE(empty) << error.toStdString();
    const auto first = empty->CreateFirstAdministrator("root", "root-pw");
    ASSERT_TRUE(first) << empty->LastError().toStdString();
    EXPECT_TRUE(first->Rights().DirectoryAdministration());
    EXPECT_TRUE(first->Rights().NewsAdministration());
    EXPECT_EQ(empty->CheckPassword("root", "root-pw"), LoginResult::LoggedIn);
    EXPECT_FALSE(empty->CreateFirstAdministrator("second", "second-pw"));
}

NEWSROOM_ON_BOTH_ENGINES(DirectoryRights);
