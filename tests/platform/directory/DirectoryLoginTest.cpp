// Login on both engines: the direct login offered only to the user mapped to
// the account running the program, passwords checked against salted Argon2id
// hashes (never stored in the clear), and the login and logout events.

#include "DirectoryFixture.h"

#include "directory/PasswordHash.h"
#include "directory/SystemAccount.h"
#include "directory/store/DirectorySchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cmath>

using directory::LoginResult;

namespace {

// An Argon2id hash of "old secret" made with libsodium's smallest settings.
const char *const kWeakHash =
    "$argon2id$v=19$m=8,t=1,p=1$XMsXaqKcKxBfpr9oNAjR1Q$WkInLtmQZh2KQCs5UpzY0wCpB7NUEKKGT0o5ZEYPGIE";

} // namespace

// Tests who may log in, with and without a password, and what a login changes. The fixture turns
// the login and logout events into a list of strings, so a test can check their order against the
// calls that raised them. userWith prepares users through the directory, while storedHash reads
// the table directly, since a hash is what the tests need to compare. One test starts two further
// processes to show that the count of wrong guesses is kept in the database and not in one
// program. The hash functions are tested last, without a database.
class DirectoryLoginTest : public DirectoryFixture {
protected:
    void SetUp() override
    {
        DirectoryFixture::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this check
        // dir() would be used with no directory behind it.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The handler reads the current user while the event is being raised, so the user must be
        // in place before the event; otherwise a question mark is recorded.
        QObject::connect(&dir(), &directory::Directory::ContactLogin, &m_context,
                         [this] { events << "login:" + (dir().CurrentUser() ? dir().CurrentUser()->Name() : "?"); });
        QObject::connect(&dir(), &directory::Directory::ContactLogout, &m_context, [this] { events << "logout"; });
    }

    std::shared_ptr<directory::DirectoryUser> userWith(const QString &name, const QString &account,
                                                        const QString &password = {}, bool disabled = false)
    {
        auto user = newUser(name);
        if (!user)
            return nullptr;
        user->setSystemAccount(account);
        user->setDisabled(disabled);
        EXPECT_TRUE(dir().SaveUser(*user)) << dir().LastError().toStdString();
        // Without a password SetPassword is not called at all, which leaves a user who has never
        // had a hash.
        if (!password.isEmpty()) {
            EXPECT_TRUE(dir().SetPassword(*user, password)) << dir().LastError().toStdString();
        }
        return user;
    }

    QString storedHash(const QString &name)
    {
        namespace U = directory::schema::Users;
        database::Query q = db().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(database::Connection::quote(U::PasswordHash),
                                                database::Connection::quote(U::Table),
                                                database::Connection::quote(U::LoginName)),
                                       {name});
        // A missing row gets a text of its own, so it cannot be mistaken for a user whose hash is
        // empty. The name is compared by the database, so callers give it as it was stored.
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }

    QStringList events;
    // Parent of the processes a test starts, so they are deleted with the fixture even when a
    // failed ASSERT ends the test early.
    QObject m_processes;

private:
    // Declared after the event list, so it is destroyed first and no handler can write to a list
    // that is gone.
    QObject m_context;
};

TEST_P(DirectoryLoginTest, DirectLoginOnlyForTheUserMappedToThisAccount)
{
    const QString account = directory::SystemAccount::Current();
    // With an empty account name, the user without a mapping would look like a match and the test
    // would prove nothing.
    ASSERT_FALSE(account.isEmpty());
    userWith("mapped", account);
    userWith("elsewhere", account + "x");
    userWith("unmapped", QString());
    // The name is changed to the other case, whichever it has now, so that it differs from the
    // real account by case alone.
    userWith("upper", account.toUpper() == account ? account.toLower() : account.toUpper());
    userWith("disabled", account, QString(), true);

    struct Case {
        const char *name;
        LoginResult result;
    };
    const Case cases[] = {
        {"elsewhere", LoginResult::PasswordRequired},
        {"unmapped", LoginResult::PasswordRequired},
        {"upper", LoginResult::PasswordRequired}, // accounts are names of their exact case
        {"disabled", LoginResult::PasswordRequired},
        {"stranger", LoginResult::PasswordRequired},
        {"MAPPED", LoginResult::LoggedIn},
    };
    // The only login that succeeds comes last. The single event found afterwards therefore also
    // shows that the five earlier tries raised none.
    for (const Case &c : cases)
        EXPECT_EQ(dir().LoginUser(c.name, 16, "Orvella News"), c.result) << c.name;

    EXPECT_EQ(events, QStringList({"login:mapped"}));
    ASSERT_TRUE(dir().IsLoggedIn());
    EXPECT_EQ(dir().CurrentUser()->Name(), "mapped");
    EXPECT_EQ(dir().LoginApplication(), 16);
    EXPECT_EQ(dir().LoginProductName(), "Orvella News");
}

TEST_P(DirectoryLoginTest, PasswordsAreCheckedAgainstTheirHashes)
{
    userWith("anna", QString(), QStringLiteral("correct horse"));
    userWith("nopassword", QString());
    userWith("gone", QString(), QStringLiteral("correct horse"), true);

    const QString hash = storedHash("anna");
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_FALSE(hash.contains("correct")) << "never in the clear";

    struct Case {
        const char *name;
        const char *password;
        LoginResult result;
    };
    // The name anna is refused twice here, which stays within the five free tries, so her correct
    // login below is not held back by a wait. A user without a password is not let in by an empty
    // one.
    const Case cases[] = {
        {"anna", "correct hors", LoginResult::Refused},
        {"anna", "", LoginResult::Refused},
        {"stranger", "correct horse", LoginResult::Refused},
        {"nopassword", "", LoginResult::Refused},
        {"gone", "correct horse", LoginResult::Refused},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dir().LoginWithPassword(c.name, c.password, 16, "News"), c.result) << c.name << "/" << c.password;
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(dir().IsLoggedIn());

    // The space and the capitals in the name are ignored, but the password has to match exactly.
    EXPECT_EQ(dir().LoginWithPassword(" ANNA", "correct horse", 16, "News"), LoginResult::LoggedIn);
    EXPECT_EQ(events, QStringList({"login:anna"}));
    EXPECT_EQ(storedHash("anna"), hash) << "a current hash is kept";

    // A new password replaces the old one; an empty one removes it.
    auto anna = dir().FindUser("anna");
    ASSERT_TRUE(dir().SetPassword(*anna, QStringLiteral("battery staple")));
    EXPECT_NE(storedHash("anna"), hash);
    EXPECT_EQ(dir().LoginWithPassword("anna", "correct horse", 16, "News"), LoginResult::Refused);
    EXPECT_EQ(dir().LoginWithPassword("anna", "battery staple", 16, "News"), LoginResult::LoggedIn);
    ASSERT_TRUE(dir().SetPassword(*anna, QString()));
    // The row is still there, with an empty hash, and after that no password fits, not even the
    // last one.
    EXPECT_EQ(storedHash("anna"), "");
    EXPECT_EQ(dir().LoginWithPassword("anna", "battery staple", 16, "News"), LoginResult::Refused);
}

TEST_P(DirectoryLoginTest, AWeakHashIsMadeStrongAtTheNextLogin)
{
    auto old = userWith("old", QString());
    namespace U = directory::schema::Users;
    // The hash is written straight into the table because SetPassword would make one with the
    // current, stronger settings.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                              .arg(database::Connection::quote(U::Table), database::Connection::quote(U::PasswordHash),
                                   database::Connection::quote(U::UserNumber)),
                          {QString::fromLatin1(kWeakHash), old->UserNumber()}));
    EXPECT_EQ(dir().LoginWithPassword("old", "old secret", 16, "News"), LoginResult::LoggedIn);
    // The hash can be renewed only at a successful login, since that is when the password itself
    // is at hand.
    const QString renewed = storedHash("old");
    EXPECT_NE(renewed, kWeakHash);
    EXPECT_FALSE(directory::PasswordHash::NeedsRehash(renewed));
    // The second login is checked against the renewed hash and shows that it was made from the
    // same password.
    EXPECT_EQ(dir().LoginWithPassword("old", "old secret", 16, "News"), LoginResult::LoggedIn);
}

TEST_P(DirectoryLoginTest, LoginAndLogoutRaiseTheirEventsBeforeReturning)
{
    userWith("anna", QString(), QStringLiteral("pw-anna"));
    userWith("bob", QString(), QStringLiteral("pw-bob"));

    dir().LogoutUser();
    EXPECT_TRUE(events.isEmpty()) << "nobody to log out";
    ASSERT_EQ(dir().LoginWithPassword("anna", "pw-anna", 16, "News"), LoginResult::LoggedIn);
    auto held = dir().CurrentUser();
    ASSERT_EQ(dir().LoginWithPassword("bob", "pw-bob", 16, "News"), LoginResult::LoggedIn);
    // A login while someone else is logged in logs that user out first, so the logout stands
    // between the two logins.
    EXPECT_EQ(events, QStringList({"login:anna", "logout", "login:bob"}));
    EXPECT_EQ(held->Name(), "anna") << "a holder keeps the user it had";

    dir().LogoutUser();
    EXPECT_EQ(events.last(), "logout");
    EXPECT_FALSE(dir().IsLoggedIn());
    EXPECT_FALSE(dir().CurrentUser());
    EXPECT_EQ(dir().LoginApplication(), 0);

    // A refused login leaves nobody logged in and raises nothing.
    events.clear();
    // The password is a real one but belongs to anna, so it must not open bob's account.
    EXPECT_EQ(dir().LoginWithPassword("bob", "pw-anna", 16, "News"), LoginResult::Refused);
    EXPECT_TRUE(events.isEmpty());
}

// Two workstations guessing one name's password at once, as fast as they
// can: they share one count and one wait, kept in the directory, so between
// them they get the five free tries and then only one more for each wait
// that passed, however many they make.
TEST_P(DirectoryLoginTest, TwoProcessesGuessingAtOnceShareTheCountAndTheWait)
{
    userWith("bob", QString(), "bob-pw");
    // The file is created only after both processes have started, as their common mark to begin.
    const QString go = folder() + "/go";
    constexpr int kTries = 8;
    QList<QProcess *> guessers;
    for (int i = 0; i < 2; ++i) {
        auto *guesser = new QProcess(&m_processes);
        // An empty connect text is passed as a dash, so that the argument is never blank.
        guesser->start(QCoreApplication::applicationDirPath() + "/login_guesser",
                       {address().location, address().connectText.isEmpty() ? "-" : address().connectText,
                        address().name, "bob", QString::number(kTries), go});
        ASSERT_TRUE(guesser->waitForStarted(10'000));
        guessers << guesser;
    }
    QElapsedTimer elapsed;
    QFile(go).open(QIODevice::WriteOnly);
    elapsed.start();
    int refused = 0, tooSoon = 0;
    for (QProcess *guesser : guessers) {
        ASSERT_TRUE(guesser->waitForFinished(120'000));
        EXPECT_EQ(guesser->exitCode(), 0) << guesser->readAllStandardError().toStdString();
        const QStringList lines = QString::fromLatin1(guesser->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), kTries);
        refused += int(lines.count("Refused"));
        tooSoon += int(lines.count("TooSoon"));
    }
    // Each of the 16 tries must end in one of these two answers; a login or any other result would
    // make the sum too small.
    EXPECT_EQ(refused + tooSoon, 2 * kTries);
    // The five free ones, and one for each of the waits (1 s, 2 s, 4 s ...)
    // that the run's time let pass.
    const double seconds = elapsed.elapsed() / 1000.0;
    // After n waits of 1, 2, 4 ... seconds, 2^n - 1 seconds have gone by, so n is log2(1 +
    // seconds), rounded up for a margin. A run of 4 s gives log2(5), about 2.3, hence 3 waits and
    // at most 8 refusals.
    const int waitsPassed = int(std::ceil(std::log2(1.0 + seconds)));
    EXPECT_GE(refused, 5);
    EXPECT_LE(refused, 5 + waitsPassed) << "in " << seconds << " s";
    // Every one counted is in the directory, and the name is held back.
    EXPECT_GE(dir().LoginWaitSeconds("bob"), 1);
    // Even the right password is turned away during the wait, and in this process too, which made
    // none of the guesses.
    EXPECT_EQ(dir().CheckPassword("bob", "bob-pw"), LoginResult::TooSoon);
}

NEWSROOM_ON_BOTH_ENGINES(DirectoryLoginTest);

TEST(PasswordHash, SaltedArgon2idThatVerifiesOnlyItsPassword)
{
    using directory::PasswordHash;
    const QString password = QStringLiteral("Crème brûlée 42");
    const QString a = PasswordHash::Hash(password);
    const QString b = PasswordHash::Hash(password);
    ASSERT_TRUE(a.startsWith("$argon2id$")) << a.toStdString();
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_TRUE(PasswordHash::Verify(a, password));
    EXPECT_FALSE(PasswordHash::NeedsRehash(a));

    // The first wrong password differs only in the case of one letter: passwords are
    // case-sensitive, login names are not.
    for (const QString &wrong : {QStringLiteral("crème brûlée 42"), QString()})
        EXPECT_FALSE(PasswordHash::Verify(a, wrong)) << wrong.toStdString();
    // An empty text, a plain password, a hash cut short and one doubled must all simply fail to
    // verify.
    for (const QString &broken : {QString(), QStringLiteral("correct horse"), a.left(a.size() - 3), a + a})
        EXPECT_FALSE(PasswordHash::Verify(broken, password)) << broken.toStdString();

    // An empty password has no hash, in line with SetPassword, where an empty one removes the
    // password.
    EXPECT_TRUE(PasswordHash::Hash(QString()).isEmpty());
    EXPECT_TRUE(PasswordHash::NeedsRehash(kWeakHash));
    // A hash that needs renewing still verifies, and the login that renews it depends on that.
    EXPECT_TRUE(PasswordHash::Verify(kWeakHash, "old secret"));
    EXPECT_TRUE(PasswordHash::NeedsRehash("garbage"));
}
